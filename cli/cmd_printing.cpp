#include "Cli.h"

#include "printing/Ntoc.h"

namespace {

int runNtoc(CliContext& ctx)
{
    if (ctx.args.size() != 1)
        return ctx.usage("ntoc AMOUNT");
    const Outcome r = Ntoc::convertTyped(ctx.args.first());
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

const bool registered =
    registerCliCommand({"ntoc", CliCommand::Needs::Nothing, "ntoc AMOUNT", runNtoc});

} // namespace
