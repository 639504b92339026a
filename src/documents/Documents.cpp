/*
 * Reads, lists, numbers, saves, un-audits and deletes the headers of one DocumentKind, building
 * each SQL statement from the kind's table and field names. Every write runs through guardedWrite
 * inside a WriteTransaction, and returns before commit when it refuses. saveDocument takes the
 * per-table "number:" key lock, recomputes totals from the stored lines, checks the draft, writes
 * the header, posts on Finish and confirms staging, all before one commit. saveWholeDocument runs
 * openHeld or startDocument, addLine and saveDocument under its own outer transaction and commits
 * only when the save succeeds. Money columns are read and written only when kind.hasMoney().
 */
#include "documents/Documents.h"

#include "core/Guarded.h"
#include "core/Messages.h"
#include "documents/DocStatus.h"
#include "documents/DocumentMessages.h"
#include "documents/Numbering.h"
#include "documents/Posting.h"
#include "masterdata/Employees.h"
#include "masterdata/Parties.h"

#include <algorithm>

namespace {

QString headerColumns(const DocumentKind& kind)
{
    // readHeaderRow reads exactly these column names by name, so a column added or dropped here
    // must change there too. The money columns are appended only for kinds that have money.
    QString cols = QStringLiteral("id, dh, rq, kdrq, %1, hjsl, hjje, jsr, zhidan, bz, shbj").arg(kind.partyField);
    if (kind.hasMoney())
        cols += QStringLiteral(", yhe, %1, %2, qk").arg(kind.dueField, kind.paidField);
    return cols;
}

DocumentHeader readHeaderRow(const DocumentKind& kind, const Query& q)
{
    // For kinds without money, yhe, due, paid and qk keep their default values.
    DocumentHeader h;
    h.id = q.integer("id");
    h.dh = q.text("dh");
    h.rq = q.date("rq");
    h.kdrq = q.date("kdrq");
    h.party = q.text(kind.partyField);
    h.hjsl = q.number("hjsl");
    h.hjje = q.number("hjje");
    h.jsr = q.text("jsr");
    h.zhidan = q.text("zhidan");
    h.bz = q.text("bz");
    h.shbj = q.text("shbj");
    if (kind.hasMoney()) {
        h.yhe = q.number("yhe");
        h.due = q.number(kind.dueField);
        h.paid = q.number(kind.paidField);
        h.qk = q.number("qk");
    }
    return h;
}

// A header of this kind: retail and wholesale share their table, the prefix tells them apart.
bool belongs(const DocumentKind& kind, const QString& dh) { return dh.startsWith(kind.prefix); }

// Builds the column list and the value list in step, so the n-th value binds to the n-th column.
// zhidan is always the session's operator, so an update replaces it with whoever saves now.
void writeHeader(Db& db, const DocumentKind& kind, const DocumentDraft& d, const QString& dh, bool insert,
                 const QString& shbj, const Session& who, const Clock& clock)
{
    const Decimal4 due = d.due();
    const Decimal4 paid = d.paidAmount();
    QStringList cols{"rq", kind.partyField, "hjsl", "hjje", "jsr", "zhidan", "bz", "shbj"};
    QVariantList vals{d.rq.toString(Qt::ISODate), d.party, d.hjsl.raw(), d.hjje.raw(), d.jsr,
                      who.operatorName, d.bz, shbj};
    if (kind.hasMoney()) {
        cols << "yhe" << kind.dueField << kind.paidField << "qk";
        // qk is what remains owed: due 100.00 and paid 30.00 store qk 70.00. Decimal4 values go to
        // the database as raw().
        vals << d.yhe.raw() << due.raw() << paid.raw() << (due - paid).raw();
    }
    QString sql;
    if (insert) {
        // dh and kdrq are added only on insert. A held document therefore keeps its first kdrq,
        // which nextNumber counts by, and its dh is not rewritten.
        cols << "dh" << "kdrq";
        vals << dh << clock.today().toString(Qt::ISODate);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << "?";
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.headerTable, cols.join(", "), marks.join(","));
    } else {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + "=?";
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE dh=?").arg(kind.headerTable, sets.join(", "));
        // The WHERE placeholder comes last in the SQL, so dh is bound after every SET value.
        vals << dh;
    }
    Query q(db, sql);
    for (const QVariant& v : vals)
        q.add(v);
    q.exec();
}

} // namespace

