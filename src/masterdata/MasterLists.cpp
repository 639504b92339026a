/*
 * Describes every master-data list as a ListDescriptor and feeds the CLI's print and export
 * sources. list() starts from base() and adds the grid's columns, order, print form, title and
 * required right. goods() and the pickers reuse base() and replace the selected columns or the
 * condition. printSource and exportSource first pass checkTable, which checks the argument and the
 * right. They then open a RowSet over list() with no condition and hand it to a print job or an
 * export table.
 */
#include "masterdata/MasterLists.h"

#include "core/Schema.h"
#include "core/Session.h"
#include "core/TextSearch.h"
#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/NameLists.h"
#include "masterdata/Parties.h"
#include "printing/PrintForms.h"

namespace MasterLists {

namespace {

// Goods by name as the catalogue lists them, the other registers in entry order.
QString orderOf(const Db& db, const QString& table) { return table == "sp" ? db.nameOrder("ppgg") : "id"; }

// "sp" gives TFdysp1 and "yg" gives TFdyyg1; every other table, which means "ghs" and "kh", gives
// TFdyghs1. printJob picks its form the same way.
QString printFormOf(const QString& table)
{
    return table == "sp" ? QStringLiteral("TFdysp1") : table == "yg" ? QStringLiteral("TFdyyg1")
                                                                      : QStringLiteral("TFdyghs1");
}

// Every descriptor starts with the hidden id column; titled columns added later follow it.
ListDescriptor base(const QString& table, const QString& select, const QString& orderBy)
{
    ListDescriptor d;
    d.name = table;
    d.select = select;
    d.from = table;
    d.orderBy = orderBy;
    d.captionTable = table;
    d.columns << Rows::hidden(QStringLiteral("id"));
    return d;
}

// The pickers title some columns more briefly than the registers.
void titled(ListDescriptor& d, const QList<QPair<QString, QString>>& titles)
{
    for (const auto& [field, title] : titles)
        d.columns << Rows::titled(field, title);
}

// The usage check comes first and needs exactly one argument from tables(), e.g. "list kh". The
// right is checked only afterwards, so *table is already set when the right is refused.
Outcome checkTable(Print::SourceRequest& request, QString* table)
{
    if (request.args.size() != 1 || !tables().contains(request.args.first()))
        return Outcome::refused(QStringLiteral("usage: list sp|ghs|kh|yg"));
    *table = request.args.first();
    if (!request.session.has(Rights::MasterData))
        return Outcome::refused(
            QStringLiteral("当前操作员没有“%1”权限！").arg(Rights::MasterData));
    return Outcome::done();
}

} // namespace

const QStringList& tables()
{
    static const QStringList t{"sp", "ghs", "kh", "yg"};
    return t;
}

// For goods, splitting GridColumns on ", " gives its order with id already last. The other tables
// get id appended only when they have fields, so an unknown table gives an empty list.
QStringList gridFields(const QString& table)
{
    if (table == "sp")
        return Goods::GridColumns.split(QStringLiteral(", "));
    QStringList f;
    if (table == "ghs" || table == "kh")
        f = Parties::gridFields();
    else if (table == "yg")
        f = Employees::fields();
    if (!f.isEmpty())
        f << "id";
    return f;
}

QString gridSelect(const QString& table) { return gridFields(table).join(", "); }

// Any table other than "sp", "ghs" or "kh" gets the employee title.
QString titleWord(const QString& table)
{
    if (table == "sp")
        return QStringLiteral("商品资料表");
    if (table == "ghs")
        return QStringLiteral("厂商资料表");
    if (table == "kh")
        return QStringLiteral("客户资料表");
    return QStringLiteral("员工资料表");
}

// The filter's condition and arguments are copied as they are; the default empty filter lists
// every row.
ListDescriptor list(const Db& db, const QString& table, const MasterData::SqlFilter& filter)
{
    ListDescriptor d = base(table, gridSelect(table), orderOf(db, table));
    d.where = filter.where;
    d.args = filter.args;
    d.printForm = printFormOf(table);
    d.title = titleWord(table);
    d.right = Rights::MasterData;
    return d;
}

// Keeps list()'s order, print form, title and right and swaps only the columns, e.g. "*" for the
// stock list.
ListDescriptor goods(const Db& db, const MasterData::SqlFilter& filter, const QString& columns)
{
    ListDescriptor d = list(db, QStringLiteral("sp"), filter);
    d.select = columns;
    return d;
}

ListDescriptor names(const NameListKind& kind)
{
    // Selects the record number and the name field, e.g. "id, lb" for categories and "id, dw" for
    // units, in entry order.
    ListDescriptor d = base(kind.table, "id, " + kind.nameField(), QStringLiteral("id"));
    d.columns << Rows::titled(kind.nameField(), kind.columnTitle);
    return d;
}

namespace {
ListDescriptor goodsPicker(const Db& db, const QStringList& columns)
{
    // A bare picker: id plus the caller's columns, ordered by name, with no title, print form or
    // right.
    return base(QStringLiteral("sp"), "id, " + columns.join(", "), db.nameOrder("ppgg"));
}
} // namespace

ListDescriptor goodsSearch(const Db& db, const QStringList& columns, const QString& typed)
{
    ListDescriptor d = goodsPicker(db, columns);
    if (!typed.isEmpty()) {
        // One text finds the name, the code or the category; typed as it is (quotes, %, _ too).
        const TextSearch::Condition c = TextSearch::containsAny(db, "sp", {"ppgg", "txm", "lb"}, typed);
        // The search condition supplies its own FROM as well, so the descriptor's source is
        // replaced together with the WHERE and its arguments.
        d.from = c.from;
        d.where = c.where;
        d.args = c.args;
    }
    return d;
}

ListDescriptor goodsOfCategory(const Db& db, const QStringList& columns, const QString& category)
{
    ListDescriptor d = goodsPicker(db, columns);
    if (!category.isEmpty()) {
        d.where = QStringLiteral("lb=?");
        d.args = {category};
    }
    return d;
}

ListDescriptor partySearch(const PartyKind& kind, const QString& typed)
{
    ListDescriptor d = base(kind.table, QStringLiteral("id, mc, lxr, lxdh, lxcz, lxdz, yb, yhmc, yhzh, bz"),
                            QStringLiteral("id"));
    // Unlike goodsSearch, the condition is always set, even for empty typed text; the pattern
    // comes from Query::likePattern and is matched with backslash as escape character.
    d.where = QStringLiteral("mc LIKE ? ESCAPE '\\'");
    d.args = {Query::likePattern(typed)};
    titled(d, {{"mc", "名称"}, {"lxr", "联系人"}, {"lxdh", "电话"}, {"lxcz", "传真"}, {"lxdz", "地址"},
               {"yb", "邮政编码"}, {"yhmc", "开户银行"}, {"yhzh", "银行帐号"}, {"bz", "备注"}});
    return d;
}

ListDescriptor employeeSearch(const QString& typed)
{
    ListDescriptor d = base(QStringLiteral("yg"), QStringLiteral("id, xm, xb, zw, bm, dh, dz, bz"), QStringLiteral("id"));
    d.where = QStringLiteral("xm LIKE ? ESCAPE '\\'");
    d.args = {Query::likePattern(typed)};
    titled(d, {{"xm", "姓名"}, {"xb", "性别"}, {"zw", "职务"}, {"bm", "部门"}, {"dh", "电话"}, {"dz", "住址"},
               {"bz", "备注"}});
    return d;
}

Print::PrintJob printJob(const Db& db, const QString& table, const Print::PrintRows& rows)
{
    Print::PrintJob job;
    if (table == "sp")
        job.form = Print::TFdysp1();
    else if (table == "yg")
        job.form = Print::TFdyyg1();
    else
        job.form = Print::TFdyghs1();
    // The title is the register's word passed through titleFor, so the print and the window share
    // it.
    job.values.insert("title", Print::titleFor(db, titleWord(table)));
    job.rows = rows;
    return job;
}

Outcome printSource(Print::SourceRequest& request, Print::PrintJob* job)
{
    QString table;
    if (Outcome r = checkTable(request, &table); !r.ok)
        return r;
    // list() with its default empty filter gives every row of the register in list order.
    auto rows = std::make_shared<RowSet>(request.db, list(request.db, table));
    // A RowSet that will not open is thrown as a DbError rather than returned as a refusal,
    // leaving it to the caller's database error handling.
    if (!rows->open())
        throw DbError(rows->lastError().toStdString());
    *job = printJob(request.db, table, Print::printRows(rows));
    return Outcome::done();
}

Outcome exportSource(Print::SourceRequest& request, Print::ExportJob* job)
{
    QString table;
    if (Outcome r = checkTable(request, &table); !r.ok)
        return r;
    auto rows = std::make_shared<RowSet>(request.db, list(request.db, table));
    if (!rows->open())
        throw DbError(rows->lastError().toStdString());
    job->title = Print::titleFor(request.db, titleWord(table));
    job->table = Print::exportTable(rows);
    return Outcome::done();
}

} // namespace MasterLists
