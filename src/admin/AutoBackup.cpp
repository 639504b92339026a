#include "admin/AutoBackup.h"

#include "admin/Backup.h"
#include "core/Db.h"
#include "core/DbSettings.h"
#include "core/Messages.h"
#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace AutoBackup {

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd-hhmmss");

int count(const QSettings& s, const char* key, int fallback, QString& error)
{
    const QString text = s.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 10000) {
        error = QStringLiteral("%1 的 %2“%3”不是 0 到 10000 之间的整数")
                    .arg(DbSettings::FileName, QLatin1String(key), text);
        return fallback;
    }
    return n;
}

const QString Unchecked = QStringLiteral(".unchecked");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A reason as part of a longer sentence: without its closing mark.
QString clause(QString why)
{
    why = why.section(u'\n', 0, 0).trimmed();
    while (!why.isEmpty() && QStringLiteral("！。!.").contains(why.back()))
        why.chop(1);
    return why;
}

void removeWithJournals(const QString& path)
{
    QFile::remove(path);
    for (const char* tail : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(tail));
}

// Files a run that was cut off (power, a killed process) left under a temporary name: removed
// once they are a day old, so a run in progress elsewhere keeps its own.
void removeLeftovers(const QString& folder)
{
    static const QRegularExpression name(
        QStringLiteral("^ZRQ\\d{8}-\\d{6}\\.bak\\.unchecked(\\.backup-\\d+-\\d+\\.tmp)?(-wal|-shm|-journal)?$"));
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
        if (name.match(fi.fileName()).hasMatch() && fi.lastModified() < dayAgo)
            QFile::remove(fi.absoluteFilePath());
}

QAtomicInt s_checks;

// The name index of the goods is kept in the program's pinyin order: copying and checking it
// need the same collation (the connection's "hanzi", as Db registers it).
bool withNameCollation(const QSqlDatabase& c)
{
    const QVariant h = c.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
    auto compare = [](void*, int n1, const void* s1, int n2, const void* s2) {
        return NameOrder::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
    };
    return handle && sqlite3_create_collation_v2(handle, "hanzi", SQLITE_UTF8, nullptr, compare, nullptr) == SQLITE_OK;
}

