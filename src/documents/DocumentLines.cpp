/*
 * Stages the lines of a document under entry in the kind's line table. Each row carries bj (Added,
 * Confirmed or Deleted) and an owner, so one copy's edits can be confirmed or thrown away. New
 * lines go in as Added under the connection's owner. Deleting a confirmed line marks it Deleted
 * rather than removing it. Staging::confirm makes the own Added rows Confirmed and drops the own
 * Deleted ones, and discardOf does the reverse. Goods lookups resolve a code, or a code with spec
 * and unit, to a single row and refuse a shared match. lineInputOf and addLine turn a request into
 * a stored line with its amount, plus cost and margin for kinds whose lines carry cost. cleanStale
 * discards what owners that are no longer alive left staged.
 */
#include "documents/DocumentLines.h"

#include "core/Guarded.h"
#include "core/BoxText.h"
#include "core/Messages.h"
#include "documents/DocStatus.h"
#include "documents/DocumentMessages.h"
#include "documents/Numbering.h"

namespace {

// readLine reads exactly these columns, with the cost columns only when linesCarryCost is set; the
// two must change together.
QString lineColumns(const DocumentKind& kind)
{
    return kind.linesCarryCost ? QStringLiteral("id, dh, txm, ppgg, dw, sl, jg, je, cbjg, cbje, maoli, bj")
                               : QStringLiteral("id, dh, txm, ppgg, dw, sl, jg, je, bj");
}

DocumentLine readLine(const DocumentKind& kind, const Query& q)
{
    DocumentLine l;
    l.id = q.integer("id");
    l.dh = q.text("dh");
    l.txm = q.text("txm");
    l.ppgg = q.text("ppgg");
    l.dw = q.text("dw");
    l.sl = q.number("sl");
    l.jg = q.number("jg");
    l.je = q.number("je");
    if (kind.linesCarryCost) {
        l.cbjg = q.number("cbjg");
        l.cbje = q.number("cbje");
        l.maoli = q.number("maoli");
    }
    l.bj = q.text("bj");
    return l;
}

std::optional<DocumentLine> lineById(const Db& db, const DocumentKind& kind, qint64 id)
{
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(lineColumns(kind), kind.lineTable));
    q.add(id).exec();
    if (!q.next())
        return std::nullopt;
    return readLine(kind, q);
}

// Always yields a value. price is read from the kind's price field, so goodsColumns must select
// that field.
std::optional<GoodsMatch> readGoods(const DocumentKind& kind, const Query& q)
{
    GoodsMatch g;
    g.id = q.integer("id");
    g.txm = q.text("txm");
    g.ppgg = q.text("ppgg");
    g.dw = q.text("dw");
    g.price = q.number(kind.priceField);
    g.kcsl = q.number("kcsl");
    g.kcjg = q.number("kcjg");
    return g;
}

QString goodsColumns(const DocumentKind& kind)
{
    // kcjg is both the movement price and the sales cost; select it once.
    return kind.priceField == QLatin1String("kcjg")
               ? QStringLiteral("id, txm, ppgg, dw, kcsl, kcjg")
               : QStringLiteral("id, txm, ppgg, dw, kcsl, kcjg, %1").arg(kind.priceField);
}

// A number with no header row, or a held header, counts as not finished, so lines may still be
// staged under it.
bool documentFinished(const Db& db, const DocumentKind& kind, const QString& dh)
{
    return scalar(db,
                  QStringLiteral("SELECT count(*) FROM %1 WHERE dh=? AND shbj=?").arg(kind.headerTable),
                  {dh, DocStatus::Finished})
               .toLongLong()
           > 0;
}

template <typename F>
Outcome guarded(F&& body)
{
    return guardedWrite(std::forward<F>(body), DocMsg::operationFailed);
}

} // namespace

// The code is trimmed before the query. LIMIT 2 lets a second row show that the code is shared,
// and a shared code gives no match rather than an arbitrary one.
std::optional<GoodsMatch> lookupCode(const Db& db, const DocumentKind& kind, const QString& txm)
{
    const QString code = boxText(txm);
    if (code.isEmpty())
        return std::nullopt;
    Query q(db, QStringLiteral("SELECT %1 FROM sp WHERE txm=? ORDER BY id LIMIT 2").arg(goodsColumns(kind)));
    q.add(code).exec();
    if (!q.next())
        return std::nullopt;
    auto g = readGoods(kind, q);
    if (q.next())
        return std::nullopt; // a shared code is entered through the goods picker
    return g;
}

std::optional<GoodsMatch> goodsById(const Db& db, const DocumentKind& kind, qint64 spId)
{
    Query q(db, QStringLiteral("SELECT %1 FROM sp WHERE id=?").arg(goodsColumns(kind)));
    q.add(spId).exec();
    if (!q.next())
        return std::nullopt;
    return readGoods(kind, q);
}