void lockDocument(Db& db, const DocumentKind& kind, const QString& dh)
{
    // Collects every header row carrying dh and locks them all in one lockRows call.
    Query q(db, QStringLiteral("SELECT id FROM %1 WHERE dh=?").arg(kind.headerTable));
    q.add(dh).exec();
    QList<qint64> ids;
    while (q.next())
        ids << q.integer("id");
    db.lockRows(kind.headerTable, ids);
}

std::optional<DocumentHeader> readHeader(const Db& db, const DocumentKind& kind, const QString& dh)
{
    // Retail and wholesale share a header table, so the prefix check keeps a number of one kind
    // from reading the other kind's header. It yields nullopt on a wrong prefix or when no row
    // exists; only the first row is read.
    if (!belongs(kind, dh))
        return std::nullopt;
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE dh=?").arg(headerColumns(kind), kind.headerTable));
    q.add(dh).exec();
    if (!q.next())
        return std::nullopt;
    return readHeaderRow(kind, q);
}

namespace {
struct HeldFilter
{
    QString where;
    QVariantList args;
};

// The kind's held headers whose party contains partyText, dated in [from, to] when both are valid.
HeldFilter heldWhere(const DocumentKind& kind, const QString& partyText, QDate from, QDate to)
{
    HeldFilter f;
    // The party text is trimmed and passed through Query::likePattern, then matched with backslash
    // as the escape character. The prefix pattern keeps the other kind's headers in the shared
    // table out of the list.
    f.where = QStringLiteral("shbj=? AND dh LIKE ? AND %1 LIKE ? ESCAPE '\\'").arg(kind.partyField);
    f.args = {DocStatus::Held, kind.prefix + u'%', Query::likePattern(partyText.trimmed())};
    // A range is applied only when both dates are valid; a single valid date filters nothing.
    // Dates compare as ISO text.
    if (from.isValid() && to.isValid()) {
        f.where += QStringLiteral(" AND rq>=? AND rq<=?");
        f.args << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    }
    return f;
}
} // namespace

// Shares heldWhere with heldDocuments, so the grid and the chooser list the same rows in the same
// id order.
ListDescriptor heldDocumentList(const DocumentKind& kind, const QString& partyText, QDate from, QDate to)
{
    const HeldFilter f = heldWhere(kind, partyText, from, to);
    ListDescriptor d;
    d.name = QStringLiteral("held documents");
    d.select = QStringLiteral("id, shbj, rq, dh, %1, hjsl, hjje, jsr").arg(kind.partyField);
    d.from = kind.headerTable;
    d.where = f.where;
    d.args = f.args;
    d.orderBy = QStringLiteral("id");
    d.captionTable = kind.headerTable;
    d.columns << Rows::hidden(QStringLiteral("id"));
    return d;
}

QList<DocumentHeader> heldDocuments(const Db& db, const DocumentKind& kind, const QString& partyText, QDate from,
                                    QDate to)
{
    const HeldFilter f = heldWhere(kind, partyText, from, to);
    // The filter's arguments are bound in the order heldWhere appended them, matching the
    // placeholders in f.where.
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id").arg(headerColumns(kind), kind.headerTable, f.where));
    for (const QVariant& a : f.args)
        q.add(a);
    q.exec();
    QList<DocumentHeader> out;
    while (q.next())
        out << readHeaderRow(kind, q);
    return out;
}

Outcome startDocument(Db& db, const DocumentKind& kind, const Clock& clock)
{
    return guardedWrite(
        [&] {
            // Numbers left staged by a copy that has stopped are free again.
            Staging::cleanStale(db, kind);
            // Inside a caller's transaction (the CLI's) the number stays this one's until its
            // save commits; a window's is checked again when it saves.
            WriteTransaction tx(db);
            // The same key that saveDocument takes, so choosing a number waits while a save of
            // this header table is still running.
            db.lockKey(QStringLiteral("number:") + kind.headerTable);
            // nextNumber skips numbers with staged lines, and stale staging was cleared just
            // above, so leftovers from a stopped copy do not block a number.
            const Outcome n = nextNumber(db, kind, clock.today());
            tx.commit();
            return n;
        },
        &DocMsg::operationFailed);
}

