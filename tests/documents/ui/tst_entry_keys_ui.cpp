// The entry windows at the keyboard: every key goes to the widget that has the focus.
#include "EntryTestKit.h"
#include "KeyboardKit.h"

#include "purchasing/ui/TFtjcgd1.h"
#include "sales/ui/TFtjxsd1.h"

using namespace entrykit;
using namespace keyboard;

// Each test gets a fresh Shop from init() and loses it in cleanup(), so no rows or windows carry
// over from one data row to the next.
class TstEntryKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;

    // A kind of "purchase" gives TFtjcgd1 and "retail" gives TFtjxsd1; any other text, such as
    // "wholesale", falls through to TFtjpfd1. All three are built on shop->ctx.
    std::unique_ptr<DocumentEntryWindow> window(const QString& kind)
    {
        if (kind == u"purchase")
            return std::make_unique<TFtjcgd1>(shop->ctx);
        if (kind == u"retail")
            return std::make_unique<TFtjxsd1>(shop->ctx);
        return std::make_unique<TFtjpfd1>(shop->ctx);
    }
    // From the code box to the quantity box, by Enter or by Tab.
    static bool toQuantity(const QString& how)
    {
        // The Enter route must put the focus on "sl" after one press.
        if (how == u"enter")
            return press(Qt::Key_Return) && focusName() == u"sl";
        // The Tab route presses at most five times and stops once "sl" has the focus. If it is
        // still elsewhere after five presses, the function returns false.
        for (int i = 0; i < 5 && focusName() != u"sl"; ++i)
            press(Qt::Key_Tab);
        return focusName() == u"sl";
    }

private slots:
    void init()
    {
        shop = std::make_unique<Shop>();
        // The expected je values in the data rows come from C5 below: 50 × 4 = 200.00 for
        // purchase, 3 × 9 = 27.00 for retail and 5 × 7 = 35.00 for wholesale.
        shop->goods("R1", "白水泥", "10", "60", "6", "5", "10", "8");
        shop->goods("C5", "石膏板", "10", "50", "5", "4", "9", "7");
    }
    void cleanup() { shop.reset(); }

    // The quantity stays for the next line, and typing over it replaces it.
    void typedQuantityReplacesTheKeptOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("je"); // of the second line
        QTest::newRow("purchase, Enter") << "purchase" << "enter" << "100" << "50" << "200.00";
        QTest::newRow("purchase, Tab") << "purchase" << "tab" << "100" << "50" << "200.00";
        QTest::newRow("retail, Enter") << "retail" << "enter" << "10" << "3" << "27.00";
        QTest::newRow("retail, Tab") << "retail" << "tab" << "10" << "3" << "27.00";
        // Wholesale is checked by Enter only.
        QTest::newRow("wholesale, Enter") << "wholesale" << "enter" << "2" << "5" << "35.00";
    }
    void typedQuantityReplacesTheKeptOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto w = window(kind);
        show(*w);
        box(w.get(), "txm")->setFocus();
        QVERIFY(typeText("R1"));
        // The first line always reaches the quantity by Enter; only the second line uses the row's
        // way of getting there.
        QVERIFY(toQuantity("enter"));
        QVERIFY(typeText(first));
        QVERIFY(press(Qt::Key_Return)); // adds the line
        // Adding a line sends the focus back to the code box, and the quantity box keeps the first
        // quantity for the next line.
        QCOMPARE(focusName(), QStringLiteral("txm"));
        QCOMPARE(box(w.get(), "sl")->text(), first);
        QVERIFY(typeText("C5"));
        QVERIFY(toQuantity(how));
        QVERIFY(typeText(second));
        // Had the typing been appended to the kept text, "100" then "50" would read "10050" here.
        QCOMPARE(box(w.get(), "sl")->text(), second);
        QVERIFY(press(Qt::Key_Return));
        // No prompt may have been shown while the lines were added.
        QCOMPARE(shop->prompt.texts(), QStringList());
        // Retail and wholesale lines are both read from xsglc.
        const QString table = kind == u"purchase" ? "cgglc" : "xsglc";
        QCOMPARE(shop->number(QStringLiteral("SELECT sl FROM %1 WHERE txm='C5'").arg(table)).toPlain(), second);
        QFETCH(QString, je);
        QCOMPARE(shop->number(QStringLiteral("SELECT je FROM %1 WHERE txm='C5'").arg(table)).toFixed2(), je);
    }
};

QTEST_MAIN(TstEntryKeys)
#include "tst_entry_keys_ui.moc"
