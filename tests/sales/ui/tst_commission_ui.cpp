// The commission window: what each handler earned at the goods' current rates, driven by its
// buttons and keys.
#include "../../documents/DocTestKit.h"
#include "../../masterdata/ui/MasterUiKit.h"
#include "KeyboardKit.h"

#include "sales/ui/TFxstj3.h"
#include "widgets/DateRange.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

using namespace kit;

namespace
{

// Joins each grid row's yuangong, sltc, jetc and ztc with "|", so a whole result compares as one
// list.
QStringList rowsOf(const DataGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << QStringList{g.text(r, "yuangong"), g.number(r, "sltc").toPlain(),
                           g.number(r, "jetc").toPlain(), g.number(r, "ztc").toPlain()}
                   .join(u'|');
    return out;
}

// A sale by handler jsr: quantity and amount of goods G1.
void sale(Db& db, const Clock& clock, const char* sl, const char* jg, const QString& jsr)
{
    const Outcome r =
        document(db, DocumentKind::retail(), clock, {{"G1", sl, jg}}, SaveAction::Finish, "散客");
    QVERIFY2(r.ok, qPrintable(r.message));
    // The handler is rewritten in both xsglz and xsfx so that the commission run credits the sale
    // to jsr.
    Query(db, "UPDATE xsglz SET jsr=? WHERE dh=?").add(jsr).add(r.detail).exec();
    Query(db, "UPDATE xsfx SET jsr=? WHERE dh=?").add(jsr).add(r.detail).exec();
}

} // namespace

class TestCommissionUi : public QObject
{
    Q_OBJECT

private slots:
    void earnsAtTheCurrentRates()
    {
        MasterUi f;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包", "100", "500", "5"});
        // G1's rates are slt 0.5 per unit and jet 0.02 of the amount.
        Query(db, "UPDATE sp SET slt=?, jet=? WHERE txm='G1'").add(d("0.5")).add(d("0.02")).exec();
        sale(db, f.clock, "10", "20", "A");
        sale(db, f.clock, "-30", "20", "B"); // a return beyond the sales: negative, red

        // The window is created on the heap and watched through a QPointer because Escape closes
        // and deletes it, which the last check waits for.
        auto* w = new TFxstj3(f.ctx);
        QPointer<TFxstj3> guard(w);
        w->show();
        // Made active so the keyboard helpers send their keys to this window and focusName reports
        // its focused box.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(keyboard::focusName(), QString("Edit1"));
        QCOMPARE(w->statusTexts(), (QStringList{"总计", "0.00", "0.00", "0.00"}));
        // Printing before any run is refused.
        w->printList();
        QCOMPARE(f.prompt.last(), QString("数据表未打开，请先统计！"));

        click(w, "SB77");
        QCOMPARE(f.prompt.last(), QString("统计完毕！"));
        // A: 10 × 0.5 = 5 and 200 × 0.02 = 4, total 9. B: -30 × 0.5 = -15 and -600 × 0.02 = -12,
        // total -27. The status row sums them to -10, -8 and -18.
        QCOMPARE(rowsOf(*w->grid()), (QStringList{"A|5|4|9", "B|-15|-12|-27"}));
        QVERIFY(!w->grid()->rowLook(0).red);
        QVERIFY(w->grid()->rowLook(1).red);
        QCOMPARE(w->statusTexts(), (QStringList{"总计", "-10", "-8", "-18"}));

        // A part of a name; a changed rate counts for past sales at the next run.
        Query(db, "UPDATE sp SET slt=? WHERE txm='G1'").add(d("1")).exec();
        // Typing A keeps only that handler, who earns 10 × 1 = 10 plus 4 at the new rate.
        keyboard::typeText("A");
        click(w, "SB77");
        QCOMPARE(rowsOf(*w->grid()), QStringList{"A|10|4|14"});

        // Renamed goods earn nothing.
        Query(db, "UPDATE sp SET ppgg='水泥（袋）' WHERE txm='G1'").exec();
        click(w, "SB77");
        QCOMPARE(rowsOf(*w->grid()), QStringList{});

        // The date range: Enter walks 员工, the box and the dates.
        w->employeeBox()->setFocus();
        QVERIFY(keyboard::press(Qt::Key_Return));
        QCOMPARE(keyboard::focusName(), QString("CheckBox1"));
        QVERIFY(keyboard::press(Qt::Key_Return));
        QCOMPARE(keyboard::focusName(), QString("DateTimePicker1"));

        Print::Slots printed;
        Print::PrintRows rows;
        Query(db, "UPDATE sp SET ppgg='水泥' WHERE txm='G1'").exec();
        // With the range set to the clock's day and no name filter, both handlers count at slt 1:
        // 14 and -30 − 12 = -42, so the printed total is -28.
        w->dates()->setChecked(true);
        w->dates()->setRange(f.clock.today(), f.clock.today());
        w->employeeBox()->clear();
        click(w, "SB77");
        // Set after the run and before SB88, the handler captures the form, its slots and its rows
        // in place of a real preview.
        w->setPreviewHandler(
            [&](const Print::PrintForm& form, const Print::Slots& s, const Print::PrintRows& r) {
                QCOMPARE(form.name, QString("TFdyxstj3"));
                printed = s;
                rows = r;
            });
        click(w, "SB88");
        QVERIFY(printed.value("title").endsWith("销售统计表（提成）"));
        QCOMPARE(printed.value("ztc"), QString("-28"));
        QCOMPARE(rows.count(), 2);

        // Escape closes the window, and QTRY_VERIFY waits until the guard sees it deleted.
        QVERIFY(keyboard::press(Qt::Key_Escape));
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(TestCommissionUi)
#include "tst_commission_ui.moc"
