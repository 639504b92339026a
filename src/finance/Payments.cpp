/*
 * Records payments against audited documents of one MoneySide and keeps each document's paid
 * amount and debt in step with them. The writers add, edit, unaudit and remove each run inside
 * guarded and a WriteTransaction. They read the current state, run check when a draft is saved,
 * write the payment row, and call settle on the document with the signed amount before committing.
 * settle locks the document row and recomputes paid and qk from the stored values; it is the only
 * code here that changes those columns. listQuery feeds both list and total, so the rows and their
 * sum share one set of conditions.
 */
#include "finance/Payments.h"

#include "core/Guarded.h"
#include "core/Messages.h"
#include "documents/DocStatus.h"
#include "finance/FinanceMessages.h"

namespace Payments {

namespace {

// Runs a write body through guardedWrite, with FinMsg::failed as the builder of the failure
// message (the same builder the list windows use for database errors).
template <typename F>
Outcome guarded(F&& body)
{
    return guardedWrite(std::forward<F>(body), FinMsg::failed);
}

// The select list shared by auditedDoc and lookUpOpen. readDoc reads these same names, so a column
// added here must be read there too.
QString docColumns(const MoneySide& side)
{
    return QStringLiteral("dh, rq, %1, %2, %3, qk, jsr").arg(side.partyField, side.dueField, side.paidField);
}

// Reads by column name, so it needs a query whose select list came from docColumns for the same
// side.
OpenDocument readDoc(const MoneySide& side, const Query& q)
{
    return {q.text("dh"), q.date("rq"), q.text(side.partyField), q.number(side.dueField),
            q.number(side.paidField), q.number("qk"), q.text("jsr")};
}

// An audited document by number, whatever its debt.
std::optional<OpenDocument> auditedDoc(const Db& db, const MoneySide& side, const QString& dh)
{
    // No qk condition, unlike lookUpOpen. This lets check tell a missing or un-audited document
    // (NoDocument) apart from one that is paid off (NoDebt).
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE dh=? AND shbj=?").arg(docColumns(side), side.docTable));
    q.add(dh).add(DocStatus::Finished).exec();
    if (!q.next())
        return std::nullopt;
    return readDoc(side, q);
}

// The one read-modify-write of a document's paid amount and debt; call inside the write
// transaction of the payment change. A document that is gone or no longer audited is left
// alone (its payments went with its un-audit). The row is locked until commit, so two tills
// paying against one document never lose an update.
void settle(Db& db, const MoneySide& side, const QString& dh, Decimal4 amount)
{
    // The %4 slot takes db.forUpdate(), the clause behind the lock that holds the row until
    // commit.
    Query q(db, QStringLiteral("SELECT id, %1, %2 FROM %3 WHERE dh=? AND shbj=?%4")
                    .arg(side.dueField, side.paidField, side.docTable, db.forUpdate()));
    q.add(dh).add(DocStatus::Finished).exec();
    // If the document no longer exists or is not audited, nothing changes and no error is raised.
    if (!q.next())
        return;
    // The update targets the id read under the lock, not dh again.
    const qint64 id = q.integer("id");
    // Worked: due 100, paid 30 and amount 20 give paid 50 and qk 50. Taking the same payment back
    // with amount -20 gives paid 30 and qk 70. qk is always due minus the new paid and is never
    // adjusted on its own.
    const Decimal4 paid = q.number(side.paidField) + amount;
    const Decimal4 qk = q.number(side.dueField) - paid;
    Query w(db, QStringLiteral("UPDATE %1 SET %2=?, qk=? WHERE id=?").arg(side.docTable, side.paidField));
    w.add(paid).add(qk).add(id).exec();
}

Payment readPayment(const MoneySide& side, const Query& q)
{
    return {q.integer("id"), q.date("rq"), q.text("dh"), q.text(side.partyField), q.number("je"),
            q.text("jsr"), q.text("bz"), q.text("shbj")};
}

// What check hands to the writers: the document as found inside the transaction, whose dh and
// party are saved with the payment, and the parsed amount.
struct Checked
{
    OpenDocument doc;
    Decimal4 amount;
};

// The entry window's checks, in its order, on the state inside the transaction.
std::optional<Outcome> check(const Db& db, const MoneySide& side, const Draft& d, Checked* out)
{
    // The number is trimmed before the lookup, so " A1 " finds A1.
    const auto doc = auditedDoc(db, side, d.dh.trimmed());
    if (!doc)
        return Outcome::refused(FinMsg::NoDocument, "dh");
    if (doc->qk.isZero())
        return Outcome::refused(FinMsg::NoDebt, "qk");
    const auto amount = typedAmount(d.amount);
    if (!amount)
        return Outcome::refused(FinMsg::BadAmount, "je");
    if (amount->isZero())
        return Outcome::refused(side.zeroAmount, "je");
    if (d.jsr.trimmed().isEmpty())
        return Outcome::refused(FinMsg::NoHandler, "jsr");
    if (!d.rq.isValid())
        return Outcome::refused(FinMsg::BadDate, "rq");
    *out = {*doc, *amount};
    return std::nullopt;
}

} // namespace

// Only the Finished status counts. Any other shbj value, Held included, reads as not audited.
bool Payment::audited() const { return shbj == DocStatus::Finished; }

std::optional<Decimal4> typedAmount(const QString& text)
{
    const QString t = text.trimmed();
    // Worked: "  12.346 " trims to "12.346" and parseRound2 keeps it as 12.35. "", "   " and "-"
    // give a zero Decimal4 without parsing.
    if (t.isEmpty() || t == u"-")
        return Decimal4();
    return Decimal4::parseRound2(t);
}

std::optional<OpenDocument> lookUpOpen(const Db& db, const MoneySide& side, const QString& dh)
{
    // Same select as auditedDoc plus qk<>0, so a paid-off document is never offered.
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE dh=? AND shbj=? AND qk<>0").arg(docColumns(side), side.docTable));
    q.add(dh).add(DocStatus::Finished).exec();
    if (!q.next())
        return std::nullopt;
    return readDoc(side, q);
}

ListDescriptor chooserList(const MoneySide& side, const QString& partyText, QDate from, QDate to)
{
    // The party text goes through Query::likePattern, with backslash as the LIKE escape. When from
    // or to is invalid, the date conditions are left out entirely.
    QStringList where{QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(side.partyField)};
    QVariantList args{Query::likePattern(partyText)};
    if (from.isValid() && to.isValid()) {
        where << QStringLiteral("rq>=?") << QStringLiteral("rq<=?");
        args << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    }
    where << QStringLiteral("shbj=?") << QStringLiteral("qk<>0");
    args << DocStatus::Finished;
    ListDescriptor d = Finance::idOrdered(
        QStringLiteral("open documents"),
        QStringLiteral("rq, dh, %1, %2, %3, qk, jsr, id").arg(side.partyField, side.dueField, side.paidField),
        side.docTable, where, args);
    // Captions of the side-specific columns come from the MoneySide; id is selected but hidden.
    d.columns << Rows::titled(QStringLiteral("rq"), QStringLiteral("日期"))
              << Rows::titled(QStringLiteral("dh"), QStringLiteral("单号"))
              << Rows::titled(side.partyField, side.partyCaption) << Rows::titled(side.dueField, side.dueCaption)
              << Rows::titled(side.paidField, side.paidCaption) << Rows::titled(QStringLiteral("qk"), QStringLiteral("欠款"))
              << Rows::titled(QStringLiteral("jsr"), QStringLiteral("经办人")) << Rows::hidden(QStringLiteral("id"));
    return d;
}

QList<OpenDocument> openDocuments(const Db& db, const MoneySide& side, const QString& partyText, QDate from,
                                  QDate to)
{
    QList<OpenDocument> out;
    // Reuses chooserList, so the chooser's rows and this list always share the same conditions.
    Finance::eachRow(db, chooserList(side, partyText, from, to), [&](const Query& q) { out << readDoc(side, q); });
    return out;
}

std::optional<Payment> read(const Db& db, const MoneySide& side, qint64 id)
{
    // read ignores audit status; callers decide through audited().
    Query q(db, QStringLiteral("SELECT id, rq, dh, %1, je, jsr, bz, shbj FROM %2 WHERE id=?")
                    .arg(side.partyField, side.table));
    q.add(id).exec();
    if (!q.next())
        return std::nullopt;
    return readPayment(side, q);
}

// A refusal returns before commit. On success, the insert and the settle of the new amount commit
// together, and the new id goes back as detail.
Outcome add(Db& db, const MoneySide& side, const Draft& draft)
{
    return guarded([&] {
        WriteTransaction tx(db);
        Checked c;
        if (auto refusal = check(db, side, draft, &c))
            return *refusal;
        Query q(db, QStringLiteral("INSERT INTO %1 (rq, dh, %2, je, jsr, bz, shbj) VALUES (?,?,?,?,?,?,?)")
                        .arg(side.table, side.partyField));
        q.add(draft.rq.toString(Qt::ISODate)).add(c.doc.dh).add(c.doc.party).add(c.amount);
        // Saved straight as Finished: a new payment has no un-audited stage.
        q.add(draft.jsr.trimmed()).add(draft.bz.trimmed()).add(DocStatus::Finished).exec();
        const qint64 id = q.lastInsertId();
        settle(db, side, c.doc.dh, c.amount);
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

// Only a payment that is not audited may change. Its amount already left its document when it was
// un-audited. Applying the full new amount to the document the draft names, which may be a
// different one, therefore keeps both debts right. Worked: a payment of 20, un-audited and then
// edited to 25, adds 25 to the document, not 5.
Outcome edit(Db& db, const MoneySide& side, qint64 id, const Draft& draft)
{
    return guarded([&] {
        WriteTransaction tx(db);
        const auto p = read(db, side, id);
        if (!p)
            return Outcome::refused(FinMsg::NothingToEdit);
        if (p->audited())
            return Outcome::refused(FinMsg::AuditedNoEdit);
        Checked c;
        if (auto refusal = check(db, side, draft, &c))
            return *refusal;
        Query q(db, QStringLiteral("UPDATE %1 SET rq=?, dh=?, %2=?, je=?, jsr=?, bz=?, shbj=? WHERE id=?")
                        .arg(side.table, side.partyField));
        q.add(draft.rq.toString(Qt::ISODate)).add(c.doc.dh).add(c.doc.party).add(c.amount);
        q.add(draft.jsr.trimmed()).add(draft.bz.trimmed()).add(DocStatus::Finished).add(id).exec();
        settle(db, side, c.doc.dh, c.amount);
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

Outcome unaudit(Db& db, const MoneySide& side, qint64 id)
{
    return guarded([&] {
        WriteTransaction tx(db);
        const auto p = read(db, side, id);
        // A missing row and a row already un-audited both give AlreadyUnaudited.
        if (!p || !p->audited())
            return Outcome::refused(FinMsg::AlreadyUnaudited);
        // Worked: je 20 on a document with paid 50 leaves paid 30. The amount leaves the document
        // before the row is marked Held, both inside one transaction.
        settle(db, side, p->dh, -p->je);
        Query q(db, QStringLiteral("UPDATE %1 SET shbj=? WHERE id=?").arg(side.table));
        q.add(DocStatus::Held).add(id).exec();
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

Outcome remove(Db& db, const MoneySide& side, qint64 id)
{
    return guarded([&] {
        WriteTransaction tx(db);
        // An un-audited payment is deleted without settle, since its amount is no longer in its
        // document.
        const auto p = read(db, side, id);
        if (!p)
            return Outcome::refused(FinMsg::NothingToDelete);
        // An audited amount leaves its document before the row goes, so the debt stays true.
        if (p->audited())
            settle(db, side, p->dh, -p->je);
        Query q(db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(side.table));
        q.add(id).exec();
        tx.commit();
        return Outcome::done(QString::number(id));
    });
}

ListQuery listQuery(const MoneySide& side, const Filter& f)
{
    QStringList where;
    QVariantList args;
    // A valid day wins: only rq=day applies, and every text, audit, sign and range condition is
    // ignored.
    if (f.day.isValid()) {
        where << "rq=?";
        args << f.day.toString(Qt::ISODate);
    } else {
        where << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(side.partyField) << "jsr LIKE ? ESCAPE '\\'"
              << "dh LIKE ? ESCAPE '\\'";
        args << Query::likePattern(f.party) << Query::likePattern(f.jsr) << Query::likePattern(f.dh);
        // Audit and sign add conditions only when not All. The range applies only when both ends
        // are valid.
        if (f.audit != Filter::Audit::All) {
            where << "shbj=?";
            args << (f.audit == Filter::Audit::Held ? DocStatus::Held : DocStatus::Finished);
        }
        if (f.sign == Filter::Sign::Positive)
            where << "je>0";
        else if (f.sign == Filter::Sign::Negative)
            where << "je<0";
        if (f.from.isValid() && f.to.isValid()) {
            where << "rq>=?" << "rq<=?";
            args << f.from.toString(Qt::ISODate) << f.to.toString(Qt::ISODate);
        }
    }
    // alsoIds go to idOrdered, so rows changed meanwhile stay listed whatever the conditions.
    const ListDescriptor d = Finance::idOrdered(QStringLiteral("payments"),
                                                QStringLiteral("rq, dh, %1, je, jsr, bz, shbj, id").arg(side.partyField),
                                                side.table, where, args, f.alsoIds);
    // COALESCE gives 0 when no row matches. total and list read the BIGINT sum back through
    // Decimal4::fromRaw.
    return {d, Finance::totalOf(d, QStringLiteral("CAST(COALESCE(SUM(je),0) AS BIGINT)"))};
}

Decimal4 total(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    // Runs only the sum query, with the same arguments as the list.
    return Decimal4::fromRaw(scalar(db, lq.totalSql, lq.list.args).toLongLong());
}

Listing list(const Db& db, const MoneySide& side, const Filter& f)
{
    const ListQuery lq = listQuery(side, f);
    Listing out;
    // The total comes from the database under the filter's conditions; the rows are then read
    // separately, each through readPayment.
    out.total = Decimal4::fromRaw(scalar(db, lq.totalSql, lq.list.args).toLongLong());
    Finance::eachRow(db, lq.list, [&](const Query& q) { out.rows << readPayment(side, q); });
    return out;
}

} // namespace Payments
