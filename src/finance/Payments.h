#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "finance/FinanceLists.h"
#include "finance/MoneySide.h"

#include <QDate>
#include <QList>
#include <optional>

// Payments to suppliers (fkfx) and receipts from customers (skfx), each settling one document.
// A saved payment is audited at once and applied to its document in the same transaction:
// paid := paid + amount, qk := due − paid. 反审 takes it back; only an un-audited payment changes;
// deleting an audited one takes it back first. Every change of a document's paid amount and debt
// goes through one function here, inside the transaction of the change.
namespace Payments {

// A document that can be paid: audited, with a debt.
struct OpenDocument
{
    QString dh;
    QDate rq;
    QString party;
    Decimal4 due, paid, qk;
    QString jsr;
};

struct Payment
{
    qint64 id = 0;
    QDate rq;
    QString dh, party;
    Decimal4 je;
    QString jsr, bz, shbj;
    bool audited() const;
};

// What the entry window (or the CLI) saves.
struct Draft
{
    QDate rq;
    QString dh;
    QString amount; // as typed: "12.346" is kept as 12.35, "" and a lone "-" are 0
    QString jsr;
    QString bz;
};

// The typed amount as saved: more than two decimals rounded to two; empty and "-" are zero.
// nullopt for text that is no number.
std::optional<Decimal4> typedAmount(const QString& text);

// The document with number dh when it is audited and its debt is not zero (the entry window's
// look-up at every change of 单号).
std::optional<OpenDocument> lookUpOpen(const Db& db, const MoneySide& side, const QString& dh);
// The chooser: open documents whose party contains partyText, rq in [from, to] when both are
// valid, in id order.
QList<OpenDocument> openDocuments(const Db& db, const MoneySide& side, const QString& partyText,
                                  QDate from = {}, QDate to = {});

std::optional<Payment> read(const Db& db, const MoneySide& side, qint64 id);

// 保存 in add mode. Checks in the window's order (field: "dh", "qk", "je", "jsr"); detail = new id.
Outcome add(Db& db, const MoneySide& side, const Draft& draft);
// 保存 in change mode: only an un-audited payment; audited again and applied to the document
// the draft names.
Outcome edit(Db& db, const MoneySide& side, qint64 id, const Draft& draft);
// 反审: the amount back out of its document, the payment "未审核".
Outcome unaudit(Db& db, const MoneySide& side, qint64 id);
// 删除: an audited payment's amount is taken back first, then the row goes.
Outcome remove(Db& db, const MoneySide& side, qint64 id);

// The list's conditions. A valid `day` lists that day only (the list opening on today); else
// the query window's texts, audit and sign lists, and the range when from and to are valid.
struct Filter
{
    QDate day;
    QString party, jsr, dh;
    enum class Audit { All, Held, Audited } audit = Audit::All;
    enum class Sign { All, Positive, Negative } sign = Sign::All;
    QDate from, to;
    // Rows a list window added or changed meanwhile stay listed whatever the conditions.
    QList<qint64> alsoIds;

    static Filter onDay(QDate d)
    {
        Filter f;
        f.day = d;
        return f;
    }
};

// Columns rq, dh, party, je, jsr, bz, shbj, id (id hidden), in id order; totalSql sums je.
using ListQuery = Finance::ListQuery;
ListQuery listQuery(const MoneySide& side, const Filter& filter);

struct Listing
{
    QList<Payment> rows; // in id order
    Decimal4 total;      // sum of je, by the database with the same conditions
};
Listing list(const Db& db, const MoneySide& side, const Filter& filter);
// The total panel: sum of je under the conditions.
Decimal4 total(const Db& db, const MoneySide& side, const Filter& filter);

// The chooser's list: columns rq, dh, party, due, paid, qk, jsr, id of openDocuments(), titled as
// the chooser shows them.
ListDescriptor chooserList(const MoneySide& side, const QString& partyText, QDate from = {}, QDate to = {});

} // namespace Payments
