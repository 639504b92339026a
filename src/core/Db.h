#pragma once

#include "core/Decimal4.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

// A failed statement. Domain operations catch it at their boundary and report it as a message.
class DbError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one connection of the process to the shop's database file.
class Db
{
public:
    static constexpr qint32 ApplicationId = 0x485A4A5A; // "HZJZ"

    // TooNew: made by a later version of the program. UpgradeFailed: an older file that could not
    // be brought up to this version (left as it was).
    enum class OpenResult { Ok, Missing, Foreign, TooNew, UpgradeFailed };

    Db();
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Opens an existing database of this program and upgrades an older one; never creates a file.
    OpenResult open(const QString& path);
    // Creates a new database file with the whole schema; refuses an existing path.
    bool create(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

    QSqlDatabase handle() const;
    void exec(const QString& sql); // a statement without parameters; throws DbError

    // Checks that the file at path is a database of this program (used by restore too).
    static bool isOurDatabase(const QString& path);

private:
    friend class WriteTransaction;
    void applyPragmas();
    QString m_name;
    QString m_path;
    int m_txDepth = 0;
    bool m_rollbackOnly = false;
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
