#include "core/Db.h"

#include "core/Schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace {

QAtomicInt s_counter;

// A null QString would bind as SQL NULL; text fields are NOT NULL and hold '' instead.
QVariant notNull(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));
    return v;
}

[[noreturn]] void fail(const QSqlQuery& q, const QString& sql)
{
    throw DbError(QStringLiteral("%1\n%2").arg(q.lastError().text(), sql).toStdString());
}

} // namespace

Db::Db() : m_name(QStringLiteral("huizhan-%1").arg(s_counter.fetchAndAddRelaxed(1))) {}

Db::~Db()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(m_name, false); }

bool Db::isOpen() const { return handle().isOpen(); }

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

Db::OpenResult Db::open(const QString& path)
{
    close();
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return OpenResult::Missing;
    if (!isOurDatabase(path))
        return OpenResult::Foreign;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase("QSQLITE", m_name);
    db.setDatabaseName(fi.absoluteFilePath());
    if (!db.open())
        return OpenResult::Foreign;
    m_path = fi.absoluteFilePath();
    try {
        applyPragmas();
        const QVariant id = scalar(*this, QStringLiteral("PRAGMA application_id"));
        if (id.toLongLong() != ApplicationId) {
            close();
            return OpenResult::Foreign;
        }
        if (const OpenResult r = Schema::upgrade(*this); r != OpenResult::Ok) {
            close();
            return r;
        }
    } catch (const DbError&) {
        close();
        return OpenResult::Foreign;
    }
    return OpenResult::Ok;
}

void Db::applyPragmas()
{
    exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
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
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase("QSQLITE", m_name);
    db.setDatabaseName(fi.absoluteFilePath());
    if (!db.open())
        return failWith(db.lastError().text());
    m_path = fi.absoluteFilePath();
    try {
        applyPragmas();
        WriteTransaction tx(*this);
        for (const QString& stmt : Schema::ddl())
            exec(stmt);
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

WriteTransaction::WriteTransaction(Db& db) : m_db(db)
{
    if (m_db.m_txDepth == 0) {
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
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
