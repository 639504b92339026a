/*
 * Registers two commands. init needs no operator and initialises the database at the context's
 * path. login needs an operator and prints each right the session holds, one per line.
 */
#include "Cli.h"

#include "core/Operators.h"

namespace {

int runInit(CliContext& ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage("init");
    const Outcome r = Operators::initDatabase(ctx.dbPath);
    if (!r.ok)
        return ctx.refuse(r);
    return 0;
}

int runLogin(CliContext& ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage("login");
    // Rights in the order of the rights dialog.
    for (const QString& right : Rights::all())
        if (ctx.session.has(right))
            ctx.out << right << '\n';
    return 0;
}

const bool registered =
    registerCliCommand({"init", CliCommand::Needs::Nothing, "init", runInit}) &&
    registerCliCommand({"login", CliCommand::Needs::Operator, "login", runLogin});

} // namespace
