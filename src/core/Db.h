#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

// A failed statement. Domain operations catch it at their boundary and report it as a message.
// The first line of what() is what the operator reads: the driver's text, or for a database
// that another copy of the program holds locked, the Chinese sentence of CommonMsg::DatabaseBusy.
class DbError : public std::runtime_error
{
public:
    enum Cause { Failed, Busy };
    explicit DbError(const std::string& what, Cause cause = Failed)
        : std::runtime_error(what), m_cause(cause)
    {
    }
    explicit DbError(const char* what) : DbError(std::string(what)) {}
    bool busy() const { return m_cause == Busy; }

private:
    Cause m_cause;
};

// The one connection of the process to the shop's database: the embedded file beside the
// program, or a PostgreSQL server named by a URL (postgresql://user:pw@host:port/name, with
// ?host=/socket/dir and ?passfile=FILE accepted). Which one runs is this class's business and
// the schema's: callers write portable SQL and use the helpers below where the two differ.
class Db
{
public:
    static constexpr qint32 ApplicationId = 0x485A4A5A; // "HZJZ"
    // How long a statement waits for another copy of the program to release the database.
    static constexpr int BusyTimeoutMs = 5000;

    // Missing: no file at the path. Foreign: not a database of this program (another file,
    // another program's SQLite file, or ours without its tables). FolderReadOnly / FileReadOnly:
    // ours, but the connection could not write it (SQLite writes its journal files beside it).
    // Busy: another copy held it locked for longer than the busy timeout. TooNew: made by a later
    // version of the program. UpgradeFailed: an older file that could not be brought up to this
    // version (left as it was).
    // ServerUnreachable: no connection to the server (down, wrong address, refused login, no such
    // database). ServerForeign: connected, but the database holds no shop of this program.
    enum class OpenResult {
        Ok, Missing, Foreign, FolderReadOnly, FileReadOnly, Busy, TooNew, UpgradeFailed,
        ServerUnreachable, ServerForeign
    };
    enum class Dialect { SQLite, PostgreSQL };
    // The message the program stops with when open() did not give Ok.
    static QString openRefusal(OpenResult result);

    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens an existing database of this program and upgrades an older one; never creates a file,
    // and writes nothing (not even the journal mode) to a file it refuses. `location` is a file
    // path or a server URL.
    OpenResult open(const QString& location);
    // Creates a new database file with the whole schema; refuses an existing path. On a server:
    // the tables in an existing, empty database; refuses one that holds any table.
    // fill, when given, runs inside the creating transaction (a copy's rows), so the new
    // database comes out whole or not at all.
    bool create(const QString& location, QString* error = nullptr,
                const std::function<void(Db&)>& fill = {});
    void close();
    bool isOpen() const;
    // The file path, or the server URL without its password.
    QString path() const { return m_path; }
    // The location as open() took it, password included: for the data layer's own second
    // connections to the same database (a backup's snapshot, a reopen). Never shown or logged.
    QString location() const { return m_location; }
    static bool isServerLocation(const QString& location);
    // For the data layer (schema, records, copy): which SQL the connection speaks.
    Dialect dialect() const { return m_dialect; }
    // The detail of the last refused open or create (the driver's words), for logs.
    QString lastDetail() const { return m_detail; }

    // This run's mark on the lines it stages (see DocumentLines): unique among the copies of the
    // program working on the database at once.
    QString owner() const { return m_owner; }
    // Whether a copy of the program that staged lines under `owner` may still be running.
    bool ownerAlive(const QString& owner) const;

    // Locking inside a WriteTransaction. The embedded file is locked whole by the transaction;
    // on the server these lock what they name until commit.
    // " FOR UPDATE" on the server, nothing on the file: appended to a SELECT of rows about to
    // be changed from what it read.
    QString forUpdate() const;
    // Locks the rows of `table` with the given ids, in id order (so two transactions never
    // wait on each other in a circle).
    void lockRows(const QString& table, QList<qint64> ids);
    // Serialises the transactions that take the same key (numbering of a kind, say).
    void lockKey(const QString& key);

    // The file's user_version, or the server's schema_info row.
    int userVersion() const;
    void setUserVersion(int version);

    // Whether the engine is SQLite (the substring index and the name index are its own).
    bool isSqlite() const;
    void exec(const QString& sql); // a statement without parameters; throws DbError

    // Checks that the file at path is a database of this program (used by restore too).
    static bool isOurDatabase(const QString& path);
    // Whether this process may create and change files in the folder of path, and change the
    // file itself (when it exists): what the connection needs to write.
    static OpenResult writeAccess(const QString& path);

    // The ORDER BY term that lists a text column of names as a Chinese reader looks them up
    // (pinyin order, NameOrder); the collation behind it is the engine's business.
    QString nameOrder(const QString& column) const;

private:
    // The connection itself: only the data layer's statements (Query, WriteTransaction) use it.
    QSqlDatabase handle() const;
    friend class WriteTransaction;
    friend class Query;
    bool connect(const QString& absolutePath);
    OpenResult openServer(const QString& url);
    bool connectServer(const QString& url);
    bool createServer(const QString& url, QString* error, const std::function<void(Db&)>& fill);
    void applyPragmas();
    bool hasEveryTable() const;
    void ensureNameIndex();
    void cleanStaleStaging();
    void begin(); // BEGIN IMMEDIATE, waiting for a busy database
    QString m_name;
    QString m_path;
    QString m_location;
    QString m_detail;
    QString m_owner;
    Dialect m_dialect = Dialect::SQLite;
    int m_txDepth = 0;
    bool m_rollbackOnly = false;
    QElapsedTimer m_busySince; // the busy wait's clock (SQLite calls back with it)
};

// BEGIN IMMEDIATE … ROLLBACK unless commit() was called. Nested scopes join the outer one; an
// inner scope left without commit dooms the whole transaction.
class WriteTransaction
{
public:
    explicit WriteTransaction(Db& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Db& m_db;
    bool m_done = false;
};

// A prepared statement with bound parameters only; fields are read by name.
class Query
{
public:
    Query(const Db& db, const QString& sql);

    Query& bind(const QString& placeholder, const QVariant& value);
    Query& bind(const QString& placeholder, Decimal4 value);
    Query& bind(const QString& placeholder, QDate value);
    Query& bind(const QString& placeholder, const QString& value);
    Query& bind(const QString& placeholder, const char* value);
    Query& add(const QVariant& value); // positional '?'
    Query& add(Decimal4 value);

    Query& exec(); // throws DbError
    bool next();

    QString text(const QString& field) const;
    Decimal4 number(const QString& field) const;
    QDate date(const QString& field) const;
    qint64 integer(const QString& field) const;
    QVariant value(const QString& field) const;
    QVariant value(int column) const;

    // The new row's counter (or, for a table without one, its row id).
    qint64 lastInsertId() const;
    int rowsAffected() const;
    QSqlQuery& raw() { return m_q; }

    // Escapes % _ and \ for a LIKE '%…%' ESCAPE '\' pattern of a typed text.
    static QString likePattern(const QString& typed);

private:
    QSqlQuery m_q;
    QString m_sql;
    bool m_returning = false; // the server hands back new ids through RETURNING
    qint64 m_lastId = 0;
};

// First column of the first row, or an invalid QVariant.
QVariant scalar(const Db& db, const QString& sql, const QVariantList& args = {});
