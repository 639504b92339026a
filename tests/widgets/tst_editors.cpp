/*
 * Tests NumberEdit and DateRange by driving them with real key, input-method, clipboard and mouse
 * events in shown windows. Form puts the box beside a second field, so a focus change can stand
 * for the operator leaving the box. type() delivers plain ASCII as key clicks and any other
 * character as an input-method commit. pickInCalendar() chooses a date through the calendar
 * pop-up. Every interactive test waits for its window to become active before it sends any events.
 */
#include "widgets/DateRange.h"
#include "widgets/NumberEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window holding the box under test and a second control to move the focus to.
struct Form
{
    // Declared before the two pointers so it exists when they are created with it as parent; its
    // destruction deletes both children.
    QWidget window;
    NumberEdit* edit = new NumberEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Form()
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(edit);
        l->addWidget(other);
        window.show();
        edit->setFocus();
    }
    // Returns false if the window did not become active within QTest's timeout; tests check it
    // before typing, since the focused box must receive the keys.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    // Taking focus away makes the edit lose focus, which is the moment the afterLeaving column
    // describes.
    void leave() { other->setFocus(); }
};

// Typed as an operator would: ASCII by keys, anything else committed by the input method.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Characters outside ASCII, such as the full-width ones in the "full-width" row, are
        // delivered as a commit-only input-method event, the way an input method hands over text.
        if (c.unicode() < 128) {
            QTest::keyClicks(w, QString(c));
        } else {
            QInputMethodEvent ime;
            ime.setCommitString(QString(c));
            QApplication::sendEvent(w, &ime);
        }
    }
}

void pickInCalendar(QDateEdit* edit, QDate date)
{
    // A click on the drop-down arrow opens the calendar pop-up.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    QCalendarWidget* cal = edit->calendarWidget();
    QTRY_VERIFY(cal->isVisible());
    cal->setSelectedDate(date);
    // Return in the calendar's date grid is expected to take the selected date and close the
    // pop-up; the next line waits until it is hidden.
    QTest::keyClick(cal->findChild<QTableView*>(), Qt::Key_Return);
    QTRY_VERIFY(!cal->isVisible());
}

} // namespace

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    void numberTypingAndLeaving_data();
    void numberTypingAndLeaving();
    void numberEmptiedBecomesZeroAtOnce();
    void numberRefusesPastedJunk();
    void dateRangeDefault_data();
    void dateRangeDefault();
    void dateRangeStaysOrderedWhenACalendarCloses();
};

void TestEditors::numberTypingAndLeaving_data()
{
    QTest::addColumn<bool>("negative");
    QTest::addColumn<bool>("fixed2");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");
    QTest::addColumn<QString>("value");

    QTest::newRow("rounded on leave") << false << false << "2.345" << "2.345" << "2.35" << "2.35";
    QTest::newRow("two decimals stay") << false << false << "12.3" << "12.3" << "12.3" << "12.3";
    // Half rounds away from zero: 0.125 becomes 0.13, and in the "minus allowed" row -1.005
    // becomes -1.01, not -1.00.
    QTest::newRow("half away") << false << false << "0.125" << "0.125" << "0.13" << "0.13";
    QTest::newRow("below half") << false << false << "1.0049" << "1.0049" << "1" << "1";
    // With fixed2 set, 2.001 rounds to 2 and is shown as "2.00", yet the value still compares
    // equal to 2; 7.5 on the next row needs no rounding and keeps its own form.
    QTest::newRow("0.00 form") << false << true << "2.001" << "2.001" << "2.00" << "2";
    QTest::newRow("0.00 only when rounding") << false << true << "7.5" << "7.5" << "7.5" << "7.5";
    // A second point is refused, so of "1.2.3" only "1.23" is kept.
    QTest::newRow("one point") << false << false << "1.2.3" << "1.23" << "1.23" << "1.23";
    QTest::newRow("letters refused") << false << false << "1a2b" << "12" << "12" << "12";
    QTest::newRow("minus refused") << false << false << "-5" << "5" << "5" << "5";
    QTest::newRow("minus allowed") << true << false << "-1.005" << "-1.005" << "-1.01" << "-1.01";
    QTest::newRow("minus leads only") << true << false << "5-" << "5" << "5" << "5";
    QTest::newRow("one minus") << true << false << "--3" << "-3" << "-3" << "-3";
    QTest::newRow("full-width") << true << false << "－１２。５" << "-12.5" << "-12.5" << "-12.5";
    QTest::newRow("lone minus") << true << false << "-" << "-" << "0" << "0";
    QTest::newRow("lone point") << false << false << "." << "." << "0" << "0";
    // Thirteen digits are typed but only twelve are kept.
    QTest::newRow("width capped") << false << false << "1234567890123" << "123456789012"
                                  << "123456789012" << "123456789012";
}

