#include "cmd_masterdata.h"

#include "core/Schema.h"
#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterLists.h"
#include "masterdata/HanZiSimpleCode.h"
#include "masterdata/NameLists.h"
#include "masterdata/Parties.h"

#include <QMap>

namespace {

QMap<QString, AddHandler>& addHandlers()
{
    static QMap<QString, AddHandler> handlers;
    return handlers;
}

// The right the menu item of a table's window needs; empty when none is needed.
QString rightForTable(const QString& table)
{
    static const QMap<QString, QString> rights{
        {"sp", Rights::MasterData},       {"lb", Rights::MasterData},
        {"dw", Rights::MasterData},       {"ghs", Rights::MasterData},
        {"kh", Rights::MasterData},       {"yg", Rights::MasterData},
        {"yhsz", Rights::System},         {"quanxian", Rights::System},
        {"danwei", Rights::System},       {"cgglz", Rights::PurchaseEntry},
        {"cgglc", Rights::PurchaseEntry}, {"cgfx", Rights::PurchaseQuery},
        {"cghz", Rights::PurchaseQuery},  {"xsfx", Rights::SalesQuery},
        {"xshz", Rights::SalesQuery},     {"xstj3", Rights::SalesQuery},
        {"rkglz", Rights::MovementEntry}, {"rkglc", Rights::MovementEntry},
        {"rklx", Rights::MovementEntry},  {"rkfx", Rights::MovementQuery},
        {"rkhz", Rights::MovementQuery},  {"fkfx", Rights::Finance},
        {"skfx", Rights::Finance},        {"szxm", Rights::Finance},
        {"szfx", Rights::Finance}};
    return rights.value(table);
}

bool mayRead(CliContext& ctx, const QString& table)
{
    if (table == "xsglz" || table == "xsglc")
        return ctx.hasRight(Rights::RetailEntry) || ctx.hasRight(Rights::WholesaleEntry);
    const QString right = rightForTable(table);
    return right.isEmpty() || ctx.hasRight(right);
}

MasterData::Texts toTexts(const AddFields& fields)
{
    MasterData::Texts t;
    for (const auto& [k, v] : fields)
        t[k] = v;
    return t;
}

int printOutcome(CliContext& ctx, const Outcome& r)
{
    if (!r.ok)
        return ctx.refuse(r);
    if (!r.detail.isEmpty())
        ctx.out << r.detail << '\n';
    return 0;
}

int runPinyin(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("pinyin TEXT");
    ctx.out << HanZiSimpleCode::goodsCode(ctx.args.join(u' ')) << '\n';
    return 0;
}

int runAdd(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("add TABLE FIELD=VALUE...");
    const QString table = ctx.args.takeFirst();
    const auto it = addHandlers().constFind(table);
    if (it == addHandlers().constEnd())
        return ctx.usage("add " + QStringList(addHandlers().keys()).join(u'|') +
                         " FIELD=VALUE...");
    AddFields fields;
    if (!ctx.keyValues(ctx.args, &fields))
        return ctx.usage("add " + table + " FIELD=VALUE...");
    return (*it)(ctx, fields);
}

int addGoods(CliContext& ctx, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::MasterData))
        return ctx.missingRight(Rights::MasterData);
    return printOutcome(ctx, Goods::add(ctx.db, toTexts(fields)));
}

int addNameList(CliContext& ctx, const NameListKind& kind, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::MasterData))
        return ctx.missingRight(Rights::MasterData);
    QString name;
    for (const auto& [k, v] : fields) {
        if (k != kind.table)
            return ctx.usage(QStringLiteral("add %1 %1=NAME").arg(kind.table));
        name = v;
    }
    return printOutcome(ctx, NameLists::add(ctx.db, kind, name));
}

int addParty(CliContext& ctx, const PartyKind& kind, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::MasterData))
        return ctx.missingRight(Rights::MasterData);
    return printOutcome(ctx, Parties::add(ctx.db, kind, toTexts(fields)));
}

