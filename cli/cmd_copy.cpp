/*
 * Registers the copy command, which needs no logged-in operator. It reads --from and --to, passes
 * both to DbCopy::copy, and streams each progress line that copy reports to the error output.
 */
#include "Cli.h"

#include "core/DbCopy.h"

namespace {

int runCopy(CliContext& ctx)
{
    const QString usage = QStringLiteral("copy --from FILE|URL --to FILE|URL");
    const QString from = ctx.takeOption("--from");
    const QString to = ctx.takeOption("--to");
    // Anything left over once both options are taken is a usage error rather than being ignored.
    if (from.isEmpty() || to.isEmpty() || !ctx.args.isEmpty())
        return ctx.usage(usage);
    const Outcome r = DbCopy::copy(from, to, [&ctx](const QString& line) { ctx.err << line << Qt::endl; });
    if (!r.ok)
        return ctx.refuse(r);
    return 0;
}

const bool registered = registerCliCommand(
    {"copy", CliCommand::Needs::Nothing, "copy --from FILE|postgresql://… --to FILE|postgresql://…", runCopy});

} // namespace
