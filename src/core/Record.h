#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The values of one row of one table, by field name, each of the kind the schema gives the
// field: a text, a number or a date. Texts are trimmed as they are set, unless the schema says
// the field keeps its spaces. A field the table does not have, its counter, or a value of another
// kind throws DbError: a record never holds what its table cannot store.
class Record
{
public:
    explicit Record(const QString& table); // throws DbError for a table the schema lacks

    const QString& table() const { return m_table; }

    Record& set(const QString& field, const QString& text);
    Record& set(const QString& field, const char* text) { return set(field, QString::fromUtf8(text)); }
    Record& set(const QString& field, Decimal4 number);
    Record& set(const QString& field, QDate date);
    void remove(const QString& field) { m_values.remove(field); }

    bool contains(const QString& field) const { return m_values.contains(field); }
    bool isEmpty() const { return m_values.isEmpty(); }
    // The fields given, in the table's order.
    QStringList fields() const;
    // A field not given reads as empty, zero or a null date.
    QString text(const QString& field) const;
    Decimal4 number(const QString& field) const;
    QDate date(const QString& field) const;
    // A record of the same table with just `fields`, one not given here at its empty value (the
    // value an insert leaves it at).
    Record pick(const QStringList& fields) const;

private:
    friend std::optional<Record> readRecord(const Db& db, const QString& table, qint64 id);
    struct Value
    {
        QString text;
        Decimal4 number;
        QDate date;
    };
    Value& slot(const QString& field, int kind);
    QString m_table;
    QMap<QString, Value> m_values;
};

// Row `id` of a table with a counter, every field but the counter as stored (texts untrimmed);
// nullopt when there is no such row.
std::optional<Record> readRecord(const Db& db, const QString& table, qint64 id);
// Inserts the record: its fields bound, every other field at its default. Returns the new id
// (a table without a counter: its row id). Throws DbError.
qint64 insertRecord(Db& db, const Record& record);
// Sets the record's fields, and only those, on row `id`. False when there is no such row.
// Throws DbError.
bool updateRecord(Db& db, qint64 id, const Record& record);
// Whether a row holds every value of `match` (a table's unique key, say). An empty match
// matches any row. Throws DbError.
bool hasRecord(const Db& db, const Record& match);
