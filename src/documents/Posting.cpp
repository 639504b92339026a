/*
 * Writes the effects of a finished document (ledger rows, stock changes and a payment or receipt
 * row) and removes them on un-audit. Both directions lock the goods rows first, and then move
 * stock through a StockBook. PostingTestHook is one process-wide function slot that is called
 * between steps and does nothing while it is empty.
 */
#include "documents/Posting.h"

#include "documents/DocStatus.h"
#include "documents/StockBook.h"

namespace {

std::function<void(const QString&)>& hookSlot()
{
    // Function-local static: one hook for the whole process, empty until set.
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void lockGoods(Db& db, const QList<DocumentLine>& lines)
{
    // One prepared query serves every line. All matching ids, across all lines, are locked in a
    // single lockRows call.
    Query find(db, QStringLiteral("SELECT id FROM sp WHERE ppgg=:ppgg AND txm=:txm AND dw=:dw"));
    QList<qint64> ids;
    for (const DocumentLine& l : lines) {
        find.bind(":ppgg", l.ppgg).bind(":txm", l.txm).bind(":dw", l.dw).exec();
        while (find.next())
            ids << find.integer("id");
    }
    db.lockRows(QStringLiteral("sp"), ids);
}

namespace PostingTestHook {
void set(std::function<void(const QString&)> hook) { hookSlot() = std::move(hook); }
void reach(const QString& step)
{
    if (hookSlot())
        hookSlot()(step);
}
} // namespace PostingTestHook

void postDocument(Db& db, const DocumentKind& kind, const PostingDocument& doc, const QList<DocumentLine>& lines)
{
    // The cost columns and their placeholders are both added only for kinds whose lines carry
    // cost, so they always appear together.
    const QString costCols = kind.linesCarryCost ? QStringLiteral(", cbjg, cbje, maoli") : QString();
    const QString costVals = kind.linesCarryCost ? QStringLiteral(", :cbjg, :cbje, :maoli") : QString();
    Query ledger(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je, %2, jsr%3) "
                                    "VALUES (:rq, :dh, :txm, :ppgg, :dw, :sl, :jg, :je, :party, :jsr%4)")
                         .arg(kind.ledgerTable, kind.partyField, costCols, costVals));
    // Goods rows are locked before the first stock read, so StockBook reads values that no other
    // copy can change before commit.
    lockGoods(db, lines);
    StockBook stock(db);
    const QString rq = doc.rq.toString(Qt::ISODate);
    for (const DocumentLine& line : lines) {
        ledger.bind(":rq", rq).bind(":dh", doc.dh).bind(":txm", line.txm).bind(":ppgg", line.ppgg);
        ledger.bind(":dw", line.dw).bind(":sl", line.sl).bind(":jg", line.jg).bind(":je", line.je);
        ledger.bind(":party", doc.party).bind(":jsr", doc.jsr);
        if (kind.linesCarryCost)
            ledger.bind(":cbjg", line.cbjg).bind(":cbje", line.cbje).bind(":maoli", line.maoli);
        ledger.exec();
        PostingTestHook::reach("ledger");
        stock.post(kind, line);
        PostingTestHook::reach("stock");
    }
    // A payment or receipt row is written only for kinds with money and a nonzero paid amount. It
    // is marked finished and carries kind.moneyRemark.
    if (kind.hasMoney() && !doc.paid.isZero()) {
        Query money(db, QStringLiteral("INSERT INTO %1 (rq, dh, %2, je, jsr, bz, shbj) VALUES (?,?,?,?,?,?,?)")
                            .arg(kind.moneyTable, kind.partyField));
        money.add(rq).add(doc.dh).add(doc.party).add(doc.paid).add(doc.jsr).add(kind.moneyRemark)
            .add(DocStatus::Finished).exec();
        PostingTestHook::reach("payment");
    }
}

void unpostDocument(Db& db, const DocumentKind& kind, const QString& dh)
{
    // The lines are reread from the database, so the stock taken back matches what was saved.
    const QList<DocumentLine> lines = allLines(db, kind, dh);
    lockGoods(db, lines);
    StockBook stock(db);
    for (const DocumentLine& line : lines) {
        stock.takeBack(kind, line);
        PostingTestHook::reach("stock");
    }
    Query ledger(db, QStringLiteral("DELETE FROM %1 WHERE dh=?").arg(kind.ledgerTable));
    ledger.add(dh).exec();
    PostingTestHook::reach("ledger");
    if (kind.hasMoney()) {
        // Every payment or receipt of the document goes, later ones included.
        Query money(db, QStringLiteral("DELETE FROM %1 WHERE dh=?").arg(kind.moneyTable));
        money.add(dh).exec();
        PostingTestHook::reach("payment");
    }
}