// With neither spec nor unit given this is lookupCode. Otherwise only the filters given are added.
// *several becomes true only when at least two rows match.
std::optional<GoodsMatch> lookupGoods(const Db& db, const DocumentKind& kind, const QString& txm,
                                      const std::optional<QString>& ppgg, const std::optional<QString>& dw,
                                      bool* several)
{
    if (several)
        *several = false;
    if (!ppgg && !dw)
        return lookupCode(db, kind, txm);
    QString sql = QStringLiteral("SELECT %1 FROM sp WHERE txm=?").arg(goodsColumns(kind));
    QVariantList args{txm};
    if (ppgg) {
        sql += QStringLiteral(" AND ppgg=?");
        args << *ppgg;
    }
    if (dw) {
        sql += QStringLiteral(" AND dw=?");
        args << *dw;
    }
    Query q(db, sql + QStringLiteral(" ORDER BY id LIMIT 2"));
    for (const QVariant& a : args)
        q.add(a);
    q.exec();
    if (!q.next())
        return std::nullopt;
    auto g = readGoods(kind, q);
    if (q.next()) {
        if (several)
            *several = true;
        return std::nullopt;
    }
    return g;
}

// The request is refused when the match is ambiguous, or when no goods match and the request lacks
// any of spec, unit and price. Unknown goods are allowed only with all three, and the line is then
// built from the request's own values. Its cost stays absent, so addLine looks it up.
Outcome lineInputOf(const Db& db, const DocumentKind& kind, const LineRequest& request, LineInput* in)
{
    bool several = false;
    const auto goods = lookupGoods(db, kind, request.txm, request.ppgg, request.dw, &several);
    if (!goods && (several || !(request.ppgg && request.dw && request.jg)))
        return Outcome::refused(DocMsg::GoodsMissing, kind.goodsMissingField);
    in->txm = request.txm;
    in->ppgg = goods ? goods->ppgg : *request.ppgg;
    in->dw = goods ? goods->dw : *request.dw;
    in->sl = request.sl;
    // goods is present whenever jg is absent, because the check above refuses an unmatched request
    // without a price.
    in->jg = request.jg ? *request.jg : goods->price;
    in->cost = goods ? std::optional<Decimal4>(goods->kcjg) : std::nullopt;
    return Outcome::done();
}

// Checks run in this order: spec present, quantity non-zero, price not negative, well-formed
// number, document not finished. A negative quantity passes. Quantity and price are rounded before
// the amount. For example, sl 3 and jg 2.333 become jg 2.33 and je 6.99.
Outcome addLine(Db& db, const DocumentKind& kind, const QString& dh, const LineInput& in)
{
    return guarded([&] {
        const Decimal4 sl = in.sl.round2();
        const Decimal4 jg = in.jg.round2();
        const QString ppgg = boxText(in.ppgg);
        if (ppgg.isEmpty())
            return Outcome::refused(DocMsg::GoodsMissing, kind.goodsMissingField);
        if (sl.isZero())
            return Outcome::refused(DocMsg::QuantityZero, "sl");
        if (jg.isNegative())
            return Outcome::refused(DocMsg::PriceNegative, "jg");
        if (!Numbering::isWellFormed(kind, dh))
            return Outcome::refused(DocMsg::WrongNumber);
        if (documentFinished(db, kind, dh))
            return Outcome::refused(DocMsg::NotHeld);
        const QString txm = boxText(in.txm);
        const QString dw = boxText(in.dw);
        const Decimal4 je = (sl * jg).round2();
        // When no cost is given, the cost price is the kcjg of the first goods row with the same
        // code, spec and unit. Margin is amount less cost amount. For example, sl 2, jg 10 and
        // cbjg 7.5 give je 20, cbje 15 and maoli 5.
        if (kind.linesCarryCost) {
            Decimal4 cbjg;
            if (in.cost) {
                cbjg = *in.cost;
            } else {
                const QVariant v = scalar(
                    db, QStringLiteral("SELECT kcjg FROM sp WHERE txm=? AND ppgg=? AND dw=? ORDER BY id LIMIT 1"),
                    {txm, ppgg, dw});
                cbjg = Decimal4::fromRaw(v.toLongLong());
            }
            const Decimal4 cbje = (cbjg * sl).round2();
            Query q(db, QStringLiteral("INSERT INTO %1 (dh, txm, ppgg, dw, sl, jg, je, cbjg, cbje, maoli, bj, owner)"
                                       " VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")
                            .arg(kind.lineTable));
            q.add(dh).add(txm).add(ppgg).add(dw).add(sl).add(jg).add(je).add(cbjg).add(cbje)
                .add(je - cbje).add(Staging::Added).add(db.owner()).exec();
            // The outcome's detail carries the new row's id.
            return Outcome::done(QString::number(q.lastInsertId()));
        }
        Query q(db, QStringLiteral("INSERT INTO %1 (dh, txm, ppgg, dw, sl, jg, je, bj, owner) VALUES (?,?,?,?,?,?,?,?,?)")
                        .arg(kind.lineTable));
        q.add(dh).add(txm).add(ppgg).add(dw).add(sl).add(jg).add(je).add(Staging::Added).add(db.owner()).exec();
        return Outcome::done(QString::number(q.lastInsertId()));
    });
}

