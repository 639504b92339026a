// stock zero|convert, recipe add|remove, assemble, disassemble, and the reports stock and stats:
// the stock list's, the conversion's, the assembly windows' and the statistics' operations.

#include "Cli.h"
#include "CliReports.h"

#include "core/NumberText.h"
#include "inventory/InventoryReports.h"
#include "inventory/Recipes.h"
#include "inventory/StockList.h"

namespace {

// Parses the whole text as a 64-bit integer and keeps it only when parsing succeeds and the value
// is positive, so "42" gives 42 while "0", "-3" and "12a" all give no id.
std::optional<qint64> idOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// A number box's text: digits and one point, more than two decimals rounded to two.
std::optional<Decimal4> boxNumber(const QString& text) { return NumberText::value(text, false); }

// A message that starts with "usage:" is turned into a usage line: mid(7) drops "usage:" and the
// space after it, so "usage: --kcsl all|gt0|eq0|lt0" is appended as "  (--kcsl all|gt0|eq0|lt0)"
// after the command's usage. Any other outcome goes to ctx.refuse.
int refuseOrUsage(CliContext& ctx, const Outcome& r, const QString& usage)
{
    if (r.message.startsWith(QLatin1String("usage:")))
        return ctx.usage(usage + QStringLiteral("  (") + r.message.mid(7) + u')');
    return ctx.refuse(r);
}

// stockCondition takes the filter options out of the request's arguments and fills the filter. Any
// word still left afterwards is unknown, so the command answers with its usage instead of zeroing.
int stockZero(CliContext& ctx)
{
    const QString usage = QStringLiteral("stock zero [--lb T] [--txm T] [--ppgg T] [--kcsl all|gt0|eq0|lt0]");
    Print::SourceRequest request{ctx.db, ctx.session, *ctx.clock, ctx.args};
    MasterData::SqlFilter filter;
    if (Outcome r = InventoryReports::stockCondition(request, &filter); !r.ok)
        return refuseOrUsage(ctx, r, usage);
    if (!request.args.isEmpty())
        return ctx.usage(usage);
    if (!ctx.session.mayZeroStock()) // before reading anything
        return ctx.refuse(Inventory::zeroStock(ctx.db, ctx.session, {}));
    // The filter chosen by the options picks the ids through listedIds, and only those rows are
    // zeroed. The outcome's detail is printed on success.
    const Outcome r = Inventory::zeroStock(ctx.db, ctx.session, Inventory::listedIds(ctx.db, filter));
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

// Takes exactly four words. ID must be a positive integer, BASE and QTY must pass boxNumber, and
// TARGET_TXM is kept as given text.
int stockConvert(CliContext& ctx)
{
    const QString usage = QStringLiteral("stock convert ID TARGET_TXM BASE QTY");
    if (ctx.args.size() != 4)
        return ctx.usage(usage);
    const auto id = idOf(ctx.args.at(0));
    const auto base = boxNumber(ctx.args.at(2));
    const auto qty = boxNumber(ctx.args.at(3));
    if (!id || !base || !qty)
        return ctx.usage(usage);
    Inventory::Conversion c;
    c.fromId = *id;
    c.txm = ctx.args.at(1);
    // When a goods row has the target code, its ppgg and dw are copied into the conversion.
    // Otherwise those fields keep their default values and convert gets the code alone.
    if (const auto target = Inventory::goodsByCode(ctx.db, c.txm)) {
        c.ppgg = target->ppgg;
        c.dw = target->dw;
    }
    c.base = *base;
    c.quantity = *qty;
    const Outcome r = Inventory::convert(ctx.db, ctx.session, c);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

int runStock(CliContext& ctx)
{
    // The sub-command word is taken off the arguments, so stockZero and stockConvert see only
    // their own words.
    const QString sub = ctx.args.isEmpty() ? QString() : ctx.args.takeFirst();
    if (sub == u"zero")
        return stockZero(ctx);
    if (sub == u"convert")
        return stockConvert(ctx);
    return ctx.usage(QStringLiteral("stock zero|convert ..."));
}

// Maps the command word to one of the two recipe kinds. Any other word, including an empty one,
// gives nullptr, which the callers treat as usage.
const RecipeKind* kindOf(const QString& word)
{
    if (word == u"assembly")
        return &RecipeKind::assembly();
    if (word == u"disassembly")
        return &RecipeKind::disassembly();
    return nullptr;
}

int runRecipe(CliContext& ctx)
{
    const QString usage = QStringLiteral("recipe add assembly|disassembly WHOLE_ID PART_ID COEF [--qty Q] | "
                                         "recipe remove assembly|disassembly WHOLE_ID PART_ID");
    // --qty is taken out before the positional words are counted, so it may appear anywhere. It
    // defaults to "1".
    const QString qtyText = ctx.takeOption(QStringLiteral("--qty"), QStringLiteral("1"));
    const QStringList& a = ctx.args;
    // add needs exactly five words (add KIND WHOLE PART COEF) and remove exactly four. a.value
    // returns an empty string past the end, so short input fails in kindOf or idOf instead of
    // going out of range.
    const bool add = a.value(0) == u"add" && a.size() == 5;
    const bool remove = a.value(0) == u"remove" && a.size() == 4;
    const RecipeKind* kind = kindOf(a.value(1));
    const auto whole = idOf(a.value(2));
    const auto part = idOf(a.value(3));
    if ((!add && !remove) || !kind || !whole || !part)
        return ctx.usage(usage);
    // The right is checked only after the syntax is accepted, so malformed input gets usage even
    // from an operator without the right.
    if (Outcome r = Recipes::mayOpen(*kind, ctx.session); !r.ok)
        return ctx.refuse(r);
    Outcome r;
    if (add) {
        const auto coef = boxNumber(a.at(4));
        const auto qty = boxNumber(qtyText);
        if (!coef || !qty)
            return ctx.usage(usage);
        r = Recipes::addPart(ctx.db, *kind, {*whole, *qty, *part, *coef});
    } else {
        r = Recipes::removePart(ctx.db, *kind, *whole, *part);
    }
    return r.ok ? 0 : ctx.refuse(r);
}

// Shared by assemble and disassemble: exactly WHOLE_ID and QTY. The kind decides which recipe post
// applies.
int runPosting(CliContext& ctx, const RecipeKind& kind, const QString& usage)
{
    if (ctx.args.size() != 2)
        return ctx.usage(usage);
    const auto whole = idOf(ctx.args.at(0));
    const auto qty = boxNumber(ctx.args.at(1));
    if (!whole || !qty)
        return ctx.usage(usage);
    const Outcome r = Recipes::post(ctx.db, ctx.session, kind, *whole, *qty);
    return r.ok ? 0 : ctx.refuse(r);
}

int runAssemble(CliContext& ctx)
{
    return runPosting(ctx, RecipeKind::assembly(), QStringLiteral("assemble WHOLE_ID QTY"));
}

int runDisassemble(CliContext& ctx)
{
    return runPosting(ctx, RecipeKind::disassembly(), QStringLiteral("disassemble WHOLE_ID QTY"));
}

// Adapts a reader that fills an InventoryReports::Table to the table signature a CLI report
// expects. Rows and totals are copied even when the read fails, and the reader's outcome is
// returned unchanged.
template <Outcome (*read)(Print::SourceRequest&, InventoryReports::Table*)>
Outcome tableOf(Print::SourceRequest& request, Print::TextTable* rows, QStringList* totals)
{
    InventoryReports::Table t;
    const Outcome r = read(request, &t);
    *rows = t.rows;
    *totals = t.totals;
    return r;
}

// The registrations run while this file's statics are initialised. Because of &&, a registration
// that returns false stops the ones after it.
const bool registered =
    registerCliCommand({"stock", CliCommand::Needs::Operator,
                        "stock zero [--lb T] [--txm T] [--ppgg T] [--kcsl all|gt0|eq0|lt0] | stock convert ID "
                        "TARGET_TXM BASE QTY",
                        runStock}) &&
    registerCliCommand({"recipe", CliCommand::Needs::Operator,
                        "recipe add|remove assembly|disassembly WHOLE_ID PART_ID [COEF] [--qty Q]", runRecipe}) &&
    registerCliCommand({"assemble", CliCommand::Needs::Operator, "assemble WHOLE_ID QTY", runAssemble}) &&
    registerCliCommand({"disassemble", CliCommand::Needs::Operator, "disassemble WHOLE_ID QTY", runDisassemble}) &&
    registerCliReport({"stock", {}, tableOf<InventoryReports::stockTable>, InventoryReports::stockPrint,
                       InventoryReports::stockExport}) &&
    registerCliReport({"stats", {}, tableOf<InventoryReports::statsTable>, InventoryReports::statsPrint,
                       InventoryReports::statsExport});

} // namespace
