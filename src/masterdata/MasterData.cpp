/*
 * Turns the master-data operations' database errors and typed values into Outcomes. dbFailure maps
 * a DbError to a refusal, and roundTyped and typedNumber apply the two-decimal rule to a number
 * box's text. takeTyped uses the schema's field kinds to copy a dialog's typed values onto a
 * Record. insertUnique, updateExisting and removeRow each wrap one write, turning a missing row
 * into a warned refusal and any DbError into dbFailure's refusal. checkFieldNames refuses CLI
 * input that names unknown or counter fields.
 */
#include "masterdata/MasterData.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Schema.h"

namespace MasterData {

Outcome dbFailure(const DbError& e)
{
    // A busy database gets the common busy text; for other errors only the first line of what() is
    // shown, so a driver message of several lines stays one line in the box.
    if (e.busy())
        return Outcome::refused(CommonMsg::DatabaseBusy);
    return Outcome::refused(QStringLiteral("数据库操作失败，未保存：%1")
                                .arg(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
}

QString roundTyped(const QString& text)
{
    const QString t = text.trimmed();
    const int point = t.indexOf(u'.');
    // Texts with no point or at most two decimals, such as "12" or "1.5", come back as given and
    // untrimmed; "3.14159" comes back in two-decimal form, e.g. "3.14".
    if (point < 0 || t.size() - point - 1 <= 2)
        return text;
    const auto v = Decimal4::parseRound2(t);
    // Text that does not parse also comes back unchanged, so the later number check reports it.
    return v ? v->toFixed2() : text;
}

std::optional<Decimal4> typedNumber(const QString& text, const QString& label, QString* message,
                                    bool allowNegative)
{
    if (const auto v = NumberText::value(text, allowNegative))
        return v;
    // A second parse with minus allowed tells the two refusals apart: if the text is a number once
    // a minus is allowed, only the minus was wrong.
    if (message)
        *message = NumberText::value(text, true) ? QStringLiteral("%1不可为负数！").arg(label)
                                                 : QStringLiteral("%1必须是数字！").arg(label);
    return std::nullopt;
}

Outcome takeTyped(const Texts& typed, Record* record)
{
    const Schema::Table* t = Schema::table(record->table());
    const QStringList form = t->formFields();
    // Texts are set in a pass of their own, which lets every text land before the number loop
    // below can return early.
    for (const QString& f : form)
        if (typed.contains(f) && t->field(f)->kind == Schema::Kind::Text)
            record->set(f, typed.value(f));
    for (const QString& f : form) {
        if (!typed.contains(f) || t->field(f)->kind != Schema::Kind::Number)
            continue;
        QString message;
        // The dialog's boxes take no minus, except where a stored value is already negative.
        const bool storedNegative = record->contains(f) && record->number(f).isNegative();
        // Example: a field stored as -5 accepts a typed "-3", while a field stored as 5 refuses it
        // with "不可为负数".
        const auto n = typedNumber(typed.value(f), Schema::label(record->table(), f), &message, storedNegative);
        if (!n)
            return Outcome::refused(message, f);
        record->set(f, *n);
    }
    return Outcome::done();
}

Outcome insertUnique(Db& db, const Record& record, const QStringList& uniqueFields,
                     const QString& duplicateMessage, const QString& field)
{
    try {
        WriteTransaction tx(db);
        // The duplicate check comes before the insert, so when it returns nothing has been
        // inserted.
        if (hasRecord(db, record.pick(uniqueFields)))
            return warned(duplicateMessage, field);
        const qint64 id = insertRecord(db, record);
        tx.commit();
        return Outcome::done(QString::number(id));
    } catch (const DbError& e) {
        return dbFailure(e);
    }
}

Outcome updateExisting(Db& db, qint64 id, const Record& record, const QString& nothingToEdit)
{
    try {
        // updateRecord returning false means no row has this id.
        if (!updateRecord(db, id, record))
            return warned(nothingToEdit);
        return Outcome::done(QString::number(id));
    } catch (const DbError& e) {
        return dbFailure(e);
    }
}

Outcome removeRow(Db& db, const QString& table, qint64 id, const QString& nothingToDelete)
{
    try {
        Query q(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table));
        q.add(id).exec();
        // No row deleted means the id was not in the table; this is warned, not treated as a
        // failure.
        if (q.rowsAffected() == 0)
            return warned(nothingToDelete);
        return Outcome::done();
    } catch (const DbError& e) {
        return dbFailure(e);
    }
}

Outcome checkFieldNames(const QString& table, const Texts& values)
{
    const Schema::Table* t = Schema::table(table);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // An unknown table refuses every key. Counter fields such as the record number cannot be
        // typed and are refused too. An empty map is done.
        const Schema::Field* f = t ? t->field(it.key()) : nullptr;
        if (!f || f->kind == Schema::Kind::Counter)
            return Outcome::refused(QStringLiteral("没有字段：%1").arg(it.key()), it.key());
    }
    return Outcome::done();
}

} // namespace MasterData