// A picked goods row becomes one unit at the kind's price, with the row's kcjg as cost, checked as
// any typed line is.
Outcome addPickedGoods(Db& db, const DocumentKind& kind, const QString& dh, qint64 spId)
{
    return guarded([&] {
        const auto g = goodsById(db, kind, spId);
        if (!g)
            return Outcome::refused(DocMsg::GoodsMissing, kind.goodsMissingField);
        LineInput in{g->txm, g->ppgg, g->dw, Decimal4::fromInt(1), g->price, g->kcjg};
        return addLine(db, kind, dh, in);
    });
}

// Only quantity and price change. A kind whose line price is not editable keeps the stored jg.
// Number format is not checked again because the line already exists under its number.
Outcome changeLine(Db& db, const DocumentKind& kind, qint64 lineId, Decimal4 slIn, Decimal4 jgIn)
{
    return guarded([&] {
        const auto line = lineById(db, kind, lineId);
        if (!line || line->bj == Staging::Deleted)
            return Outcome::refused(DocMsg::NoLineToChange);
        const Decimal4 sl = slIn.round2();
        const Decimal4 jg = kind.linePriceEditable ? jgIn.round2() : line->jg;
        if (sl.isZero())
            return Outcome::refused(DocMsg::QuantityZero, "sl");
        if (jg.isNegative())
            return Outcome::refused(DocMsg::PriceNegative, "jg");
        if (documentFinished(db, kind, line->dh))
            return Outcome::refused(DocMsg::NotHeld);
        const Decimal4 je = (sl * jg).round2();
        if (kind.linesCarryCost) {
            // The cost price stays the one of the moment the line was made.
            const Decimal4 cbje = (line->cbjg * sl).round2();
            Query q(db, QStringLiteral("UPDATE %1 SET sl=?, jg=?, je=?, cbje=?, maoli=? WHERE id=?")
                            .arg(kind.lineTable));
            q.add(sl).add(jg).add(je).add(cbje).add(je - cbje).add(lineId).exec();
        } else {
            Query q(db, QStringLiteral("UPDATE %1 SET sl=?, jg=?, je=? WHERE id=?").arg(kind.lineTable));
            q.add(sl).add(jg).add(je).add(lineId).exec();
        }
        return Outcome::done(QString::number(lineId));
    });
}

// Added and Deleted rows are both gone as far as the editor is concerned, so a Deleted line cannot
// be deleted again.
Outcome deleteLine(Db& db, const DocumentKind& kind, qint64 lineId)
{
    return guarded([&] {
        const auto line = lineById(db, kind, lineId);
        if (!line || line->bj == Staging::Deleted)
            return Outcome::refused(DocMsg::NoLineToDelete);
        if (documentFinished(db, kind, line->dh))
            return Outcome::refused(DocMsg::NotHeld);
        if (line->bj == Staging::Added) {
            // Never saved: nothing to bring back if the edit is abandoned.
            Query q(db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(kind.lineTable));
            q.add(lineId).exec();
        } else {
            Query q(db, QStringLiteral("UPDATE %1 SET bj=?, owner=? WHERE id=?").arg(kind.lineTable));
            q.add(Staging::Deleted).add(db.owner()).add(lineId).exec();
        }
        return Outcome::done(QString::number(lineId));
    });
}

// When editing, all confirmed lines plus this owner's added lines are shown; deleted rows of any
// owner are hidden. A new document shows only this owner's added lines.
LineFilter shownLinesFilter(const QString& dh, bool editing, const QString& owner)
{
    // Lines staged by another copy of the program under the same number are never shown.
    if (editing)
        return {QStringLiteral("dh=? AND (bj=? OR (bj=? AND owner=?))"),
                {dh, Staging::Confirmed, Staging::Added, owner}};
    return {QStringLiteral("dh=? AND bj=? AND owner=?"), {dh, Staging::Added, owner}};
}

ListDescriptor shownLinesList(const DocumentKind& kind, const QString& dh, bool editing, const QString& owner)
{
    const LineFilter filter = shownLinesFilter(dh, editing, owner);
    ListDescriptor d;
    d.name = QStringLiteral("document lines");
    d.select = QStringLiteral("id, txm, ppgg, dw, sl, jg, je");
    d.from = kind.lineTable;
    d.where = filter.where;
    d.args = filter.args;
    d.orderBy = QStringLiteral("id");
    d.captionTable = kind.lineTable;
    // id is selected for the row actions but not shown as a column.
    d.columns << Rows::hidden(QStringLiteral("id"));
    return d;
}

