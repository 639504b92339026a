/*
 * Implements the pinyin, add and list commands and registers the "list" print and export sources.
 * add is a dispatch: the table word selects a handler from a map filled through registerAddTable,
 * both from this file and from other command files. Each handler checks its right, passes the
 * FIELD=VALUE pairs to its area's add function and prints the outcome through printOutcome. list
 * checks that the table exists in the schema and that the session may read it. It then converts
 * each filter value by the field's kind and streams the matching rows to the output.
 */
#include "cmd_masterdata.h"

#include "core/RowSet.h"
#include "core/Schema.h"
#include "core/TableLists.h"
#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterLists.h"
#include "masterdata/HanZiSimpleCode.h"
#include "masterdata/NameLists.h"
#include "masterdata/Parties.h"

#include <QMap>

namespace {

// A function-local static is built on first use, so registerAddTable calls from other files'
// static initialisers find the map ready whatever order those files are initialised in.
QMap<QString, AddHandler>& addHandlers()
{
    static QMap<QString, AddHandler> handlers;
    return handlers;
}

// Pairs are assigned in order, so a repeated field keeps its last value: "mc=a mc=b" ends as mc=b.
MasterData::Texts toTexts(const AddFields& fields)
{
    MasterData::Texts t;
    for (const auto& [k, v] : fields)
        t[k] = v;
    return t;
}

// Failure exits through ctx.refuse. On success an empty detail prints nothing and the exit code is
// 0.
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
    // All remaining words are joined with single spaces, so text with spaces needs no quoting.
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

// Every pair's field must be the kind's table word itself, for example "add lb lb=NAME". When that
// word repeats, the last value is used. With no pairs, the name stays empty and is passed on as it
// is.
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

int runList(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("list TABLE [FIELD=VALUE...]");
    const QString name = ctx.args.takeFirst();
    const Schema::Table* table = Schema::table(name);
    if (!table)
        return ctx.usage("list TABLE [FIELD=VALUE...]: unknown table " + name);
    // The read right depends on the table name, and the refusal names that table's right.
    if (!TableLists::mayRead(ctx.session, name))
        return ctx.missingRight(TableLists::namedRight(name));
    QList<QPair<QString, QString>> filters;
    if (!ctx.keyValues(ctx.args, &filters))
        return ctx.usage("list TABLE [FIELD=VALUE...]");
    QList<QPair<QString, QVariant>> equal;
    for (const auto& [field, value] : filters) {
        const Schema::Field* f = table->field(field);
        if (!f)
            return ctx.usage(QStringLiteral("list %1: no field %2").arg(name, field));
        // Filter values are converted by field kind. Number fields must parse as Decimal4 and are
        // compared by raw value. Counter fields must be whole integers, so "12abc" is usage. Every
        // other kind is compared as text.
        if (f->kind == Schema::Kind::Number) {
            const auto d = Decimal4::parse(value);
            if (!d)
                return ctx.usage(QStringLiteral("list %1: %2 needs a number").arg(name, field));
            equal.append({field, d->raw()});
        } else if (f->kind == Schema::Kind::Counter) {
            bool ok = false;
            const qlonglong id = value.toLongLong(&ok);
            if (!ok)
                return ctx.usage(QStringLiteral("list %1: %2 needs a number").arg(name, field));
            equal.append({field, id});
        } else {
            equal.append({field, value});
        }
    }
    // Rows stream from the database to the output; none is held longer than it is written.
    RowSet rows(ctx.db, TableLists::rows(name, equal));
    // A failed open is turned into a DbError carrying the row set's error text instead of printing
    // an empty list.
    if (!rows.open())
        throw DbError(rows.lastError().toStdString());
    // The field names are printed first as the header, followed by one printed row per database
    // row.
    ctx.printRow(rows.fields());
    RowSet::Reader reader(rows);
    while (reader.next())
        ctx.printRow(reader.cells());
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

// Inserting under a table word that is already present replaces the earlier handler. Always
// returns true so it can sit in the && chains of the registrations.
bool registerAddTable(const QString& table, AddHandler handler)
{
    addHandlers().insert(table, std::move(handler));
    return true;
}
