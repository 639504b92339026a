#include "masterdata/MasterLists.h"

#include "core/Schema.h"
#include "core/Session.h"
#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/Parties.h"
#include "printing/PrintForms.h"

namespace MasterLists {

namespace {

// Goods by name as the catalogue lists them, the other registers in entry order.
QString orderOf(const Db& db, const QString& table) { return table == "sp" ? db.nameOrder("ppgg") : "id"; }

// Every row of the table in list order, as the grid shows the cells.
QList<QStringList> readRows(const Db& db, const QString& table, const QStringList& fields)
{
    QList<QStringList> rows;
    Query q(db, "SELECT " + fields.join(", ") + " FROM " + table + " ORDER BY " + orderOf(db, table));
    q.exec();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < fields.size(); ++i) {
            const Schema::Kind k = Schema::kind(table, fields.at(i));
            if (k == Schema::Kind::Number)
                cells << Decimal4::fromRaw(q.value(i).toLongLong()).toPlain();
            else
                cells << q.value(i).toString();
        }
        rows << cells;
    }
    return rows;
}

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

Print::PrintJob printJob(const Db& db, const QString& table, const Print::PrintRows& rows)
{
    Print::PrintJob job;
    if (table == "sp")
        job.form = Print::TFdysp1();
    else if (table == "yg")
        job.form = Print::TFdyyg1();
    else
        job.form = Print::TFdyghs1();
    job.values.insert("title", Print::titleFor(db, titleWord(table)));
    job.rows = rows;
    return job;
}

Outcome printSource(Print::SourceRequest& request, Print::PrintJob* job)
{
    QString table;
    if (Outcome r = checkTable(request, &table); !r.ok)
        return r;
    const QStringList fields = gridFields(table);
    *job = printJob(request.db, table,
                    Print::PrintRows::fromTable(fields, readRows(request.db, table, fields)));
    return Outcome::done();
}

Outcome exportSource(Print::SourceRequest& request, Print::ExportJob* job)
{
    QString table;
    if (Outcome r = checkTable(request, &table); !r.ok)
        return r;
    const QStringList fields = gridFields(table);
    QList<Xlsx::ExportColumn> columns;
    for (const QString& f : fields)
        columns.append({Schema::caption(table, f), f == "id"});
    job->title = Print::titleFor(request.db, titleWord(table));
    job->table = Xlsx::ExportTable::fromRows(columns, readRows(request.db, table, fields));
    return Outcome::done();
}

} // namespace MasterLists