QList<DocumentLine> documentLines(const Db& db, const DocumentKind& kind, const QString& dh, bool editing)
{
    const LineFilter filter = shownLinesFilter(dh, editing, db.owner());
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY id")
                    .arg(lineColumns(kind), kind.lineTable, filter.where));
    for (const QVariant& a : filter.args)
        q.add(a);
    q.exec();
    QList<DocumentLine> out;
    while (q.next())
        out << readLine(kind, q);
    return out;
}

// Every row that is not Added, so this owner's pending deletions are still included: the document
// as last saved.
QList<DocumentLine> savedLines(const Db& db, const DocumentKind& kind, const QString& dh)
{
    QList<DocumentLine> out;
    for (const DocumentLine& l : allLines(db, kind, dh))
        if (l.bj != Staging::Added)
            out << l;
    return out;
}

QList<DocumentLine> allLines(const Db& db, const DocumentKind& kind, const QString& dh)
{
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE dh=? ORDER BY id").arg(lineColumns(kind), kind.lineTable));
    q.add(dh).exec();
    QList<DocumentLine> out;
    while (q.next())
        out << readLine(kind, q);
    return out;
}

// Sums whatever list it is given; an empty list gives zero count and zero totals.
LineTotals totalsOf(const QList<DocumentLine>& lines)
{
    LineTotals t;
    for (const DocumentLine& l : lines) {
        ++t.count;
        t.hjsl += l.sl;
        t.hjje += l.je;
    }
    return t;
}

// The discard runs inside one transaction, so a failure leaves the staging as it was.
Outcome abandonDocument(Db& db, const DocumentKind& kind, const QString& dh)
{
    return guarded([&] {
        WriteTransaction tx(db);
        Staging::discard(db, kind, dh);
        tx.commit();
        return Outcome::done(dh);
    });
}

namespace Staging {

void confirm(Db& db, const DocumentKind& kind, const QString& dh)
{
    // Clearing the owner takes confirmed rows out of every copy's staging and out of cleanStale's
    // search, which looks only at rows with an owner.
    Query up(db, QStringLiteral("UPDATE %1 SET bj=?, owner='' WHERE dh=? AND bj=? AND owner=?").arg(kind.lineTable));
    up.add(Confirmed).add(dh).add(Added).add(db.owner()).exec();
    Query del(db, QStringLiteral("DELETE FROM %1 WHERE dh=? AND bj=? AND owner=?").arg(kind.lineTable));
    del.add(dh).add(Deleted).add(db.owner()).exec();
}

void discard(Db& db, const DocumentKind& kind, const QString& dh)
{
    discardOf(db, kind, dh, db.owner());
}

// The reverse of confirm for one owner: its added rows are removed, and its deleted rows become
// Confirmed again with no owner.
void discardOf(Db& db, const DocumentKind& kind, const QString& dh, const QString& owner)
{
    Query del(db, QStringLiteral("DELETE FROM %1 WHERE dh=? AND bj=? AND owner=?").arg(kind.lineTable));
    del.add(dh).add(Added).add(owner).exec();
    Query up(db, QStringLiteral("UPDATE %1 SET bj=?, owner='' WHERE dh=? AND bj=? AND owner=?").arg(kind.lineTable));
    up.add(Confirmed).add(dh).add(Deleted).add(owner).exec();
}

// Only this owner's Added rows follow the new number; confirmed and deleted rows keep the old one.
void moveOwn(Db& db, const DocumentKind& kind, const QString& from, const QString& to)
{
    Query move(db, QStringLiteral("UPDATE %1 SET dh=? WHERE dh=? AND bj=? AND owner=?").arg(kind.lineTable));
    move.add(to).add(from).add(Added).add(db.owner()).exec();
}

// The (number, owner) pairs are read into a list before any discard runs. Pairs of this connection
// or of an owner still alive are skipped. Each other pair is discarded in its own transaction, and
// the count of pairs discarded is returned.
int cleanStale(Db& db, const DocumentKind& kind)
{
    QList<QPair<QString, QString>> stale; // (number, owner)
    Query q(db, QStringLiteral("SELECT dh, owner FROM %1 WHERE owner<>'' GROUP BY dh, owner").arg(kind.lineTable));
    q.exec();
    while (q.next())
        stale.append({q.text("dh"), q.text("owner")});
    int cleaned = 0;
    for (const auto& [dh, owner] : stale) {
        if (owner == db.owner() || db.ownerAlive(owner))
            continue;
        WriteTransaction tx(db);
        discardOf(db, kind, dh, owner);
        tx.commit();
        ++cleaned;
    }
    return cleaned;
}

} // namespace Staging