QVariant first(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// Why the open file is not a sound database of ours: not ours, a later version's, a table
// missing, or a page or index entry damaged. Empty when it is sound.
QString unsoundness(const QSqlDatabase& c)
{
    QSqlQuery q(c);
    if (first(q, QStringLiteral("PRAGMA application_id")).toLongLong() != Db::ApplicationId)
        return QStringLiteral("不是本软件的数据库文件");
    const int version = first(q, QStringLiteral("PRAGMA user_version")).toInt();
    if (version > Schema::version())
        return CommonMsg::DatabaseTooNew;
    QSet<QString> present;
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        while (q.next())
            present.insert(q.value(0).toString());
    for (const Schema::Table& t : Schema::tables())
        if (!present.contains(t.name))
            return QStringLiteral("不是本软件的完整数据库文件");
    // Every page and every index entry, not only the structure quick_check reads.
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return QStringLiteral("文件已损坏：") + clause(q.lastError().text());
    QStringList verdict;
    while (q.next() && verdict.size() < 3)
        verdict << q.value(0).toString();
    if (verdict != QStringList{QStringLiteral("ok")})
        return QStringLiteral("文件已损坏：") + verdict.join(QStringLiteral("；"));
    return {};
}

// A snapshot of the database file at `file` into `fresh` (not existing yet): VACUUM INTO in one
// read transaction, on a read-only connection of its own. Not through Db::open: that reads the
// file's header through a file handle of its own, and closing that handle drops every lock this
// process's connections hold on the file (locks on a file belong to the process), after which
// another copy of the program may remove the write-ahead log the program is still using.
// Returns why it failed, or nothing.
QString snapshotFile(const QString& file, const QString& fresh)
{
    if (!QFileInfo(file).isFile())
        return CommonMsg::DatabaseMissing;
    QString why;
    const QString name = QStringLiteral("autobackup-copy-%1").arg(s_checks.fetchAndAddRelaxed(1));
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(Db::BusyTimeoutMs));
        c.setDatabaseName(file);
        if (!c.open() || !withNameCollation(c)) {
            why = c.lastError().text();
        } else {
            QSqlQuery q(c);
            if (first(q, QStringLiteral("PRAGMA application_id")).toLongLong() != Db::ApplicationId)
                why = QStringLiteral("不是本软件的数据库文件：%1").arg(shown(file));
            else if (!q.prepare(QStringLiteral("VACUUM INTO ?")) || (q.addBindValue(fresh), !q.exec()))
                why = q.lastError().text();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

// A snapshot of the server's database as a shop file at `target`, written and checked by the
// backup of the administration (its server store).
QString snapshotServer(const QString& url, const QString& target)
{
    Db db;
    const Db::OpenResult opened = db.open(url);
    if (opened != Db::OpenResult::Ok)
        return Db::openRefusal(opened);
    const Outcome written = Backup::writeBackup(db, target);
    db.close();
    if (!written.ok)
        return written.detail.isEmpty() ? written.message : written.detail;
    return {};
}

QString markFile(const QString& programDir)
{
    return QDir(Backup::folder(programDir)).filePath(QStringLiteral("自动备份失败提示日.txt"));
}

} // namespace

Settings read(const QString& programDir)
{
    const QDir dir(programDir);
    Settings out;
    out.folder = QDir::cleanPath(QDir(Backup::folder(dir.absolutePath())).filePath(QStringLiteral("自动备份")));
    const QString ini = dir.filePath(DbSettings::FileName);
    if (!QFileInfo::exists(ini))
        return out;
    QSettings s(ini, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        out.error = QStringLiteral("无法读取%1").arg(DbSettings::FileName);
        return out;
    }
    s.beginGroup(QStringLiteral("autobackup"));
    const QString enabled = s.value(QStringLiteral("enabled")).toString().trimmed().toLower();
    if (enabled == u"false" || enabled == u"0" || enabled == u"no" || enabled == u"off")
        out.enabled = false;
    else if (!enabled.isEmpty() && enabled != u"true" && enabled != u"1" && enabled != u"yes" && enabled != u"on")
        out.error = QStringLiteral("%1 的 enabled 只能是 true 或 false，而不是“%2”").arg(DbSettings::FileName, enabled);
    const QString folder = s.value(QStringLiteral("folder")).toString().trimmed();
    if (!folder.isEmpty()) {
        out.folder = QDir::cleanPath(dir.absoluteFilePath(folder));
        out.ownFolder = true;
    }
    out.daily = count(s, "daily", out.daily, out.error);
    out.monthly = count(s, "monthly", out.monthly, out.error);
    return out;
}

QString fileName(const QDateTime& at)
{
    return QStringLiteral("ZRQ") + at.toString(StampFormat) + QStringLiteral(".bak");
}

QList<Copy> copies(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^ZRQ(\\d{8}-\\d{6})\\.bak$"));
    QList<Copy> out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        const QRegularExpressionMatch m = name.match(fi.fileName());
        if (!m.hasMatch())
            continue;
        const QDateTime taken = QDateTime::fromString(m.captured(1), StampFormat);
        if (taken.isValid())
            out.push_back({fi.absoluteFilePath(), taken});
    }
    std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) { return a.taken > b.taken; });
    return out;
}

bool dueOn(const QString& folder, QDate day)
{
    const QList<Copy> all = copies(folder);
    return std::none_of(all.begin(), all.end(), [day](const Copy& c) { return c.taken.date() == day; });
}

QList<Copy> expired(const QList<Copy>& all, QDate today, int daily, int monthly)
{
    QList<Copy> newestFirst = all;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const Copy& a, const Copy& b) { return a.taken > b.taken; });
    QSet<QString> keep;
    QSet<QDate> days;
    for (const Copy& c : newestFirst) {
        const QDate d = c.taken.date();
        if (d > today)
            keep.insert(c.path);
        else if (d > today.addDays(-daily) && !days.contains(d)) {
            days.insert(d);
            keep.insert(c.path);
        }
    }
    QSet<int> months;
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        const QDate d = it->taken.date();
        const int back = (today.year() * 12 + today.month()) - (d.year() * 12 + d.month());
        if (back >= 0 && back < monthly && !months.contains(back)) {
            months.insert(back);
            keep.insert(it->path);
        }
    }
    QList<Copy> out;
    for (const Copy& c : newestFirst)
        if (!keep.contains(c.path))
            out.push_back(c);
    return out;
}

