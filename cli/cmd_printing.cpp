/*
 * Provides three commands. ntoc turns an amount into text. print and export render a registered
 * source to a PDF or an XLSX file. Each of the two file commands takes its file option first and
 * then takes the source word. It passes the rest of the words to the source in a SourceRequest and
 * maps the result to an exit code through finish.
 */
#include "Cli.h"

#include "printing/Ntoc.h"
#include "printing/Report.h"
#include "printing/Sources.h"

namespace {

int runNtoc(CliContext& ctx)
{
    // Takes exactly one word, and convertTyped's outcome detail is the printed text.
    if (ctx.args.size() != 1)
        return ctx.usage("ntoc AMOUNT");
    const Outcome r = Ntoc::convertTyped(ctx.args.first());
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

// A refusal from the source registry that is a usage problem exits 2, others exit 1 with the
// system's message on the last line.
int finish(CliContext& ctx, const Outcome& r, const QString& usage)
{
    if (r.ok)
        return 0;
    if (r.message.startsWith(QLatin1String("usage:")))
        return ctx.usage(usage + QStringLiteral("  (") + r.message.mid(7) + u')');
    if (!r.detail.isEmpty())
        ctx.err << r.detail << Qt::endl;
    return ctx.refuse(r);
}

int runPrint(CliContext& ctx)
{
    const QString usage = QStringLiteral("print SOURCE [ARGS...] --pdf FILE");
    // --pdf is taken out first so it may stand anywhere. A missing file name or a missing source
    // word gives usage.
    const QString pdf = ctx.takeOption("--pdf");
    if (pdf.isEmpty() || ctx.args.isEmpty())
        return ctx.usage(usage);
    // The font substitutes are installed before any page is rendered.
    Print::installChineseFontSubstitutes();
    const QString kind = ctx.args.takeFirst();
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
    return finish(ctx, Print::printToPdf(kind, request, pdf), usage);
}

int runExport(CliContext& ctx)
{
    const QString usage = QStringLiteral("export SOURCE [ARGS...] --xlsx FILE");
    const QString xlsx = ctx.takeOption("--xlsx");
    if (xlsx.isEmpty() || ctx.args.isEmpty())
        return ctx.usage(usage);
    QString kind = ctx.args.takeFirst();
    // "export sp" is short for "export list sp".
    if (!Print::exportSourceKinds().contains(kind) && Print::exportSourceKinds().contains("list")) {
        ctx.args.prepend(kind);
        kind = QStringLiteral("list");
    }
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
    return finish(ctx, Print::exportToXlsx(kind, request, xlsx), usage);
}

const bool registered =
    registerCliCommand({"ntoc", CliCommand::Needs::Nothing, "ntoc AMOUNT", runNtoc}) &&
    registerCliCommand({"print", CliCommand::Needs::Operator,
                        "print SOURCE [ARGS...] --pdf FILE", runPrint}) &&
    registerCliCommand({"export", CliCommand::Needs::Operator,
                        "export SOURCE [ARGS...] --xlsx FILE", runExport});

} // namespace
