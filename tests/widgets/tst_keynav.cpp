#include "widgets/KeyNav.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A small entry window: three boxes, a combo box, a key counter for F8.
struct Entry : QWidget
{
    QLineEdit* a = new QLineEdit(this);
    QComboBox* kind = new QComboBox(this);
    QLineEdit* b = new QLineEdit(this);
    QLineEdit* c = new QLineEdit(this);
    KeyNav* nav = new KeyNav(this);
    int f8 = 0;

    Entry()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(kind),
                           static_cast<QWidget*>(b), static_cast<QWidget*>(c)})
            l->addWidget(w);
        kind->addItems({"采购入库", "采购退货", "全部"});
        nav->setChain({a, kind, b, c});
        nav->onKey(Qt::Key_F8, [this] { ++f8; });
    }
};

} // namespace

class TestKeyNav : public QObject
{
    Q_OBJECT

private slots:
    void enterMovesAlongTheChain();
    void enterOverrideAndComboPopup();
    void escapeClosesOrRunsOrNothing();
    void functionKeysBelongToTheFocusedWindow();
    void escapeInADialogOfAFramedWindow();
    void enterSelectsTheBoxItMovesInto();
};

void TestKeyNav::enterMovesAlongTheChain()
{
    Entry w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.a->setFocus();
    QTest::keyClick(w.a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.kind);
    QTest::keyClick(w.kind, Qt::Key_Enter, Qt::KeypadModifier); // keypad Enter counts too
    QCOMPARE(QApplication::focusWidget(), w.b);

    // Disabled and hidden fields are skipped.
    w.kind->setEnabled(false);
    w.b->hide();
    w.a->setFocus();
    QTest::keyClick(w.a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.c);
    // The end of the chain stays put.
    QTest::keyClick(w.c, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.c);
}

void TestKeyNav::enterOverrideAndComboPopup()
{
    Entry w;
    int saved = 0;
    w.nav->onEnter(w.c, [&] { ++saved; });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.c->setFocus();
    QTest::keyClick(w.c, Qt::Key_Return);
    QCOMPARE(saved, 1);
    QCOMPARE(QApplication::focusWidget(), w.c);

    // Enter in an open combo list chooses the item there and leaves the chain alone.
    w.kind->setFocus();
    w.kind->showPopup();
    QAbstractItemView* list = w.kind->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w.kind->currentText(), QString("全部"));
    QCOMPARE(QApplication::focusWidget(), w.kind);
    QCOMPARE(saved, 1);
}

void TestKeyNav::escapeClosesOrRunsOrNothing()
{
    {
        Entry w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.b->setFocus();
        QTest::keyClick(w.b, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
    {
        Entry w;
        int cancelled = 0;
        w.nav->onEscape([&] { ++cancelled; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.a->setFocus();
        QTest::keyClick(w.a, Qt::Key_Escape);
        QCOMPARE(cancelled, 1);
        QVERIFY(w.isVisible());
    }
    {
        // A dialog that must not be left with Esc: not even QDialog's own reject.
        QDialog d;
        auto* e = new QLineEdit(&d);
        KeyNav nav(&d);
        nav.disableEscape();
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
    }
    {
        // Inside an MDI frame Esc closes the sub-window, not the frame.
        QMainWindow frame;
        auto* mdi = new QMdiArea(&frame);
        frame.setCentralWidget(mdi);
        auto* w = new Entry;
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        w->a->setFocus();
        QTest::keyClick(w->a, Qt::Key_Escape);
        QVERIFY(!sub->isVisible());
        QVERIFY(frame.isVisible());
    }
}

void TestKeyNav::functionKeysBelongToTheFocusedWindow()
{
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    // A frame-wide shortcut on the same key must not take it from an entry window.
    int frameF8 = 0;
    auto* act = new QAction(&frame);
    act->setShortcut(Qt::Key_F8);
    frame.addAction(act);
    connect(act, &QAction::triggered, &frame, [&] { ++frameF8; });
    auto* frameBox = new QLineEdit;
    auto* one = new Entry;
    auto* two = new Entry;
    mdi->addSubWindow(one);
    mdi->addSubWindow(two);
    mdi->addSubWindow(frameBox);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    one->b->setFocus();
    QTest::keyClick(one->b, Qt::Key_F8);
    QCOMPARE(one->f8, 1);
    QCOMPARE(two->f8, 0);
    two->c->setFocus();
    QTest::keyClick(two->c, Qt::Key_F8);
    QTest::keyClick(two->c, Qt::Key_F8);
    QCOMPARE(one->f8, 1);
    QCOMPARE(two->f8, 2);
    QCOMPARE(frameF8, 0);
    // Other modifiers make another key.
    QTest::keyClick(two->c, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(two->f8, 2);

    // Outside both entry windows F8 is the frame's.
    frameBox->setFocus();
    QTest::keyClick(frameBox, Qt::Key_F8);
    QCOMPARE(frameF8, 1);
    QCOMPARE(one->f8 + two->f8, 3);
}

void TestKeyNav::escapeInADialogOfAFramedWindow()
{
    // The dialog's parent chain leads into the window's sub-window: Esc closes the dialog only,
    // and the command that ran it goes on with a live window.
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    auto* w = new Entry;
    QMdiSubWindow* sub = mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QPointer<Entry> alive = w;
    QDialog d(w);
    auto* box = new QLineEdit(&d);
    new KeyNav(&d);
    bool escaped = false;
    QTimer::singleShot(0, [&] {
        box->setFocus();
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == box; })) {
            d.reject();
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        escaped = true;
    });
    const int result = d.exec();
    QVERIFY(escaped);
    QCOMPARE(result, int(QDialog::Rejected));
    QTest::qWait(20); // a deferred deletion would run here
    QVERIFY(alive);
    QVERIFY(sub->isVisible());
}

void TestKeyNav::enterSelectsTheBoxItMovesInto()
{
    Entry w;
    w.nav->onEnter(w.b, [&] { w.c->setFocus(); }); // an action that moves on by itself
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.b->setText("10");
    w.c->setText("100");
    w.b->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.c);
    QTest::keyClicks(QApplication::focusWidget(), "50");
    QCOMPARE(w.c->text(), QStringLiteral("50"));
    // Along the chain as well.
    w.a->setText("7");
    w.kind->setEditable(true);
    w.kind->setCurrentText("采购入库");
    w.a->setFocus();
    w.a->setCursorPosition(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QCOMPARE(w.kind->currentText(), QStringLiteral("x"));
}

QTEST_MAIN(TestKeyNav)
#include "tst_keynav.moc"