Outcome verify(const QString& path)
{
    auto refused = [](const QString& why) {
        Outcome r = Outcome::refused(Msg::CheckFailed.arg(clause(why)));
        r.detail = why;
        return r;
    };
    // The header first: another file is refused before anything opens it.
    if (!Db::isOurDatabase(path))
        return refused(QStringLiteral("不是本软件的数据库文件"));
    QString why;
    const QString name = QStringLiteral("autobackup-check-%1").arg(s_checks.fetchAndAddRelaxed(1));
    {
        // Read only and immutable: nothing is written beside the copy (no journal, no lock
        // file), which a network share may not allow; the same tests as the program's own open.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        c.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                          QStringLiteral("?immutable=1"));
        if (!c.open() || !withNameCollation(c))
            why = QStringLiteral("无法打开文件：%1").arg(c.lastError().text());
        else
            why = unsoundness(c);
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!why.isEmpty())
        return refused(why);
    return Outcome::done(path);
}

Result run(const QString& location, const Settings& settings, const QDateTime& now, When when,
           const std::function<void()>& writing)
{
    Result out;
    QStringList problems;
    if (!settings.error.isEmpty())
        problems << Msg::SettingsInvalid.arg(settings.error);
    auto failed = [&](const QString& why) {
        problems << Msg::Failed.arg(clause(why));
        out.problem = problems.join(u'\n');
        return out;
    };

    const QString folder = settings.folder;
    if (!QFileInfo(folder).isDir()) {
        // A folder the settings name is a disk or a share that must be there; only the default
        // one is made.
        if (settings.ownFolder || QFileInfo::exists(folder))
            return failed(Msg::FolderMissing.arg(shown(folder)));
        if (!QDir().mkpath(folder))
            return failed(Msg::FolderUnusable.arg(shown(folder)));
    }
    if (when == When::FirstStartOfDay && !dueOn(folder, now.date())) {
        out.skipped = true;
        out.problem = problems.join(u'\n');
        return out;
    }
    if (writing)
        writing();
    removeLeftovers(folder);

    // Written and checked under a temporary name: a file with a copy's name is always whole.
    const QString target = QFileInfo(QDir(folder).filePath(fileName(now))).absoluteFilePath();
    const QString pending = target + Unchecked;
    const QString why = Db::isServerLocation(location) ? snapshotServer(location, pending)
                                                        : snapshotFile(location, pending);
    if (!why.isEmpty()) {
        removeWithJournals(pending);
        return failed(why);
    }
    if (const Outcome checked = verify(pending); !checked.ok) {
        removeWithJournals(pending);
        return failed(checked.message);
    }
    if (!Backup::syncToDisk(pending) ||
        std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(target).constData()) != 0) {
        removeWithJournals(pending);
        return failed(QStringLiteral("无法写入文件：%1").arg(shown(target)));
    }
    Backup::syncToDisk(folder);
    out.copy = target;

    // Older copies go only now that a newer one is known to be good, and never while the
    // settings are in doubt (a mistyped count must not cost a shop its copies).
    if (settings.error.isEmpty()) {
        const QString newest = QFileInfo(target).fileName();
        for (const Copy& c : expired(copies(folder), now.date(), settings.daily, settings.monthly)) {
            if (QFileInfo(c.path).fileName() == newest)
                continue;
            if (QFile::remove(c.path))
                out.removed << c.path;
            else
                problems << Msg::RemoveFailed.arg(shown(c.path));
        }
    }
    out.problem = problems.join(u'\n');
    return out;
}

QDate failureShownOn(const QString& programDir)
{
    QFile f(markFile(programDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QDate::fromString(QString::fromUtf8(f.readAll()).trimmed(), Qt::ISODate);
}

void rememberFailureShown(const QString& programDir, QDate day)
{
    const QString path = markFile(programDir);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(day.toString(Qt::ISODate).toUtf8() + '\n');
    f.commit();
}

} // namespace AutoBackup
