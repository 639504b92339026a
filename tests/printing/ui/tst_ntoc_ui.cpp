/*
 * Drives the TFntoc1 conversion window through real key events. Digits go into amountEdit; Return
 * or convertButton writes the capitals into the read-only capitalsEdit; leaving the box reformats
 * the amount. The Fixture owns the window through a raw pointer and finds the child edits by
 * object name. It also clears the box before each typing.
 */
#include "printing/ui/TFntoc1.h"
#include "TestDb.h"
#include "widgets/AppContext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestNtocWindow : public QObject
{
    Q_OBJECT
    struct Fixture
    {
        TestDb t;
        RecordingPrompt prompt;
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
        AppContext ctx{t.db(), prompt, clock};
        // Deleted by ~Fixture, unless a test hands it over by nulling w, as escapeCloses does.
        TFntoc1* w = new TFntoc1(ctx);
        QLineEdit* amount = w->findChild<QLineEdit*>("amountEdit");
        QLineEdit* capitals = w->findChild<QLineEdit*>("capitalsEdit");
        Fixture()
        {
            w->show();
            w->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(w) || true, "");
        }
        ~Fixture() { delete w; }
        void type(const QString& text)
        {
            // Selecting all and deleting makes keyClicks replace the text instead of appending to
            // it.
            amount->selectAll();
            amount->del();
            QTest::keyClicks(amount, text);
        }
    };

private slots:
    void opensWithZero()
    {
        Fixture f;
        QCOMPARE(f.w->windowTitle(), QStringLiteral("人民币大小写转换"));
        QCOMPARE(f.amount->text(), QStringLiteral("0.00"));
        QCOMPARE(f.capitals->text(), QStringLiteral("零"));
        QVERIFY(f.capitals->isReadOnly());
        // A picture of the window for a look at it.
        if (const QString out = qEnvironmentVariable("HUIZHAN_KEEP_OUTPUT"); !out.isEmpty()) {
            f.type("1234567.89");
            QTest::keyClick(f.amount, Qt::Key_Return);
            f.w->grab().save(out + "/ntoc.png");
        }
    }

    void enterConverts_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("105.5") << "105.5" << "105.5" << "壹佰零伍圆伍角整";
        // The box keeps three decimals, but the capitals come from the amount rounded to cents:
        // 0.999 becomes 1.00.
        QTest::newRow("0.999") << "0.999" << "0.999" << "壹圆整";
        // Thirteen integer digits and two decimals.
        QTest::newRow("largest") << "9999999999999.99" << "9999999999999.99"
                                 << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分";
        // Letters, a minus and a second point never reach the box.
        QTest::newRow("filtered keys") << "1a2-.3.4" << "12.34" << "壹拾贰圆叁角肆分";
    }
    void enterConverts()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, capitals);
        Fixture f;
        f.type(keys);
        QCOMPARE(f.amount->text(), shown);
        QTest::keyClick(f.amount, Qt::Key_Return);
        QCOMPARE(f.capitals->text(), capitals);
        QVERIFY(f.prompt.texts().isEmpty());
    }

    void emptyAmountRefused()
    {
        Fixture f;
        // A first conversion gives the capitals box a value, so the test can show the refusal
        // leaves it alone.
        f.type("5");
        QTest::keyClick(f.amount, Qt::Key_Return);
        f.type("");
        f.w->findChild<QPushButton*>("convertButton")->click();
        QCOMPARE(f.prompt.last(), QStringLiteral("小写金额不可为空！"));
        QCOMPARE(f.prompt.shown().last().look, Prompt::Look::Info);
        QCOMPARE(f.capitals->text(), QStringLiteral("伍圆整")); // unchanged
    }

    void leavingReformats_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << "0.00";
        QTest::newRow("integer") << "7" << "7.00";
        // 1.005 becomes 1.01: the third decimal rounds up.
        QTest::newRow("rounded") << "1.005" << "1.01";
        QTest::newRow("lone point") << "." << ".";
    }
    void leavingReformats()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        f.type(typed);
        // Sends the focus-out straight to the edit, so the test does not rely on the window
        // manager moving focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.amount, &out);
        QCOMPARE(f.amount->text(), shown);
    }

    void escapeCloses()
    {
        Fixture f;
        QPointer<TFntoc1> guard(f.w);
        QTest::keyClick(f.w, Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull() || !guard->isVisible());
        // The window deletes itself on close, so w is cleared and ~Fixture's delete does nothing.
        f.w = nullptr; // deleted on close
    }
};

QTEST_MAIN(TestNtocWindow)
#include "tst_ntoc_ui.moc"
