#include "core/Db.h"
#include "core/TextSearch.h"

#include "core/Messages.h"
#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QSet>
#include <QSqlDriver>
#include <QHostInfo>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <sqlite3.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QAtomicInt s_counter;

// The files this process holds open through a connection, by connection name, as device and
// inode. POSIX locks belong to the process, not to a descriptor: closing any other descriptor
// of such a file drops every lock its connections hold, and another copy of the program may then
// checkpoint and remove the write-ahead log under them (their next reads are stale, their writes
// lost). So nothing here opens a file a connection of this process holds.
using FileKey = QPair<quint64, quint64>;
QMutex s_heldMutex;
QHash<QString, FileKey> s_held;

std::optional<FileKey> fileKey(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileKey(quint64(st.st_dev), quint64(st.st_ino));
}

bool heldByThisProcess(const QString& path)
{
    const std::optional<FileKey> key = fileKey(path);
    if (!key)
        return false;
    QMutexLocker lock(&s_heldMutex);
    for (const FileKey& k : std::as_const(s_held))
        if (k == *key)
            return true;
    return false;
}

// A null QString would bind as SQL NULL; text fields are NOT NULL and hold '' instead.
QVariant notNull(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

// The collation that puts names in NameOrder; ORDER BY terms name it through Db::nameOrder.
constexpr char NameCollation[] = "hanzi";

int compareNames(void*, int n1, const void* s1, int n2, const void* s2)
{
    return NameOrder::compareUtf8(static_cast<const char*>(s1), n1, static_cast<const char*>(s2), n2);
}

// SQLite's own busy wait sleeps ever longer, up to 100 ms a time: among many copies waiting
// for one lock, the ones that have waited longest then sleep through the moments it is free,
// and newcomers take it. Short pauses keep the wait close to first come, first served.
int waitWhileBusy(void* since, int count)
{
    auto* timer = static_cast<QElapsedTimer*>(since);
    if (count == 0)
        timer->start();
    if (timer->elapsed() >= Db::BusyTimeoutMs)
        return 0;
    QThread::usleep(count < 4 ? 500 : 2000);
    return 1;
}

sqlite3* nativeHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// Every connection of ours knows the name collation and its busy wait before its first
// statement.
bool prepareConnection(const QSqlDatabase& db, QElapsedTimer* busySince)
{
    sqlite3* handle = nativeHandle(db);
    return handle &&
           sqlite3_create_collation_v2(handle, NameCollation, SQLITE_UTF8, nullptr, compareNames,
                                       nullptr) == SQLITE_OK &&
           sqlite3_busy_handler(handle, waitWhileBusy, busySince) == SQLITE_OK;
}

// SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock we need; on the server a
// lock wait past lock_timeout, a deadlock or a serialisation failure.
bool isBusy(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code == u"5" || code == u"6" || code == u"55P03" || code == u"40P01" || code == u"40001";
}

// The pinyin order of names on the server: ICU's Chinese collation (pinyin by default).
constexpr char ServerNameCollation[] = "\"zh-x-icu\"";

// The pieces of postgresql://user:password@host:port/name?host=/dir&passfile=FILE.
struct ServerAddress
{
    QString host, name, user, password, passfile;
    int port = 5432;
};

ServerAddress parseServer(const QString& location)
{
    const QUrl url(location);
    const QUrlQuery query(url);
    ServerAddress a;
    a.host = url.host();
    if (query.hasQueryItem("host"))
        a.host = query.queryItemValue("host", QUrl::FullyDecoded);
    a.port = url.port(5432);
    if (query.hasQueryItem("port"))
        a.port = query.queryItemValue("port").toInt();
    a.name = url.path().mid(1);
    if (query.hasQueryItem("dbname"))
        a.name = query.queryItemValue("dbname", QUrl::FullyDecoded);
    a.user = url.userName(QUrl::FullyDecoded);
    a.password = url.password(QUrl::FullyDecoded);
    if (query.hasQueryItem("passfile"))
        a.passfile = query.queryItemValue("passfile", QUrl::FullyDecoded);
    return a;
}

// libpq takes a value in single quotes with \ and ' escaped.
QString pqValue(const QString& v)
{
    QString s = v;
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + s + u'\'';
}

[[noreturn]] void fail(const QSqlQuery& q, const QString& sql)
{
    const QSqlError e = q.lastError();
    if (isBusy(e))
        throw DbError(QStringLiteral("%1\n%2\n%3").arg(CommonMsg::DatabaseBusy, e.text(), sql).toStdString(),
                      DbError::Busy);
    throw DbError(QStringLiteral("%1\n%2").arg(e.text(), sql).toStdString());
}

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

} // namespace