int addEmployee(CliContext& ctx, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::MasterData))
        return ctx.missingRight(Rights::MasterData);
    MasterData::Texts t = toTexts(fields);
    // The dialog's sex box starts at its first item.
    if (!t.contains("xb"))
        t["xb"] = Employees::sexes().first();
    return printOutcome(ctx, Employees::add(ctx.db, t));
}

QString cellText(const Schema::Field& f, const QVariant& v, const QString& table)
{
    switch (f.kind) {
    case Schema::Kind::Number:
        return Decimal4::fromRaw(v.toLongLong()).toPlain();
    case Schema::Kind::Counter:
        return QString::number(v.toLongLong());
    case Schema::Kind::Date:
    case Schema::Kind::Text:
        break;
    }
    // Passwords are stored hashed and never shown.
    if (table == "yhsz" && f.name == "yhmm")
        return QStringLiteral("******");
    return v.toString();
}

int runList(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("list TABLE [FIELD=VALUE...]");
    const QString name = ctx.args.takeFirst();
    const Schema::Table* table = Schema::table(name);
    if (!table)
        return ctx.usage("list TABLE [FIELD=VALUE...]: unknown table " + name);
    if (!mayRead(ctx, name)) {
        const QString right = rightForTable(name);
        return ctx.missingRight(right.isEmpty() ? Rights::RetailEntry : right);
    }
    QList<QPair<QString, QString>> filters;
    if (!ctx.keyValues(ctx.args, &filters))
        return ctx.usage("list TABLE [FIELD=VALUE...]");
    QStringList conditions;
    QVariantList args;
    for (const auto& [field, value] : filters) {
        const Schema::Field* f = table->field(field);
        if (!f)
            return ctx.usage(QStringLiteral("list %1: no field %2").arg(name, field));
        conditions << field + " = ?";
        if (f->kind == Schema::Kind::Number) {
            const auto d = Decimal4::parse(value);
            if (!d)
                return ctx.usage(QStringLiteral("list %1: %2 needs a number").arg(name, field));
            args << d->raw();
        } else if (f->kind == Schema::Kind::Counter) {
            bool ok = false;
            const qlonglong id = value.toLongLong(&ok);
            if (!ok)
                return ctx.usage(QStringLiteral("list %1: %2 needs a number").arg(name, field));
            args << id;
        } else {
            args << value;
        }
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(table->fieldNames().join(", "), name);
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(" AND ");
    sql += table->hasId() ? QStringLiteral(" ORDER BY id") : QStringLiteral(" ORDER BY rowid");
    Query q(ctx.db, sql);
    for (const QVariant& a : args)
        q.add(a);
    q.exec();
    ctx.printRow(table->fieldNames());
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < table->fields.size(); ++i)
            cells << cellText(table->fields.at(i), q.value(i), name);
        ctx.printRow(cells);
    }
    return 0;
}

const bool registered =
    registerCliCommand({"pinyin", CliCommand::Needs::Nothing, "pinyin TEXT", runPinyin}) &&
    registerCliCommand(
        {"add", CliCommand::Needs::Operator, "add TABLE FIELD=VALUE...", runAdd}) &&
    registerCliCommand(
        {"list", CliCommand::Needs::Operator, "list TABLE [FIELD=VALUE...]", runList}) &&
    registerAddTable("sp", addGoods) &&
    registerAddTable("lb",
                     [](CliContext& c, const AddFields& f) {
                         return addNameList(c, NameListKind::categories(), f);
                     }) &&
    registerAddTable("dw",
                     [](CliContext& c, const AddFields& f) {
                         return addNameList(c, NameListKind::units(), f);
                     }) &&
    registerAddTable("ghs",
                     [](CliContext& c, const AddFields& f) {
                         return addParty(c, PartyKind::suppliers(), f);
                     }) &&
    registerAddTable("kh",
                     [](CliContext& c, const AddFields& f) {
                         return addParty(c, PartyKind::customers(), f);
                     }) &&
    registerAddTable("yg", addEmployee) &&
    Print::registerPrintSource("list", MasterLists::printSource) &&
    Print::registerExportSource("list", MasterLists::exportSource);

} // namespace

bool registerAddTable(const QString& table, AddHandler handler)
{
    addHandlers().insert(table, std::move(handler));
    return true;
}
