#pragma once

// Helpers of the finance tests: documents written straight into their header tables (the
// payment mechanism reads only headers), and a document's money as one text.

#include "../documents/DocTestKit.h"
#include "finance/Payments.h"

namespace fin {

using kit::d;

// A header of the side's document table: audited unless held, qk = due − paid.
inline void header(Db& db, const MoneySide& side, const QString& dh, const char* due, const char* paid = "0",
                   const QString& party = QStringLiteral("东方建材"), const QString& shbj = QStringLiteral("已审核"),
                   const QString& rq = QStringLiteral("2026-12-12"))
{
    Query q(db, QStringLiteral("INSERT INTO %1 (dh, rq, kdrq, %2, %3, %4, qk, jsr, shbj) VALUES (?,?,?,?,?,?,?,?,?)")
                    .arg(side.docTable, side.partyField, side.dueField, side.paidField));
    q.add(dh).add(rq).add(rq).add(party).add(d(due)).add(d(paid)).add(d(due) - d(paid)).add(QStringLiteral("李四"))
        .add(shbj).exec();
}

// "paid qk" of a document, in plain form.
inline QString money(const Db& db, const MoneySide& side, const QString& dh)
{
    Query q(db, QStringLiteral("SELECT %1, qk FROM %2 WHERE dh=?").arg(side.paidField, side.docTable));
    q.add(dh).exec();
    if (!q.next())
        return "none";
    return q.number(side.paidField).toPlain() + " " + q.number("qk").toPlain();
}

inline Payments::Draft draft(const QString& dh, const QString& amount, const QString& jsr = QStringLiteral("李四"),
                             QDate rq = QDate(2026, 12, 12))
{
    return {rq, dh, amount, jsr, QString()};
}

inline qint64 pay(Db& db, const MoneySide& side, const QString& dh, const QString& amount)
{
    const Outcome r = Payments::add(db, side, draft(dh, amount));
    if (!r.ok)
        qWarning("pay refused: %s", qPrintable(r.message));
    return r.ok ? r.detail.toLongLong() : 0;
}

inline QStringList chooser(const Db& db, const MoneySide& side, const QString& party = {})
{
    QStringList out;
    for (const auto& doc : Payments::openDocuments(db, side, party))
        out << doc.dh;
    return out;
}

} // namespace fin
