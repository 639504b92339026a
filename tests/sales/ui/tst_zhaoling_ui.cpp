// The change calculator.
#include "../../documents/ui/EntryTestKit.h"

#include "sales/ui/TFzhaoling1.h"

using namespace entrykit;

class TestChangeCalculator : public QObject
{
    Q_OBJECT

private slots:
    // Edit3 shows handed less due with two decimals: 100 − 87.5 = 12.50, 50 − 100 = −50.00, and 1
    // − 0.3333 = 0.6667, which shows as 0.67. An empty due counts as 0. The lone-minus rows expect
    // 20 and 0 without decimals.
    void change_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("handed");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("handedLast");
        QTest::newRow("change back") << "87.5" << "100" << "12.50" << false;
        QTest::newRow("handed less") << "100" << "50" << "-50.00" << true;
        QTest::newRow("four decimals") << "0.3333" << "1" << "0.67" << false;
        QTest::newRow("due cleared") << "" << "20" << "20.00" << false;
        QTest::newRow("due a lone minus") << "-" << "20" << "20" << false;
        QTest::newRow("handed a lone minus") << "5" << "-" << "0" << true;
    }
    void change()
    {
        QFETCH(QString, due);
        QFETCH(QString, handed);
        Shop shop;
        TFzhaoling1 w(shop.ctx);
        show(w);
        QVERIFY(box(&w, "Edit1")->hasFocus());
        QCOMPARE(box(&w, "Edit3")->text(), QStringLiteral("0"));
        QFETCH(bool, handedLast);
        // handedLast sets which box is typed second, so that the change is computed on an edit of
        // either box.
        if (handedLast) {
            type(&w, "Edit1", due);
            type(&w, "Edit2", handed);
        } else {
            type(&w, "Edit2", handed);
            type(&w, "Edit1", due);
        }
        QFETCH(QString, change);
        QCOMPARE(box(&w, "Edit3")->text(), change);
    }

    void clearedBoxShowsZeroAndEnterMovesOn()
    {
        Shop shop;
        TFzhaoling1 w(shop.ctx);
        show(w);
        type(&w, "Edit1", "30");
        // Enter in Edit1 moves the focus on to Edit2.
        enter(&w, "Edit1");
        QVERIFY(box(&w, "Edit2")->hasFocus());
        type(&w, "Edit2", "");
        // A cleared box shows 0, and the change becomes 0 − 30 = −30.00.
        QCOMPARE(box(&w, "Edit2")->text(), QStringLiteral("0"));
        QCOMPARE(box(&w, "Edit3")->text(), QStringLiteral("-30.00"));
        type(&w, "Edit2", "1-2.3.4");
        // Only the digits and the first point are kept, so 1-2.3.4 becomes 12.34.
        QCOMPARE(box(&w, "Edit2")->text(), QStringLiteral("12.34"));
    }
};

QTEST_MAIN(TestChangeCalculator)
#include "tst_zhaoling_ui.moc"