Outcome openHeld(Db& db, const DocumentKind& kind, const QString& dh)
{
    return guardedWrite(
        [&] {
            WriteTransaction tx(db);
            const auto h = readHeader(db, kind, dh);
            if (!h)
                return Outcome::refused(DocMsg::DocumentGone);
            if (h->shbj != DocStatus::Held)
                return Outcome::refused(DocMsg::NotHeld);
            // Staging left under dh is discarded, so the edit starts only from the saved lines.
            Staging::discard(db, kind, dh);
            tx.commit();
            return Outcome::done(dh);
        },
        &DocMsg::operationFailed);
}

std::optional<Outcome> checkPickedNames(const Db& db, const DocumentKind& kind, const DocumentDraft& draft)
{
    // In the window's order (handler, then party); an empty box ends the check, so its own
    // message comes first.
    const DocumentDraft d = normalized(draft);
    if (d.jsr.isEmpty())
        return std::nullopt;
    if (!scalar(db, QStringLiteral("SELECT 1 FROM yg WHERE xm = ? LIMIT 1"), {d.jsr}).isValid())
        return Outcome::refused(Employees::Msg::NothingToChoose, "jsr");
    // When kind.partyPicker names no PartyKind, the party is not checked at all. A refusal carries
    // the field name so the window can focus it.
    const PartyKind* party = PartyKind::byTable(kind.partyPicker);
    if (!party || d.party.isEmpty())
        return std::nullopt;
    if (!scalar(db, QStringLiteral("SELECT 1 FROM %1 WHERE mc = ? LIMIT 1").arg(party->table), {d.party}).isValid())
        return Outcome::refused(party->nothingToChoose, kind.partyField);
    return std::nullopt;
}

Outcome saveDocument(Db& db, const DocumentKind& kind, const DocumentDraft& draft, SaveAction action,
                     const Session& who, const Clock& clock)
{
    // SaveAction::Print is refused before any transaction or lock is taken.
    if (action == SaveAction::Print)
        return Outcome::refused(DocMsg::WrongNumber);
    return guardedWrite(
        [&]() -> Outcome {
            WriteTransaction tx(db);
            // Saves of one header table take their turn: the number checked free below stays
            // free until this one is committed.
            db.lockKey(QStringLiteral("number:") + kind.headerTable);
            DocumentDraft d = normalized(draft);
            // Totals come from the stored lines, not from the draft, so the draft's hjsl, hjje and
            // lineCount are overwritten before checkDraft sees them.
            QList<DocumentLine> lines = documentLines(db, kind, d.dh, d.editing);
            const LineTotals t = totalsOf(lines);
            d.lineCount = t.count;
            d.hjsl = t.hjsl;
            d.hjje = t.hjje;
            if (!d.rq.isValid())
                d.rq = clock.today();
            if (auto refusal = checkDraft(kind, d, action))
                return *refusal;

            QString dh = d.dh;
            QString notice;
            if (d.editing) {
                // The header is reread only after its row is locked, so a status change committed
                // by another copy first is seen. An un-audited or deleted document is then
                // refused.
                lockDocument(db, kind, dh);
                const auto h = readHeader(db, kind, dh);
                if (!h)
                    return Outcome::refused(DocMsg::DocumentGone);
                if (h->shbj != DocStatus::Held)
                    return Outcome::refused(DocMsg::NotHeld);
            } else {
                if (!Numbering::isWellFormed(kind, dh))
                    return Outcome::refused(DocMsg::WrongNumber);
                // Only saved headers count here, because staged lines under dh are this save's
                // own. If sequence 005 is taken and 006 is free, the staging moves to 006 and the
                // in-memory lines take 006, so posting writes under the new number.
                if (Numbering::isTaken(db, kind, dh)) {
                    // Another copy of the program saved this number first: move on to a free one.
                    const Outcome n = nextNumber(db, kind, clock.today());
                    if (!n.ok)
                        return n;
                    Staging::moveOwn(db, kind, dh, n.detail);
                    notice = DocMsg::numberMoved(dh, n.detail);
                    dh = n.detail;
                    for (DocumentLine& l : lines)
                        l.dh = dh;
                }
            }
            const bool finish = action == SaveAction::Finish;
            const QString shbj = finish ? DocStatus::Finished : DocStatus::Held;
            // A new document is inserted and a held one updated in place. Hold writes only the
            // header; Finish also posts.
            writeHeader(db, kind, d, dh, !d.editing, shbj, who, clock);
            PostingTestHook::reach("header");
            if (finish)
                postDocument(db, kind, PostingDocument{dh, d.rq, d.party, d.jsr, d.paidAmount()}, lines);
            // Confirming the staging comes after posting, so a failure in posting leaves the
            // staging in place for the rollback.
            Staging::confirm(db, kind, dh);
            PostingTestHook::reach("staging");
            tx.commit();
            // ok is true, the message is empty unless the number moved, and detail is the number
            // actually saved.
            return Outcome{true, notice, {}, dh};
        },
        &DocMsg::saveFailed);
}

