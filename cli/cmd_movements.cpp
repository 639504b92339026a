// add rklx lx=NAME: the "新增异动原因" dialog's save, for the operators who enter movements.

#include "Cli.h"
#include "cmd_masterdata.h"

#include "movements/MovementReasons.h"

namespace {

// Needs the MovementEntry right rather than the master-data right. Every pair's field must be the
// reason list's name field, and the last value given is used as the name. The detail is printed
// even when empty.
int addReason(CliContext& ctx, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::MovementEntry))
        return ctx.missingRight(Rights::MovementEntry);
    const NameListKind& kind = MovementReasons::kind();
    QString name;
    for (const auto& [k, v] : fields) {
        if (k != kind.nameField())
            return ctx.usage(QStringLiteral("add rklx lx=REASON"));
        name = v;
    }
    const Outcome r = NameLists::add(ctx.db, kind, name);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

const bool registered = registerAddTable("rklx", addReason);

} // namespace
