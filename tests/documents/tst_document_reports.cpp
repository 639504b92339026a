/*
 * Builds list descriptors from DocumentReports and Commission and opens them with RowSet over
 * documents made through the test kit. The tests then compare rows, totals, column titles and row
 * colours. rowsOf flattens the visible cells into "a|b|c" strings, visibleFields lists the
 * unhidden columns, and sums reads each totals column, so every expectation is plain text. The
 * trailing bool passed to the report builders selects the view in which cost and profit appear. A
 * FixedClock fixes the day each document is dated, and setDate moves it between documents.
 */
#include "DocTestKit.h"

#include "core/RowSet.h"
#include "documents/DocumentReports.h"
#include "sales/Commission.h"

using namespace kit;
using namespace DocumentReports;

// The document lists, detail lists, summaries and the commission as the rows they return.
class TestDocumentReports : public QObject
{
    Q_OBJECT
    const DocumentKind& P = DocumentKind::purchase();
    const DocumentKind& R = DocumentKind::retail();
    const DocumentKind& W = DocumentKind::wholesale();

    // Every row, visible fields only, as "a|b|c" with numbers in plain form.
    static QStringList rowsOf(const Db& db, const ListDescriptor& list)
    {
        RowSet rows(db, list);
        // An open that fails with a message becomes a single row, so the comparison prints the
        // error. A failure without a message falls through to an empty fetch.
        if (!rows.open() && !rows.lastError().isEmpty())
            return {"error: " + rows.lastError()};
        rows.fetchAll();
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c) {
                if (rows.isHidden(rows.fields().at(c)))
                    continue;
                // Numbers print in plain form, for example 35 rather than 35.00.
                cells << (rows.type(c) == RowSet::Type::Number ? rows.number(r, c).toPlain() : rows.text(r, c));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList visibleFields(const Db& db, const ListDescriptor& list)
    {
        RowSet rows(db, list);
        rows.open();
        QStringList f;
        for (const QString& name : rows.fields())
            if (!rows.isHidden(name))
                f << name;
        return f;
    }
    static QString sums(const Db& db, const ListDescriptor& list)
    {
        RowSet rows(db, list);
        rows.open();
        QStringList s;
        // Produces one value per totals column, in the descriptor's order, joined by spaces.
        for (const QString& f : list.totals)
            s << rows.sum(f).toPlain();
        return s.join(u' ');
    }

    // A purchase of G1 (10 at 5), its return (−3 at 5) and G1 in a second unit, in December.
    static void purchases(Db& db, FixedClock& clock)
    {
        addGoods(db, {"G1", "水泥", "包"});
        QVERIFY(document(db, DocumentKind::purchase(), clock, {{"G1", "10", "5"}}).ok);
        QVERIFY(document(db, DocumentKind::purchase(), clock, {{"G1", "-3", "5"}}).ok);
        // The first purchase row is rewritten to 2 吨 worth 40, stored in ten-thousandths. That
        // leaves 包 with the −3 return at 5 and the second purchase of 10 at 5.
        Query(db, "UPDATE cgfx SET dw='吨', sl=20000, je=400000 WHERE id=(SELECT MIN(id) FROM cgfx)").exec();
        QVERIFY(document(db, DocumentKind::purchase(), clock, {{"G1", "10", "5"}}).ok);
    }

private slots:
    void summaryNetsReturnsAndKeepsUnitsApart()
    {
        TestDb t;
        FixedClock clock;
        purchases(t.db(), clock);
        const LedgerFilter all;
        // 包 nets 10 − 3 = 7, worth 50 − 15 = 35, while 吨 stays a row of its own.
        QCOMPARE(rowsOf(t.db(), summary(Family::Purchase, all, Grouping::None, true)),
                 (QStringList{"G1|水泥|包|7|35", "G1|水泥|吨|2|40"}));
        LedgerFilter in;
        in.sign = 1;
        // sign 1 keeps only incoming rows and drops the return, giving 包 10 worth 50. The totals
        // are 10 + 2 = 12 and 50 + 40 = 90.
        QCOMPARE(rowsOf(t.db(), summary(Family::Purchase, in, Grouping::None, true)),
                 (QStringList{"G1|水泥|包|10|50", "G1|水泥|吨|2|40"}));
        QCOMPARE(sums(t.db(), summary(Family::Purchase, in, Grouping::None, true)), QString("12 90"));
        // A drill-down from that row lists the return too: only the goods and the range carry over.
        DrillDown row{"G1", "水泥", "包", Grouping::None, {}, QDate(2026, 12, 1), QDate(2026, 12, 31)};
        QCOMPARE(rowsOf(t.db(), drillDown(Family::Purchase, row, true)).size(), 2);
        // The sign filter does not carry over, so the 10 and the −3 net to 7 worth 35.
        QCOMPARE(sums(t.db(), drillDown(Family::Purchase, row, true)), QString("7 35"));
        // Grouped by handler: the group column is titled and filled.
        const ListDescriptor byHandler = summary(Family::Purchase, all, Grouping::Handler, true);
        QCOMPARE(rowsOf(t.db(), byHandler).first(), QString("G1|水泥|包|7|35|李四"));
        RowSet rows(t.db(), byHandler);
        rows.open();
        QCOMPARE(rows.title("fenzu"), QString("经办人"));
        // A range before the documents: nothing.
        LedgerFilter old;
        old.from = QDate(2026, 1, 1);
        old.to = QDate(2026, 1, 31);
        QVERIFY(rowsOf(t.db(), summary(Family::Purchase, old, Grouping::None, true)).isEmpty());
    }

    void detailOpensOnTodayAndFiltersAsTyped()
    {
        TestDb t;
        FixedClock clock;
        // The code and name contain %, so the filters below show whether typed characters are
        // taken literally.
        addGoods(t.db(), {"G%", "50%水泥", "包", "0", "0", "0", "10"});
        QVERIFY(document(t.db(), R, clock, {{"G%", "2", "10"}}, SaveAction::Finish, "零售客户").ok);
        clock.setDate(QDate(2026, 12, 13));
        QVERIFY(document(t.db(), W, clock, {{"G%", "-1", "10"}}, SaveAction::Finish, "东方建材").ok);
        // Only the retail line falls on this day; the wholesale return was dated a day later.
        QCOMPARE(rowsOf(t.db(), detailOfDay(Family::Sales, QDate(2026, 12, 12), true)).size(), 1);
        LedgerFilter f;
        f.dh = "PFD";
        QCOMPARE(rowsOf(t.db(), detail(Family::Sales, f, true)).size(), 1);
        f = {};
        f.ppgg = "50%";
        // Both lines' names contain 50%, so both match.
        QCOMPARE(rowsOf(t.db(), detail(Family::Sales, f, true)).size(), 2);
        f.ppgg = "5_%";
        QCOMPARE(rowsOf(t.db(), detail(Family::Sales, f, true)).size(), 0); // _ is a plain character
        f = {};
        f.sign = -1;
        // Only the return remains. With the goods' cost at 0, its four totals are −1, −10, a cost
        // of 0 and a profit equal to the amount.
        QCOMPARE(sums(t.db(), detail(Family::Sales, f, true)), QString("-1 -10 0 -10"));
        // A reversed range is used as typed: nothing.
        f = {};
        f.from = QDate(2026, 12, 13);
        f.to = QDate(2026, 12, 12);
        QVERIFY(rowsOf(t.db(), detail(Family::Sales, f, true)).isEmpty());
    }

    // Cost and profit never reach anyone but the administrator: not in the rows, not in the totals.
    void costOnlyForTheAdministrator()
    {
        TestDb t;
        const LedgerFilter f;
        // Only this descriptor is built with true; every list in the loop below uses false.
        QVERIFY(visibleFields(t.db(), detail(Family::Sales, f, true)).contains("maoli"));
        for (const ListDescriptor& list : {detail(Family::Sales, f, false), detailOfDay(Family::Sales, QDate(2026, 12, 12), false),
                                           summary(Family::Sales, f, Grouping::Party, false),
                                           drillDown(Family::Sales, {"a", "b", "c", Grouping::Party, "x", {}, {}}, false)}) {
            const QStringList fields = visibleFields(t.db(), list);
            QVERIFY2(!fields.contains("cbje") && !fields.contains("maoli") && !fields.contains("zcb")
                         && !fields.contains("zmaoli"),
                     qPrintable(fields.join(',')));
            // Without cost and profit, only two totals remain.
            QCOMPARE(list.totals.size(), 2);
        }
    }

    void documentListHeldFirstThenQueried()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "水泥", "包", "0", "0", "0", "10"});
        QVERIFY(document(t.db(), W, clock, {{"G1", "1", "10"}}, SaveAction::Hold, "东方建材").ok);
        QVERIFY(document(t.db(), R, clock, {{"G1", "1", "10"}}, SaveAction::Hold, "零售客户").ok);
        // The finished wholesale is 2 × 10 = 20 with 5 paid, leaving 15 owed. It is the only debt
        // row below.
        QVERIFY(document(t.db(), W, clock, {{"G1", "2", "10"}}, SaveAction::Finish, "东方建材", d("5")).ok);
        // First shown: held only, by number (PFD before XSD), with their sums.
        const ListDescriptor first = documents(Family::Sales, {});
        const QStringList held = rowsOf(t.db(), first);
        QCOMPARE(held.size(), 2);
        QVERIFY(held.at(0).contains("PFD") && held.at(1).contains("XSD"));
        // Totals over the two held documents, one unit at 10 each: 2 units and 20 in amount, with
        // 0 in the last column.
        QCOMPARE(sums(t.db(), first), QString("2 20 20 20 0"));
        // Queried: everything by id; PFD selects wholesale; debt only.
        DocFilter q;
        q.queried = true;
        QCOMPARE(rowsOf(t.db(), documents(Family::Sales, q)).size(), 3);
        q.dh = "PFD";
        // The PFD prefix keeps the two wholesale documents, the held one and the finished one.
        QCOMPARE(rowsOf(t.db(), documents(Family::Sales, q)).size(), 2);
        q.status = Status::Audited;
        q.debtOnly = true;
        // Requiring audited with a debt leaves only the finished wholesale.
        QCOMPARE(rowsOf(t.db(), documents(Family::Sales, q)).size(), 1);
        // Held rows light green, debt rows red.
        RowSet owed(t.db(), documents(Family::Sales, q));
        owed.open();
        QVERIFY(owed.look(0).red && !owed.look(0).green);
        RowSet rows(t.db(), first);
        rows.open();
        QVERIFY(rows.look(0).green && !rows.look(0).red);
        QCOMPARE(rows.title("rq"), QString("销售日期"));
    }

    void commission()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "水泥", "包", "0", "0", "0", "20"});
        Query(t.db(), "UPDATE sp SET slt=5000, jet=200").exec(); // 0.5 a unit, 0.02 of the amount
        QVERIFY(document(t.db(), R, clock, {{"G1", "10", "20"}}, SaveAction::Finish, "零售客户").ok);
        const ListDescriptor report = Commission::report({}, std::nullopt, std::nullopt);
        // 10 units at 20 earn 10 × 0.5 = 5 by quantity and 200 × 0.02 = 4 by amount, 9 in all,
        // credited to the document's handler.
        QCOMPARE(rowsOf(t.db(), report), QStringList{"李四|5|4|9"});
        QCOMPARE(sums(t.db(), report), QString("5 4 9"));
        // The goods' current rates count, at the next run.
        Query(t.db(), "UPDATE sp SET slt=10000").exec();
        // slt 10000 is 1 a unit, giving 10 by quantity and 14 in all. The same descriptor picks up
        // the new rate when it is opened again.
        QCOMPARE(rowsOf(t.db(), report), QStringList{"李四|10|4|14"});
        // A fraction below a ten-thousandth of each product sums exactly before rounding once.
        Query(t.db(), "UPDATE sp SET slt=1, jet=0").exec(); // 0.0001 × 10 = 0.001
        QCOMPARE(rowsOf(t.db(), report), QStringList{"李四|0.001|0|0.001"});
        // Renamed goods earn nothing; a name that matches nobody lists nobody.
        Query(t.db(), "UPDATE sp SET ppgg='水泥P.O'").exec();
        // Changing only ppgg in sp empties the report.
        QVERIFY(rowsOf(t.db(), report).isEmpty());
        Query(t.db(), "UPDATE sp SET ppgg='水泥'").exec();
        QVERIFY(rowsOf(t.db(), Commission::report("王", std::nullopt, std::nullopt)).isEmpty());
        // A range that excludes the sale also lists nobody.
        QVERIFY(rowsOf(t.db(), Commission::report({}, QDate(2026, 11, 1), QDate(2026, 11, 30))).isEmpty());
    }

    void commissionReturnIsRed()
    {
        TestDb t;
        FixedClock clock;
        addGoods(t.db(), {"G1", "水泥", "包", "0", "0", "0", "20"});
        Query(t.db(), "UPDATE sp SET slt=5000, jet=200").exec();
        QVERIFY(document(t.db(), R, clock, {{"G1", "-3", "20"}}, SaveAction::Finish, "零售客户").ok);
        const ListDescriptor report = Commission::report({}, std::nullopt, std::nullopt);
        // Returning 3 at 20 gives −3 × 0.5 = −1.5 and −60 × 0.02 = −1.2, −2.7 in all, and the row
        // is coloured red.
        QCOMPARE(rowsOf(t.db(), report), QStringList{"李四|-1.5|-1.2|-2.7"});
        RowSet rows(t.db(), report);
        rows.open();
        QVERIFY(rows.look(0).red);
    }
};

QTEST_MAIN(TestDocumentReports)
#include "tst_document_reports.moc"
