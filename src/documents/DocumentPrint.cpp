/*
 * Turns a document header, its lines and the operator's name into a DocumentPrintout. It picks the
 * kind's print form and fills named slots from the header. Settlement slots and the shop footer
 * are added only for kinds that print settlement. Each line becomes one row of five texts.
 */
#include "documents/DocumentPrint.h"

#include "printing/PrintForms.h"

DocumentPrintout documentPrintout(const Db& db, const DocumentKind& kind, const DocumentHeader& h,
                                  const QList<DocumentLine>& lines, const QString& operatorName)
{
    // The same suffix is passed for both amounts in capitals, the total and the debt.
    const QString capitals = QStringLiteral("(大写)");
    DocumentPrintout p;
    p.form = Print::formByName(kind.printForm);
    Print::Slots& s = p.slotValues;
    s.insert("title", Print::titleFor(db, kind.printTitle));
    s.insert(kind.partyField, h.party);
    s.insert("bz", h.bz);
    s.insert("dh", h.dh);
    s.insert("rq", h.rq.toString(Qt::ISODate));
    s.insert("jsr", h.jsr);
    s.insert("zhidan", operatorName);
    // The quantity total prints in plain form without a sign. Money totals get the currency mark
    // in front.
    s.insert("hjsl", h.hjsl.toPlain());
    s.insert("hjje", QStringLiteral("￥") + h.hjje.toPlain());
    s.insert("hjdx", Print::amountInCapitals(h.hjje, capitals, kind.negativeMark));
    // Kinds without this flag leave the settlement, debt and footer slots unset.
    if (kind.printShowsSettlement) {
        s.insert("yse", QStringLiteral("￥") + h.due.toPlain());
        s.insert("sse", QStringLiteral("￥") + h.paid.toPlain());
        // The debt line: what is still owed, or what was handed back beyond the refund; both its
        // labels stay blank on a sale settled in full.
        const Decimal4 owed = h.due - h.paid;
        // Example: due 100 and paid 100 give owed 0, so the caption and the capitals are blank.
        // Due 100 and paid 60 give 40. Paid above due gives a negative amount, which is printed
        // with kind.negativeMark.
        s.insert("caption.qk", owed.isZero() ? QString() : QStringLiteral("欠款:"));
        s.insert("qkdx", owed.isZero() ? QString() : Print::amountInCapitals(owed, capitals, kind.negativeMark));
        const Print::Slots footer = Print::shopFooterSlots(db);
        for (auto it = footer.begin(); it != footer.end(); ++it)
            s.insert(it.key(), it.value());
    }
    QList<QStringList> rows;
    // The quantity prints in plain form, while price and amount always print with two decimals.
    for (const DocumentLine& l : lines)
        rows << QStringList{l.ppgg, l.dw, l.sl.toPlain(), l.jg.toFixed2(), l.je.toFixed2()};
    // The field names tie each of the five texts to a row field of the form, in the same order as
    // the row built above.
    p.rows = Print::PrintRows::fromTable({"ppgg", "dw", "sl", "jg", "je"}, rows);
    return p;
}
