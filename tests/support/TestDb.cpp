/*
 * Provides a fresh, initialised database for each fixture. Without HUIZHAN_TEST_PG it is a file in
 * the fixture's temporary directory. With it, a maintenance connection to the server's postgres
 * database creates a uniquely named database, and the fixture's URL points at that. The
 * constructor applies the schema and opens a Db on the path; the destructor closes the Db before
 * dropping any server database.
 */
#include "TestDb.h"

#include "core/Operators.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {

// Combined with the process id in the name, so parallel test processes and several fixtures in one
// process never pick the same database name.
QAtomicInt s_serial;

// The connection to the server's maintenance database, where test databases are made and
// dropped.
QSqlDatabase maintenance(const QString& base)
{
    const QString name = QStringLiteral("testdb-maintenance");
    // One maintenance connection per process, reused by every create and drop.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QUrl url(base);
    QUrlQuery query(url);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    // A host query item overrides the URL's host, e.g. a socket directory given as ?host=, and the
    // port defaults to 5432 when neither the query nor the URL names one.
    db.setHostName(query.hasQueryItem("host") ? query.queryItemValue("host", QUrl::FullyDecoded) : url.host());
    db.setPort(query.hasQueryItem("port") ? query.queryItemValue("port").toInt() : url.port(5432));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    db.setDatabaseName(QStringLiteral("postgres"));
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    if (!db.open()) {
        // The test program ends here as skipped (ctest's SKIP_RETURN_CODE), saying why.
        std::fprintf(stdout, "SKIP: PostgreSQL server not reachable at %s (%s): server tests skipped\n",
                     qPrintable(base), qPrintable(db.lastError().text()));
        std::fflush(stdout);
        // _Exit ends the process without running destructors or atexit handlers, so stdout is
        // flushed first to keep the SKIP line.
        std::_Exit(TestDb::SkipExitCode);
    }
    return db;
}

} // namespace

QString TestDb::serverBase() { return qEnvironmentVariable("HUIZHAN_TEST_PG"); }

QString TestDb::newServerDatabase(QString* dbName)
{
    const QString base = serverBase();
    QSqlDatabase m = maintenance(base);
    const QString name = QStringLiteral("t_%1_%2").arg(::getpid()).arg(s_serial.fetchAndAddRelaxed(1));
    QSqlQuery q(m);
    // Clears a leftover database with the same name from an earlier process that had the same pid.
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
        throw std::runtime_error(q.lastError().text().toStdString());
    *dbName = name;
    QUrl url(base);
    url.setPath(u'/' + name);
    return url.toString();
}

void TestDb::dropServerDatabase(const QString& dbName)
{
    QSqlQuery q(maintenance(serverBase()));
    // FORCE ends any sessions still connected to the database, so a drop cannot fail because of
    // them.
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dbName));
}

// m_dir is constructed before the body runs, because it is declared first, so the file path can be
// built in it.
TestDb::TestDb() : m_db(std::make_unique<Db>())
{
    if (!serverBase().isEmpty())
        m_path = newServerDatabase(&m_serverName);
    else
        m_path = m_dir.filePath("ZRQData1.mdb");
    const Outcome r = Operators::initDatabase(m_path);
    if (!r.ok)
        throw std::runtime_error(r.message.toStdString());
    if (m_db->open(m_path) != Db::OpenResult::Ok)
        throw std::runtime_error("cannot open test database");
}

TestDb::~TestDb()
{
    // The fixture's own connection is closed before the database it points at is dropped.
    m_db.reset();
    if (!m_serverName.isEmpty())
        dropServerDatabase(m_serverName);
}
