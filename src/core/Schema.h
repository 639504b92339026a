#pragma once

#include "core/Db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The one description of the shop's tables: each table's fields with their kinds and captions
// (and a record dialog's labels and order where they differ), and the indexes the program looks
// it up by. Records (core/Record.h) are written from it and lists (core/RowSet.h) title their
// columns from its captions. A new file's DDL and its version come from here, and so do the steps
// that bring an older file up to that version.
namespace Schema {

enum class Kind { Text, Number, Date, Counter };

struct Field
{
    QString name;
    Kind kind;
    QString caption;
    QString label = {};      // a record dialog's label, where it differs from the caption
    bool keepSpaces = false; // a text stored exactly as typed (a password), never trimmed
};

// An index named <table>_<suffix>.
struct Index
{
    QString suffix;
    QStringList fields;
    bool unique = false;
};

struct Table
{
    QString name;
    QList<Field> fields;
    QString caption; // what the table holds, for messages and tools
    QList<Index> indexes = {};
    // The fields a record dialog edits, in its order, where that differs from every field but
    // the counter in the table's order.
    QStringList form = {};

    const Field* field(const QString& name) const;
    bool hasId() const { return !fields.isEmpty() && fields.first().kind == Kind::Counter; }
    QStringList fieldNames() const;
    QStringList formFields() const;
};

const QList<Table>& tables();
const Table* table(const QString& name); // nullptr when unknown
// The caption of a field, or the field name when it has none.
QString caption(const QString& table, const QString& field);
Kind kind(const QString& table, const QString& field);
// The label of a field in a record dialog: its own label, else its caption, else its name.
QString label(const QString& table, const QString& field);
// Every table, then every index, of a new database at version(), in the given SQL.
QStringList ddl(Db::Dialect dialect = Db::Dialect::SQLite);

// Lifts a file from version `to - 1` to `to`. It runs inside the upgrade's write transaction and
// throws DbError to refuse; then the file stays as it was.
struct UpgradeStep
{
    int to;
    std::function<void(Db&)> run;
};
// The steps this program knows, in order (2, 3, …); a file made by init has version() already.
const QList<UpgradeStep>& upgradeSteps();
// The version this program writes: the last step's, or 1.
int version();
// Brings a freshly opened file of ours up to version(), every step in one write transaction.
// Refuses a file newer than this program (TooNew) and one without a version (Foreign); a failed
// step leaves the file untouched (UpgradeFailed).
Db::OpenResult upgrade(Db& db);

} // namespace Schema
