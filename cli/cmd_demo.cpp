/*
 * Registers the demo command, which fills the database with a sample shop. The optional --goods,
 * --days and --seed override the defaults of SampleShop::Options. The sample documents are then
 * installed, and the shop is generated under the session's operator and the context clock. The
 * outcome's detail is printed on success.
 */
#include "Cli.h"

#include "demo/SampleDocuments.h"
#include "demo/SampleShop.h"

namespace {

// An absent option succeeds and leaves *value at its default. Text that is not an integer, or that
// lies outside low..high, fails without touching *value; for example, --days 4000 fails against
// 3660.
bool takeNumber(CliContext& ctx, const QString& option, qint64 low, qint64 high, qint64* value)
{
    const QString text = ctx.takeOption(option);
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

int runDemo(CliContext& ctx)
{
    const QString usage = QStringLiteral("demo [--goods N] [--days N] [--seed S]");
    SampleShop::Options o;
    qint64 goods = o.goods, days = o.days, seed = qint64(o.seed);
    // All values are parsed and checked before the right is tested, so malformed options show
    // usage even to an operator without the System right.
    if (!takeNumber(ctx, "--goods", 0, 1000000, &goods) ||
        !takeNumber(ctx, "--days", 0, 3660, &days) ||
        !takeNumber(ctx, "--seed", 0, std::numeric_limits<qint64>::max(), &seed) ||
        !ctx.args.isEmpty())
        return ctx.usage(usage);
    // Setting a shop up is the administrator's business.
    if (!ctx.hasRight(Rights::System))
        return ctx.missingRight(Rights::System);
    // The bounds checked above keep these narrowing casts within int and the seed non-negative.
    o.goods = int(goods);
    o.days = int(days);
    o.seed = quint64(seed);
    SampleDocuments::install(); // the shop's days bring purchases and sales
    const Outcome r = SampleShop::generate(ctx.db, o, ctx.session, *ctx.clock);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

const bool registered = registerCliCommand(
    {"demo", CliCommand::Needs::Operator, "demo [--goods N] [--days N] [--seed S]", runDemo});

} // namespace
