/*
 * Checks row values against the schema and turns them into SQL. Record's setters go through
 * slot(), which refuses unknown fields, the counter and values of the wrong kind. fields() lists
 * the given fields in the table's order, and assignments() and addValues() both walk that same
 * list, so each '?' in a built statement lines up with the value bound to it. readRecord() fills a
 * Record directly, bypassing the setters, while insertRecord(), updateRecord() and hasRecord()
 * bind only the fields the record holds.
 */
#include "core/Record.h"

#include "core/BoxText.h"

#include "core/Schema.h"

namespace {

// Throws rather than returning null, so every caller below can use the table without a check.
const Schema::Table& tableOf(const QString& name)
{
    const Schema::Table* t = Schema::table(name);
    if (!t)
        throw DbError(QStringLiteral("no table %1").arg(name).toStdString());
    return *t;
}

// "a = ?, b = ?" / "a = ? AND b = ?" with the record's values added in the same order.
QString assignments(const Record& r, const QString& separator)
{
    QStringList parts;
    for (const QString& f : r.fields())
        parts << f + " = ?";
    return parts.join(separator);
}

void addValues(Query& q, const Record& r)
{
    for (const QString& f : r.fields()) {
        switch (Schema::kind(r.table(), f)) {
        case Schema::Kind::Number:
            q.add(r.number(f));
            break;
        // An invalid date binds as an empty string, not as a date text.
        case Schema::Kind::Date:
            q.add(r.date(f).isValid() ? r.date(f).toString(Qt::ISODate) : QString());
            break;
        default:
            q.add(r.text(f));
            break;
        }
    }
}

} // namespace

// Stores the name from the schema's table entry; that is the name placed in every statement below.
Record::Record(const QString& table) : m_table(tableOf(table).name) {}

Record::Value& Record::slot(const QString& field, int kind)
{
    const Schema::Field* f = tableOf(m_table).field(field);
    // The counter is refused just like an unknown field, so no record can write it.
    if (!f || f->kind == Schema::Kind::Counter)
        throw DbError(QStringLiteral("no field %1 in %2").arg(field, m_table).toStdString());
    if (int(f->kind) != kind)
        throw DbError(QStringLiteral("field %1 of %2 holds another kind of value")
                          .arg(field, m_table)
                          .toStdString());
    // operator[] adds an empty Value the first time a field is set, which is what makes contains()
    // and fields() report it.
    return m_values[field];
}

Record& Record::set(const QString& field, const QString& text)
{
    Value& v = slot(field, int(Schema::Kind::Text));
    // Fields marked keepSpaces store the text exactly; all others pass through boxText().
    v.text = tableOf(m_table).field(field)->keepSpaces ? text : boxText(text);
    return *this;
}

Record& Record::set(const QString& field, Decimal4 number)
{
    slot(field, int(Schema::Kind::Number)).number = number;
    return *this;
}

Record& Record::set(const QString& field, QDate date)
{
    slot(field, int(Schema::Kind::Date)).date = date;
    return *this;
}

QStringList Record::fields() const
{
    QStringList out;
    // Walks the schema rather than the map, so the order is the table's and not the order of the
    // set() calls.
    for (const Schema::Field& f : tableOf(m_table).fields)
        if (m_values.contains(f.name))
            out << f.name;
    return out;
}

QString Record::text(const QString& field) const { return m_values.value(field).text; }
Decimal4 Record::number(const QString& field) const { return m_values.value(field).number; }
QDate Record::date(const QString& field) const { return m_values.value(field).date; }

Record Record::pick(const QStringList& fields) const
{
    Record out(m_table);
    for (const QString& f : fields)
        out.slot(f, int(Schema::kind(m_table, f))) = m_values.value(f);
    return out;
}

std::optional<Record> readRecord(const Db& db, const QString& table, qint64 id)
{
    const Schema::Table& t = tableOf(table);
    if (!t.hasId())
        throw DbError(QStringLiteral("%1 has no counter").arg(table).toStdString());
    Query q(db, QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(t.name));
    q.add(id).exec();
    if (!q.next())
        return std::nullopt;
    Record r(t.name);
    // Values go straight into the map, bypassing set(), so texts keep any spaces they were stored
    // with.
    for (const Schema::Field& f : t.fields) {
        switch (f.kind) {
        case Schema::Kind::Counter:
            break;
        case Schema::Kind::Number:
            r.m_values[f.name].number = q.number(f.name);
            break;
        case Schema::Kind::Date:
            r.m_values[f.name].date = q.date(f.name);
            break;
        case Schema::Kind::Text:
            r.m_values[f.name].text = q.text(f.name); // as stored
            break;
        }
    }
    return r;
}

qint64 insertRecord(Db& db, const Record& record)
{
    const QStringList fields = record.fields();
    if (fields.isEmpty()) {
        // With nothing to bind, every column takes its default.
        Query q(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(record.table()));
        q.exec();
        return q.lastInsertId();
    }
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    Query q(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(record.table(), fields.join(", "), marks.join(", ")));
    addValues(q, record);
    q.exec();
    return q.lastInsertId();
}

bool updateRecord(Db& db, qint64 id, const Record& record)
{
    if (!tableOf(record.table()).hasId())
        throw DbError(QStringLiteral("%1 has no counter").arg(record.table()).toStdString());
    // With nothing to set, the result still means "the row exists", found by a plain lookup.
    if (record.isEmpty())
        return scalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(record.table()),
                      {id})
            .isValid();
    Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                    .arg(record.table(), assignments(record, ", ")));
    addValues(q, record);
    // The id is bound last, after the SET values, to match the trailing '?'.
    q.add(id).exec();
    return q.rowsAffected() > 0;
}

bool hasRecord(const Db& db, const Record& match)
{
    // An empty match leaves out WHERE entirely; otherwise the fields are bound by addValues() in
    // the same order as the AND terms.
    const QString where = match.isEmpty() ? QString() : " WHERE " + assignments(match, " AND ");
    Query q(db, QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(match.table(), where));
    addValues(q, match);
    q.exec();
    return q.next();
}