Outcome unauditDocument(Db& db, const DocumentKind& kind, const QString& dh)
{
    return guardedWrite(
        [&] {
            WriteTransaction tx(db);
            // Locked and reread as in saveDocument, so a concurrent save or payment against the
            // same document is finished before its postings are undone.
            lockDocument(db, kind, dh);
            const auto h = readHeader(db, kind, dh);
            if (!h)
                return Outcome::refused(DocMsg::NothingToUnaudit);
            if (h->shbj == DocStatus::Held)
                return Outcome::refused(DocMsg::AlreadyUnaudited);
            // Stock, ledger and money rows are removed before the status goes back to Held, all
            // inside one transaction.
            unpostDocument(db, kind, dh);
            Query q(db, QStringLiteral("UPDATE %1 SET shbj=? WHERE dh=?").arg(kind.headerTable));
            q.add(DocStatus::Held).add(dh).exec();
            PostingTestHook::reach("header");
            tx.commit();
            return Outcome::done(dh);
        },
        &DocMsg::operationFailed);
}

Outcome deleteDocument(Db& db, const DocumentKind& kind, const QString& dh)
{
    return guardedWrite(
        [&] {
            WriteTransaction tx(db);
            // The status is not checked: a finished document is deleted too, and its stock and
            // payments stay as they were.
            if (!readHeader(db, kind, dh))
                return Outcome::refused(DocMsg::NothingToDelete);
            // Lines first, then ledger rows, then the header, each matched by dh.
            for (const QString& table : {kind.lineTable, kind.ledgerTable, kind.headerTable}) {
                Query q(db, QStringLiteral("DELETE FROM %1 WHERE dh=?").arg(table));
                q.add(dh).exec();
            }
            tx.commit();
            return Outcome::done(dh);
        },
        &DocMsg::operationFailed);
}

bool mayManage(const Session& who, const DocumentKind& kind)
{
    // An empty manageRights list grants nothing.
    return std::any_of(kind.manageRights.begin(), kind.manageRights.end(),
                       [&](const QString& r) { return who.has(r); });
}

Outcome saveWholeDocument(Db& db, const DocumentKind& kind, DocumentDraft draft,
                          const QList<LineRequest>& lines, bool replaceLines, SaveAction action,
                          const Session& who, const Clock& clock)
{
    return guardedWrite(
        [&] {
            // Staging, header, posting and the lines all land together or not at all.
            WriteTransaction tx(db);
            // draft is taken by value so that a new document's number can be written into
            // draft.dh.
            if (draft.editing) {
                const Outcome opened = openHeld(db, kind, draft.dh);
                if (!opened.ok)
                    return opened;
                if (replaceLines)
                    for (const DocumentLine& l : documentLines(db, kind, draft.dh, true))
                        if (const Outcome gone = deleteLine(db, kind, l.id); !gone.ok)
                            return gone;
            } else {
                const Outcome n = startDocument(db, kind, clock);
                if (!n.ok)
                    return n;
                draft.dh = n.detail;
            }
            // Each request is resolved to a LineInput and added under draft.dh. The first refusal
            // returns, and the outer transaction is not committed.
            for (const LineRequest& request : lines) {
                LineInput in;
                if (const Outcome made = lineInputOf(db, kind, request, &in); !made.ok)
                    return made;
                if (const Outcome added = addLine(db, kind, draft.dh, in); !added.ok)
                    return added;
            }
            const Outcome saved = saveDocument(db, kind, draft, action, who, clock);
            // Commits only when the save succeeded; a refused save leaves every earlier step
            // uncommitted.
            if (saved.ok)
                tx.commit();
            return saved;
        },
        &DocMsg::operationFailed);
}
