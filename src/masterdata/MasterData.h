#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "core/Record.h"

#include <QMap>
#include <QString>
#include <QVariantList>


// Shared pieces of the master-data operations (goods, categories, units, parties, employees).
namespace MasterData {

// The values of one record as typed, keyed by the schema's field names. Number fields hold the
// typed text; the operation applies the rounding and the checks.
using Texts = QMap<QString, QString>;

// A WHERE condition (without the keyword) and its bound arguments, in order.
struct SqlFilter
{
    QString where;
    QVariantList args;

    QString whereClause() const { return where.isEmpty() ? QString() : " WHERE " + where; }
};

// Refusals shown with the caption "警告" (duplicates) carry this in Outcome::detail; every other
// refusal is a "提示" one.
inline const QString WarnLook = QStringLiteral("warn");
inline Outcome warned(const QString& message, const QString& field = {})
{
    Outcome r = Outcome::refused(message, field);
    r.detail = WarnLook;
    return r;
}
inline bool isWarning(const Outcome& r) { return !r.ok && r.detail == WarnLook; }

// A failed statement as the operator reads it; nothing was saved.
Outcome dbFailure(const DbError& e);

// The "more than two digits after the point" rule on a number box's text: the value rounded to
// two decimals in "0.00" form; any other text comes back unchanged.
QString roundTyped(const QString& text);

// A number box's text (NumberText): empty means 0, more than two decimals are rounded to two.
// nullopt and *message for a text the box would not take: "<label>不可为负数！" for a minus
// where the box takes none, "<label>必须是数字！" for anything else.
std::optional<Decimal4> typedNumber(const QString& text, const QString& label, QString* message,
                                    bool allowNegative = false);

// Takes the typed values of the record dialog's fields (the schema's form) over *record: texts
// trimmed as the schema says, numbers by the typed-number rule. A field not typed keeps what the
// record holds. Every text is taken even when a number is refused; the refusal of the first
// number that is no number comes back, so that the caller's own checks may come first.
Outcome takeTyped(const Texts& typed, Record* record);

// In one write transaction: refuses (warned, on `field`) when a row already holds the record's
// values of `uniqueFields`, otherwise inserts the record; done with the new id as detail.
// Exceptions other than DbError pass through.
Outcome insertUnique(Db& db, const Record& record, const QStringList& uniqueFields,
                     const QString& duplicateMessage, const QString& field);
// Writes the record over row `id`; refuses (warned) with `nothingToEdit` when there is none.
Outcome updateExisting(Db& db, qint64 id, const Record& record, const QString& nothingToEdit);

// Deletes row id of `table`; refuses (warned) with `nothingToDelete` when there is no such row.
Outcome removeRow(Db& db, const QString& table, qint64 id, const QString& nothingToDelete);

// Refuses fields the table does not have (a CLI typo must not be dropped silently).
Outcome checkFieldNames(const QString& table, const Texts& values);

} // namespace MasterData
