#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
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

// The one connection of the process to the shop's database file.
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
    enum class OpenResult { Ok, Missing, Foreign, FolderReadOnly, FileReadOnly, Busy, TooNew, UpgradeFailed };
    // The message the program stops with when open() did not give Ok.
    static QString openRefusal(OpenResult result);

    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens an existing database of this program and upgrades an older one; never creates a file,
    // and writes nothing (not even the journal mode) to a file it refuses.
    OpenResult open(const QString& path);
    // Creates a new database file with the whole schema; refuses an existing path.
    bool create(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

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
    void applyPragmas();
    bool hasEveryTable() const;
    void ensureNameIndex();
    void begin(); // BEGIN IMMEDIATE, waiting for a busy database
    QString m_name;
    QString m_path;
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

    qint64 lastInsertId() const;
    int rowsAffected() const;
    QSqlQuery& raw() { return m_q; }

    // Escapes % _ and \ for a LIKE '%…%' ESCAPE '\' pattern of a typed text.
    static QString likePattern(const QString& typed);

private:
    QSqlQuery m_q;
    QString m_sql;
};

// First column of the first row, or an invalid QVariant.
QVariant scalar(const Db& db, const QString& sql, const QVariantList& args = {});