Db::Db() : m_name(QStringLiteral("huizhan-%1").arg(s_counter.fetchAndAddRelaxed(1))) {}

Db::~Db()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(m_name, false); }

bool Db::isOpen() const { return handle().isOpen(); }

bool Db::isSqlite() const { return handle().driverName() == QLatin1String("QSQLITE"); }

void Db::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QMutexLocker lock(&s_heldMutex);
    s_held.remove(m_name);
}

bool Db::isOurDatabase(const QString& path)
{
    // A file a connection of this process holds was checked when it was opened; reading its
    // header through a descriptor of our own would drop the connection's locks on close.
    if (heldByThisProcess(path))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(100);
    if (head.size() < 100 || !head.startsWith("SQLite format 3"))
        return false;
    // The application id sits big-endian at offset 68 of the header.
    const auto b = reinterpret_cast<const unsigned char*>(head.constData()) + 68;
    const quint32 id = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    return id == quint32(ApplicationId);
}

Db::OpenResult Db::writeAccess(const QString& path)
{
    const QFileInfo fi(path);
    // SQLite keeps its write-ahead log and shared-memory index beside the file.
    if (!writable(fi.absolutePath()))
        return OpenResult::FolderReadOnly;
    if (fi.exists() && !writable(fi.absoluteFilePath()))
        return OpenResult::FileReadOnly;
    return OpenResult::Ok;
}

QString Db::openRefusal(OpenResult result)
{
    switch (result) {
    case OpenResult::FolderReadOnly:
        return CommonMsg::DatabaseFolderReadOnly;
    case OpenResult::FileReadOnly:
        return CommonMsg::DatabaseFileReadOnly;
    case OpenResult::Busy:
        return CommonMsg::DatabaseBusy;
    case OpenResult::TooNew:
        return CommonMsg::DatabaseTooNew;
    case OpenResult::UpgradeFailed:
        return CommonMsg::DatabaseUpgradeFailed;
    case OpenResult::ServerUnreachable:
        return CommonMsg::ServerUnreachable;
    case OpenResult::ServerForeign:
        return CommonMsg::ServerForeign;
    case OpenResult::Ok:
    case OpenResult::Missing:
    case OpenResult::Foreign:
        break;
    }
    return CommonMsg::DatabaseMissing;
}

bool Db::connect(const QString& absolutePath)
{
    if (QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).driverName() != u"QSQLITE")
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase("QSQLITE", m_name);
    db.setDatabaseName(absolutePath);
    if (!db.open())
        return false;
    if (!prepareConnection(db, &m_busySince)) {
        db.close();
        return false;
    }
    m_path = absolutePath;
    m_location = absolutePath;
    if (const std::optional<FileKey> key = fileKey(absolutePath)) {
        QMutexLocker lock(&s_heldMutex);
        s_held.insert(m_name, *key);
    }
    m_dialect = Dialect::SQLite;
    m_owner = QStringLiteral("%1:%2:%3")
                  .arg(QHostInfo::localHostName())
                  .arg(::getpid())
                  .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    return true;
}

bool Db::isServerLocation(const QString& location)
{
    return location.startsWith(u"postgresql://") || location.startsWith(u"postgres://");
}

bool Db::connectServer(const QString& location)
{
    const ServerAddress a = parseServer(location);
    if (QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).driverName() != u"QPSQL")
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase("QPSQL", m_name);
    if (!db.isValid()) {
        m_detail = QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not installed");
        return false;
    }
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(a.name);
    db.setUserName(a.user);
    db.setPassword(a.password);
    QStringList options{QStringLiteral("connect_timeout=5")};
    if (!a.passfile.isEmpty())
        options << QStringLiteral("passfile=") + pqValue(a.passfile);
    db.setConnectOptions(options.join(u';'));
    // Sums of stored numbers come back as numeric: read them as exact 64-bit integers.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionInt64);
    if (!db.open()) {
        m_detail = db.lastError().text();
        return false;
    }
    m_dialect = Dialect::PostgreSQL;
    QUrl shown(location);
    shown.setPassword(QString());
    m_path = shown.toString();
    m_location = location;
    try {
        // A lock another till holds is waited for as long as a busy file would be.
        exec(QStringLiteral("SET lock_timeout = %1").arg(BusyTimeoutMs));
        exec(QStringLiteral("SET client_min_messages = warning"));
        Query q(*this, QStringLiteral("SELECT pg_backend_pid(), CAST(backend_start AS TEXT) FROM pg_stat_activity "
                                      "WHERE pid = pg_backend_pid()"));
        q.exec();
        if (!q.next())
            throw DbError("no session row");
        m_owner = QStringLiteral("pg:%1:%2").arg(q.value(0).toString(), q.value(1).toString());
    } catch (const DbError& e) {
        m_detail = QString::fromUtf8(e.what());
        db.close();
        return false;
    }
    return true;
}

