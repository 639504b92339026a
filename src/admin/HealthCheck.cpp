/*
 * Checks a database file or server location for damage and, for a file, puts a checked copy in its
 * place. check sends a file to FileCheck::quickCheck and a server to checkServer, which opens it
 * and reads every shop table through. newestGoodCopy and documentsMissingFrom help pick the copy:
 * the first returns the first automatic copy that passes Backup::checkShopFile, and the second
 * counts the document numbers the copy lacks. restoreFile copies into a temporary file beside the
 * database and checks it. It then renames the damaged file and its journals aside and the
 * temporary file into place, undoing the renames when one fails.
 */
#include "admin/HealthCheck.h"

#include "admin/Backup.h"
#include "core/Db.h"
#include "core/FileCheck.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace HealthCheck {

namespace {

// Newlines become spaces and runs of whitespace collapse, so an engine message shows on one line.
QString oneLine(QString text)
{
    text.replace(u'\n', u' ');
    return text.simplified();
}

Verdict checkServer(const QString& url)
{
    Db db;
    // Unreachable, not a shop, made by a later version: the program's own open says so.
    if (db.open(url) != Db::OpenResult::Ok)
        return {};
    try {
        for (const Schema::Table& t : Schema::tables())
            scalar(db, QStringLiteral("SELECT SUM(LENGTH(CAST(x AS TEXT))) FROM %1 AS x").arg(t.name));
    } catch (const DbError& e) {
        // A busy server is not taken as damage: it gets the same default Verdict as a failed open.
        if (e.busy())
            return {};
        return {State::Damaged, oneLine(QString::fromUtf8(e.what()).section(u'\n', 0, 0))};
    }
    return {State::Sound, {}};
}

// UNION ALL keeps duplicates, but documentNumbers folds them into a set, so a number found in two
// tables counts once.
const QString DocumentNumbers =
    QStringLiteral("SELECT dh FROM cgglz UNION ALL SELECT dh FROM xsglz UNION ALL SELECT dh FROM rkglz");

std::optional<QSet<QString>> documentNumbers(const QString& location)
{
    // A server location gets its own connection and query; a file is read through
    // FileCheck::readColumn. On any failure to open or read, the result is nullopt, not an empty
    // set.
    if (Db::isServerLocation(location)) {
        QSet<QString> out;
        Db db;
        if (db.open(location) != Db::OpenResult::Ok)
            return std::nullopt;
        try {
            Query q(db, DocumentNumbers);
            q.exec();
            while (q.next())
                out.insert(q.value(0).toString());
        } catch (const DbError&) {
            return std::nullopt;
        }
        return out;
    }
    const std::optional<QStringList> numbers = FileCheck::readColumn(location, DocumentNumbers);
    if (!numbers)
        return std::nullopt;
    return QSet<QString>(numbers->begin(), numbers->end());
}

bool renamePath(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

const QStringList Journals{QStringLiteral("-wal"), QStringLiteral("-journal")};

Outcome refused(const QString& why)
{
    Outcome r = Outcome::refused(Backup::Msg::RestoreFailed);
    r.detail = why;
    return r;
}

} // namespace

Verdict check(const QString& location)
{
    return Db::isServerLocation(location) ? checkServer(location) : FileCheck::quickCheck(location);
}

AutoBackup::Copy newestGoodCopy(const QString& folder)
{
    // Copies are tried in the order AutoBackup::copies returns them, and the first that passes the
    // check is returned; when none passes, the result is a default Copy.
    for (const AutoBackup::Copy& c : AutoBackup::copies(folder))
        if (Backup::checkShopFile(c.path).ok)
            return c;
    return {};
}

int documentsMissingFrom(const QString& location, const QString& copy)
{
    const std::optional<QSet<QString>> now = documentNumbers(location);
    const std::optional<QSet<QString>> then = documentNumbers(copy);
    if (!now || !then)
        return -1;
    // A set difference: numbers in the live database that are absent from the copy. For example,
    // live {A,B,C} and copy {A,D} give 2; numbers found only in the copy are not counted.
    return int((*now - *then).size());
}

QString keptPath(const QString& dbPath, const QDateTime& at)
{
    const QFileInfo fi(dbPath);
    // completeBaseName keeps everything before the last dot, so shop.db becomes
    // shop-<yyyyMMdd-hhmmss>损坏.db, and a.b.db keeps the stem a.b.
    const QString stem = QDir(fi.absolutePath())
                             .filePath(fi.completeBaseName() + u'-' + at.toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                                       QStringLiteral("损坏"));
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    QString path = stem + suffix;
    // A name counts as free only when neither it nor its -wal companion exists, because
    // restoreFile moves the journals to the kept name plus their suffix. Clashes get (2), (3) and
    // so on before the suffix.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + Journals.first()); ++n)
        path = stem + QStringLiteral("(%1)").arg(n) + suffix;
    return path;
}

Outcome restoreFile(const QString& dbPath, const QString& copy, const QDateTime& at)
{
    const QString live = QFileInfo(dbPath).absoluteFilePath();
    if (FileCheck::openElsewhere(live))
        return Outcome::refused(Msg::InUse);
    // The copy is read once, to a file beside the database (a rename there is one step), and
    // that file is what is checked and put in place.
    const QString fresh = QStringLiteral("%1.restore-%2.tmp").arg(live).arg(QCoreApplication::applicationPid());
    // A leftover of that name is removed first because QFile::copy does not overwrite an existing
    // file.
    QFile::remove(fresh);
    if (!QFile::copy(copy, fresh) || !Backup::syncToDisk(fresh)) {
        QFile::remove(fresh);
        return refused(QStringLiteral("无法复制文件：%1").arg(copy));
    }
    if (const Outcome checked = Backup::checkShopFile(fresh); !checked.ok) {
        QFile::remove(fresh);
        return refused(checked.detail);
    }
    // The damaged file goes aside with its journals: a journal left behind would be replayed
    // into the restored file.
    const QString kept = keptPath(live, at);
    if (!renamePath(live, kept)) {
        QFile::remove(fresh);
        return refused(QStringLiteral("无法保留损坏的文件：%1").arg(kept));
    }
    QStringList moved;
    bool ok = true;
    for (const QString& j : Journals) {
        if (!QFileInfo::exists(live + j))
            continue;
        if (!renamePath(live + j, kept + j)) {
            ok = false;
            break;
        }
        moved << j;
    }
    if (ok)
        ok = renamePath(fresh, live);
    // Only the journals that were moved are moved back, and then the main file; the results of
    // these undo renames are not checked.
    if (!ok) { // put everything back as it was
        for (const QString& j : moved)
            renamePath(kept + j, live + j);
        renamePath(kept, live);
        QFile::remove(fresh);
        return refused(QStringLiteral("无法替换数据库文件：%1").arg(live));
    }
    // The shared-memory index belonged to the damaged file's journal; the new file builds its own.
    QFile::remove(live + QStringLiteral("-shm"));
    // Flushes the folder so the renames themselves reach the disk; the result is ignored because
    // the files are already in place.
    Backup::syncToDisk(QFileInfo(live).absolutePath());
    return Outcome::done(kept);
}

} // namespace HealthCheck
