#include "core/DbCopy.h"

#include "core/Db.h"
#include "core/Messages.h"
#include "core/Schema.h"

#include <QFileInfo>

namespace DbCopy {

namespace {

constexpr int ProgressEvery = 5000;

void copyTable(const Db& source, Db& target, const Schema::Table& t,
               const std::function<void(const QString&)>& progress)
{
    const QStringList fields = t.fieldNames();
    // Tables without a counter keep their rows' order (the order they were written in).
    Query read(source, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(fields.join(", "), t.name, t.hasId() ? QStringLiteral("id") : QStringLiteral("rowid")));
    QStringList marks;
    for (const QString& f : fields)
        marks << u':' + f;
    Query write(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, fields.join(", "), marks.join(", ")));
    read.exec();
    qint64 rows = 0;
    while (read.next()) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = read.value(i);
            switch (t.fields.at(i).kind) {
            case Schema::Kind::Number:
            case Schema::Kind::Counter:
                write.bind(marks.at(i), QVariant(v.toLongLong()));
                break;
            default:
                write.bind(marks.at(i), QVariant(v.toString()));
                break;
            }
        }
        write.exec();
        if (++rows % ProgressEvery == 0 && progress)
            progress(QStringLiteral("%1: %2").arg(t.name).arg(rows));
    }
    if (progress)
        progress(QStringLiteral("%1: %2 行").arg(t.name).arg(rows));
    // The server's counters go on after the copied ids (the file's AUTOINCREMENT does so itself).
    // A counter never goes back: setval is not undone with the transaction, and a rolled-back
    // copy must not leave the counter behind ids that remain in the table.
    if (t.hasId() && target.dialect() == Db::Dialect::PostgreSQL)
        target.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                                   "GREATEST(COALESCE(max(id), 0) + 1, nextval(pg_get_serial_sequence('%1', 'id'))), false) "
                                   "FROM %1")
                        .arg(t.name));
}

} // namespace

void copyRows(const Db& source, Db& target, const std::function<void(const QString&)>& progress)
{
    for (const Schema::Table& t : Schema::tables())
        copyTable(source, target, t, progress);
}

Outcome copy(const QString& from, const QString& to, const std::function<void(const QString&)>& progress)
{
    Db source;
    if (const Db::OpenResult r = source.open(from); r != Db::OpenResult::Ok)
        return Outcome::refused(Db::openRefusal(r));
    if (!Db::isServerLocation(to) && QFileInfo::exists(to))
        return Outcome::refused(QStringLiteral("目标文件已存在，不可覆盖：%1").arg(to));
    // One snapshot of the source, whatever other copies of the program write meanwhile.
    try {
        source.exec(source.dialect() == Db::Dialect::PostgreSQL
                        ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                        : QStringLiteral("BEGIN"));
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("复制失败：%1").arg(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
    }
    Db target;
    QString error;
    const bool ok = target.create(to, &error, [&](Db& db) { copyRows(source, db, progress); });
    source.exec(QStringLiteral("ROLLBACK"));
    if (!ok)
        return Outcome::refused(error.startsWith(CommonMsg::ServerNotEmpty) ? CommonMsg::ServerNotEmpty
                                                                            : QStringLiteral("复制失败，目标未作任何改动：%1").arg(error));
    return Outcome::done(to);
}

} // namespace DbCopy