bool Db::ownerAlive(const QString& owner) const
{
    const QStringList parts = owner.split(u':');
    if (owner.startsWith(u"pg:")) {
        if (m_dialect != Dialect::PostgreSQL || parts.size() < 3)
            return true;
        return scalar(*this,
                      QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND CAST(backend_start AS TEXT) = ?"),
                      {parts.at(1).toLongLong(), owner.section(u':', 2)})
            .isValid();
    }
    if (parts.size() != 3)
        return true; // not a mark of ours: leave it
    if (parts.at(0) != QHostInfo::localHostName())
        return true; // another machine's copy: no way to tell
    const pid_t pid = pid_t(parts.at(1).toLongLong());
    if (pid == ::getpid())
        return true;
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

QString Db::forUpdate() const
{
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

void Db::lockRows(const QString& table, QList<qint64> ids)
{
    if (m_dialect != Dialect::PostgreSQL || ids.isEmpty())
        return;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList list;
    for (qint64 id : ids)
        list << QString::number(id);
    exec(QStringLiteral("SELECT id FROM %1 WHERE id IN (%2) ORDER BY id FOR UPDATE").arg(table, list.join(u',')));
}

void Db::lockKey(const QString& key)
{
    if (m_dialect != Dialect::PostgreSQL)
        return;
    Query q(*this, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"));
    q.add(key).exec();
}

int Db::userVersion() const
{
    if (m_dialect == Dialect::PostgreSQL)
        return scalar(*this, QStringLiteral("SELECT user_version FROM schema_info")).toInt();
    return int(scalar(*this, QStringLiteral("PRAGMA user_version")).toLongLong());
}

void Db::setUserVersion(int version)
{
    if (m_dialect == Dialect::PostgreSQL)
        exec(QStringLiteral("UPDATE schema_info SET user_version = %1").arg(version));
    else
        exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

bool Db::hasEveryTable() const
{
    Query q(*this, m_dialect == Dialect::PostgreSQL
                       ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                        "WHERE table_schema = current_schema()")
                       : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    q.exec();
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString());
    for (const Schema::Table& t : Schema::tables())
        if (!present.contains(t.name))
            return false;
    return true;
}

Db::OpenResult Db::openServer(const QString& url)
{
    if (!connectServer(url))
        return OpenResult::ServerUnreachable;
    try {
        const QVariant has = scalar(*this, QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                                                          "table_schema = current_schema() AND table_name = 'schema_info'"));
        if (!has.isValid()
            || scalar(*this, QStringLiteral("SELECT application_id FROM schema_info")).toLongLong() != ApplicationId
            || !hasEveryTable()) {
            close();
            return OpenResult::ServerForeign;
        }
        if (const OpenResult r = Schema::upgrade(*this); r != OpenResult::Ok) {
            close();
            return r;
        }
    } catch (const DbError& e) {
        m_detail = QString::fromUtf8(e.what());
        close();
        return e.busy() ? OpenResult::Busy : OpenResult::ServerForeign;
    }
    return OpenResult::Ok;
}

Db::OpenResult Db::open(const QString& path)
{
    close();
    m_detail.clear();
    if (isServerLocation(path))
        return openServer(path);
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return OpenResult::Missing;
    if (!isOurDatabase(path))
        return OpenResult::Foreign;
    if (const OpenResult access = writeAccess(path); access != OpenResult::Ok)
        return access;
    if (!connect(fi.absoluteFilePath()))
        return OpenResult::Foreign;
    // Only reads until the file has proved to be ours with every table: a refused file is left
    // exactly as it was.
    try {
        const QVariant id = scalar(*this, QStringLiteral("PRAGMA application_id"));
        if (id.toLongLong() != ApplicationId || !hasEveryTable()) {
            close();
            return OpenResult::Foreign;
        }
        if (const OpenResult r = Schema::upgrade(*this); r != OpenResult::Ok) {
            close();
            return r;
        }
        applyPragmas();
        ensureNameIndex();
        TextSearch::ensureIndexes(*this);
    } catch (const DbError& e) {
        close();
        // A file that another copy holds locked past the timeout is ours all the same.
        return e.busy() ? OpenResult::Busy : OpenResult::Foreign;
    }
    return OpenResult::Ok;
}

void Db::applyPragmas()
{
    // Setting the mode again would be a write; a file already in WAL mode keeps it.
    if (scalar(*this, QStringLiteral("PRAGMA journal_mode")).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void Db::ensureNameIndex()
{
    // An index in name order is only as good as the order's rules when it was built: its name
    // carries their version, and a file opened under other rules gets it rebuilt.
    const QString name = QStringLiteral("sp_ppgg_%1_%2").arg(QLatin1String(NameCollation), NameOrder::version());
    const QString like = QStringLiteral("sp_ppgg_%1_%").arg(QLatin1String(NameCollation));
    if (scalar(*this, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).toInt() == 1)
        return;
    WriteTransaction tx(*this);
    QStringList stale;
    Query q(*this, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE ? AND name <> ?");
    q.add(like).add(name).exec();
    while (q.next())
        stale << q.value(0).toString();
    for (const QString& index : stale)
        exec(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index));
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON sp (ppgg COLLATE %2)").arg(name, QLatin1String(NameCollation)));
    tx.commit();
}

QString Db::nameOrder(const QString& column) const
{
    if (m_dialect == Dialect::PostgreSQL)
        return column + QStringLiteral(" COLLATE ") + QLatin1String(ServerNameCollation);
    return column + QStringLiteral(" COLLATE ") + QLatin1String(NameCollation);
}

bool Db::createServer(const QString& url, QString* error, const std::function<void(Db&)>& fill)
{
    auto failWith = [error](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (!connectServer(url))
        return failWith(CommonMsg::ServerUnreachable + u'\n' + m_detail);
    try {
        if (scalar(*this, QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                         "table_schema = current_schema()"))
                .toLongLong()
            > 0) {
            close();
            return failWith(CommonMsg::ServerNotEmpty);
        }
        WriteTransaction tx(*this);
        for (const QString& stmt : Schema::ddl(Dialect::PostgreSQL))
            exec(stmt);
        exec(QStringLiteral("CREATE TABLE schema_info (application_id BIGINT NOT NULL, user_version INTEGER NOT NULL)"));
        exec(QStringLiteral("INSERT INTO schema_info VALUES (%1, %2)").arg(ApplicationId).arg(Schema::version()));
        if (fill)
            fill(*this);
        tx.commit();
    } catch (const DbError& e) {
        close();
        return failWith(QString::fromStdString(e.what()));
    }
    return true;
}

bool Db::create(const QString& path, QString* error, const std::function<void(Db&)>& fill)
{
    auto failWith = [error](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    m_detail.clear();
    if (isServerLocation(path)) {
        close();
        return createServer(path, error, fill);
    }
    QFileInfo fi(path);
    if (fi.exists())
        return failWith(QStringLiteral("文件已存在：%1").arg(path));
    close();
    if (const OpenResult access = writeAccess(path); access != OpenResult::Ok)
        return failWith(openRefusal(access));
    if (!connect(fi.absoluteFilePath()))
        return failWith(handle().lastError().text());
    try {
        applyPragmas();
        WriteTransaction tx(*this);
        for (const QString& stmt : Schema::ddl(Dialect::SQLite))
            exec(stmt);
        ensureNameIndex();
        TextSearch::ensureIndexes(*this);
        exec(QStringLiteral("PRAGMA application_id=%1").arg(ApplicationId));
        exec(QStringLiteral("PRAGMA user_version=%1").arg(Schema::version()));
        if (fill)
            fill(*this);
        tx.commit();
    } catch (const DbError& e) {
        close();
        QFile::remove(fi.absoluteFilePath());
        QFile::remove(fi.absoluteFilePath() + "-wal");
        QFile::remove(fi.absoluteFilePath() + "-shm");
        return failWith(QString::fromStdString(e.what()));
    }
    return true;
}

void Db::exec(const QString& sql)
{
    QSqlQuery q(handle());
    if (!q.exec(sql))
        fail(q, sql);
}

void Db::begin()
{
    if (m_dialect == Dialect::PostgreSQL) {
        exec(QStringLiteral("BEGIN"));
        return;
    }
    // The busy handler waits for the write lock up to the timeout; where SQLite answers "busy"
    // without calling it (it does so when it judges waiting useless), begin again until the
    // same timeout is spent, so every busy refusal comes after the full wait.
    const QString sql = QStringLiteral("BEGIN IMMEDIATE");
    QElapsedTimer waited;
    waited.start();
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        QSqlQuery q(handle());
        if (q.exec(sql))
            return;
        if (!isBusy(q.lastError()) || waited.elapsed() + pause > BusyTimeoutMs)
            fail(q, sql);
        QThread::msleep(pause);
    }
}

WriteTransaction::WriteTransaction(Db& db) : m_db(db)
{
    if (m_db.m_txDepth == 0) {
        m_db.begin();
        m_db.m_rollbackOnly = false;
    }
    ++m_db.m_txDepth;
}

WriteTransaction::~WriteTransaction()
{
    if (m_done)
        return;
    --m_db.m_txDepth;
    if (m_db.m_txDepth == 0) {
        QSqlQuery q(m_db.handle());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.m_rollbackOnly = true;
    }
}

void WriteTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    --m_db.m_txDepth;
    if (m_db.m_txDepth > 0)
        return;
    if (m_db.m_rollbackOnly) {
        QSqlQuery q(m_db.handle());
        q.exec(QStringLiteral("ROLLBACK"));
        throw DbError("transaction rolled back by an inner step");
    }
    m_db.exec(QStringLiteral("COMMIT"));
}

namespace {

// The server's spelling of a statement written for both: LIKE matches ASCII letters of either
// case on the file, ILIKE does on the server; an INSERT hands back the new counter.
QString serverSql(const QString& sql, bool* returning)
{
    static const QRegularExpression like(QStringLiteral("\\bLIKE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(like, QStringLiteral("ILIKE"));
    *returning = false;
    const QRegularExpressionMatch m = insert.match(out);
    if (m.hasMatch() && !out.contains(QStringLiteral("RETURNING"), Qt::CaseInsensitive)) {
        if (const Schema::Table* t = Schema::table(m.captured(1).toLower())) {
            // A table without a counter has a row id on the server too (see Schema::ddl).
            out += t->hasId() ? QStringLiteral(" RETURNING id") : QStringLiteral(" RETURNING rowid");
            *returning = true;
        }
    }
    return out;
}

} // namespace

Query::Query(const Db& db, const QString& sql) : m_q(db.handle()), m_sql(sql)
{
    // On the server a forward-only query streams in libpq's single-row mode, whose rows are lost
    // as soon as another statement runs on the connection (a list still being read while the
    // operator saves); there the whole result is fetched at once instead.
    m_q.setForwardOnly(db.dialect() != Db::Dialect::PostgreSQL);
    if (db.dialect() == Db::Dialect::PostgreSQL)
        m_sql = serverSql(sql, &m_returning);
    if (!m_q.prepare(m_sql))
        fail(m_q, m_sql);
}

Query& Query::bind(const QString& placeholder, const QVariant& value)
{
    m_q.bindValue(placeholder, notNull(value));
    return *this;
}
Query& Query::bind(const QString& placeholder, Decimal4 value)
{
    return bind(placeholder, QVariant(value.raw()));
}
Query& Query::bind(const QString& placeholder, QDate value)
{
    return bind(placeholder, QVariant(value.toString(Qt::ISODate)));
}
Query& Query::bind(const QString& placeholder, const QString& value)
{
    return bind(placeholder, QVariant(value));
}
Query& Query::bind(const QString& placeholder, const char* value)
{
    return bind(placeholder, QVariant(QString::fromUtf8(value)));
}
Query& Query::add(const QVariant& value)
{
    m_q.addBindValue(notNull(value));
    return *this;
}
Query& Query::add(Decimal4 value) { return add(QVariant(value.raw())); }

Query& Query::exec()
{
    if (!m_q.exec())
        fail(m_q, m_sql);
    if (m_returning) {
        while (m_q.next())
            m_lastId = m_q.value(0).toLongLong();
    }
    return *this;
}

bool Query::next() { return m_q.next(); }

QVariant Query::value(const QString& field) const
{
    const int i = m_q.record().indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("no field %1 in\n%2").arg(field, m_sql).toStdString());
    return m_q.value(i);
}
QVariant Query::value(int column) const { return m_q.value(column); }

QString Query::text(const QString& field) const { return value(field).toString(); }
Decimal4 Query::number(const QString& field) const
{
    return Decimal4::fromRaw(value(field).toLongLong());
}
QDate Query::date(const QString& field) const
{
    return QDate::fromString(value(field).toString(), Qt::ISODate);
}
qint64 Query::integer(const QString& field) const { return value(field).toLongLong(); }
qint64 Query::lastInsertId() const { return m_returning ? m_lastId : m_q.lastInsertId().toLongLong(); }
int Query::rowsAffected() const { return m_q.numRowsAffected(); }

QString Query::likePattern(const QString& typed)
{
    QString s = typed;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return u'%' + s + u'%';
}

QVariant scalar(const Db& db, const QString& sql, const QVariantList& args)
{
    Query q(db, sql);
    for (const QVariant& a : args)
        q.add(a);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}
