#include "core/Db.h"
#include "core/TextSearch.h"

#include "core/Messages.h"
#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QSet>
#include <QSqlDriver>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>
#include <unistd.h>

namespace {

QAtomicInt s_counter;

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

// SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock we need.
bool isBusy(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code == u"5" || code == u"6";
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
}

bool Db::isOurDatabase(const QString& path)
{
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
    case OpenResult::Ok:
    case OpenResult::Missing:
    case OpenResult::Foreign:
        break;
    }
    return CommonMsg::DatabaseMissing;
}

bool Db::connect(const QString& absolutePath)
{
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
    return true;
}

bool Db::hasEveryTable() const
{
    Query q(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    q.exec();
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString());
    for (const Schema::Table& t : Schema::tables())
        if (!present.contains(t.name))
            return false;
    return true;
}

Db::OpenResult Db::open(const QString& path)
{
    close();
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
    return column + QStringLiteral(" COLLATE ") + QLatin1String(NameCollation);
}

bool Db::create(const QString& path, QString* error)
{
    auto failWith = [error](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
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
        for (const QString& stmt : Schema::ddl())
            exec(stmt);
        ensureNameIndex();
        TextSearch::ensureIndexes(*this);
        exec(QStringLiteral("PRAGMA application_id=%1").arg(ApplicationId));
        exec(QStringLiteral("PRAGMA user_version=%1").arg(Schema::version()));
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

Query::Query(const Db& db, const QString& sql) : m_q(db.handle()), m_sql(sql)
{
    m_q.setForwardOnly(true);
    if (!m_q.prepare(sql))
        fail(m_q, sql);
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
qint64 Query::lastInsertId() const { return m_q.lastInsertId().toLongLong(); }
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