void TestEditors::numberTypingAndLeaving()
{
    QFETCH(bool, negative);
    QFETCH(bool, fixed2);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterLeaving);
    QFETCH(QString, value);
    Form f;
    QVERIFY(f.ready());
    f.edit->setAllowNegative(negative);
    f.edit->setFixed2OnLeave(fixed2);
    QSignalSpy edited(f.edit, &NumberEdit::valueEdited);
    // Selecting first makes the typed text replace whatever the box starts with.
    f.edit->selectAll();
    type(f.edit, typed);
    QCOMPARE(f.edit->text(), whileTyping);
    QVERIFY(edited.count() > 0);
    f.leave();
    QCOMPARE(f.edit->text(), afterLeaving);
    // The value is compared as a Decimal4, so the text "2.00" and the value 2 can both hold in one
    // row.
    QCOMPARE(f.edit->value(), *Decimal4::parse(value));
}

void TestEditors::numberEmptiedBecomesZeroAtOnce()
{
    Form f;
    QVERIFY(f.ready());
    f.edit->selectAll();
    QTest::keyClicks(f.edit, "5");
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.edit->text(), QString("0"));
    // The zero is replaced by the next digit, not followed by it.
    QTest::keyClicks(f.edit, "7");
    QCOMPARE(f.edit->text(), QString("7"));
    // Even with the cursor after the zero, a digit replaces it and a point extends it.
    f.edit->setText("0");
    f.edit->end(false);
    QTest::keyClicks(f.edit, "8");
    QCOMPARE(f.edit->text(), QString("8"));
    f.edit->setText("0");
    f.edit->end(false);
    QTest::keyClicks(f.edit, ".5");
    QCOMPARE(f.edit->text(), QString("0.5"));

    QSignalSpy edited(f.edit, &NumberEdit::valueEdited);
    f.edit->setValue(*Decimal4::parse("12.5"));
    QCOMPARE(f.edit->text(), QString("12.5"));
    QCOMPARE(edited.count(), 0); // only typing counts as an edit
    // clear() also leaves "0", the same as deleting the last character.
    f.edit->clear();
    QCOMPARE(f.edit->text(), QString("0"));
}

void TestEditors::numberRefusesPastedJunk()
{
    Form f;
    QVERIFY(f.ready());
    f.edit->setText("3");
    f.edit->selectAll();
    QApplication::clipboard()->setText("12元");
    // The paste is refused as a whole, and the selection from the selectAll() above stays, so the
    // next paste replaces "3" rather than adding to it.
    f.edit->paste();
    QCOMPARE(f.edit->text(), QString("3"));
    QApplication::clipboard()->setText("45.5");
    f.edit->paste();
    QCOMPARE(f.edit->text(), QString("45.5"));
}

void TestEditors::dateRangeDefault_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from");
    QTest::newRow("mid month") << QDate(2025, 1, 15) << QDate(2024, 12, 15);
    // One month back from 31 March falls in February, which has 29 days in 2024, so the from-date
    // is 29 February.
    QTest::newRow("end of march, leap year") << QDate(2024, 3, 31) << QDate(2024, 2, 29);
}

void TestEditors::dateRangeDefault()
{
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    DateRange r;
    r.setToday(today);
    QCOMPARE(r.from(), from);
    QCOMPARE(r.to(), today);
    // While the range is unchecked, toText() gives only the to-date, in yyyy-MM-dd form.
    QCOMPARE(r.toText(), today.toString("yyyy-MM-dd"));
    QVERIFY(!r.isChecked());
    QVERIFY(r.fromEdit()->calendarPopup());
}

void TestEditors::dateRangeStaysOrderedWhenACalendarCloses()
{
    DateRange r;
    r.show();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    r.setRange(QDate(2024, 1, 1), QDate(2024, 1, 31));

    pickInCalendar(r.fromEdit(), QDate(2024, 1, 10)); // still ordered: nothing moves
    QCOMPARE(r.from(), QDate(2024, 1, 10));
    QCOMPARE(r.to(), QDate(2024, 1, 31));

    pickInCalendar(r.fromEdit(), QDate(2024, 2, 10)); // the to-date moves up
    QCOMPARE(r.from(), QDate(2024, 2, 10));
    QCOMPARE(r.to(), QDate(2024, 2, 10));

    pickInCalendar(r.toEdit(), QDate(2024, 1, 5)); // the from-date moves down
    QCOMPARE(r.to(), QDate(2024, 1, 5));
    QCOMPARE(r.from(), QDate(2024, 1, 5));

    // A date typed into the picker is held to the same rule once the picker is left.
    r.toEdit()->setFocus();
    // Return confirms the date typed into the box, and the from-date then moves down to keep the
    // range ordered.
    r.toEdit()->setDate(QDate(2023, 12, 1));
    QTest::keyClick(r.toEdit(), Qt::Key_Return);
    QCOMPARE(r.from(), QDate(2023, 12, 1));
}

// Creates the application that the widgets need and runs each private slot, feeding each test its
// _data rows.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
