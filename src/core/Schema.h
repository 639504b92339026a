#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one description of the shop's tables: DDL, grid titles, import maps and export headings
// all come from here.
namespace Schema {

enum class Kind { Text, Number, Date, Counter };

struct Field
{
    QString name;
    Kind kind;
    QString caption;
};

struct Table
{
    QString name;
    QList<Field> fields;
    QString caption; // what the table holds, for messages and tools

    const Field* field(const QString& name) const;
    bool hasId() const { return !fields.isEmpty() && fields.first().kind == Kind::Counter; }
    QStringList fieldNames() const;
};

const QList<Table>& tables();
const Table* table(const QString& name); // nullptr when unknown
// The caption of a field, or the field name when it has none.
QString caption(const QString& table, const QString& field);
Kind kind(const QString& table, const QString& field);
QStringList ddl();

} // namespace Schema
