/*
 * Checks ChildWindows, which keeps at most one MDI subwindow per key. open(key, factory) calls the
 * factory only when no open window has that key; otherwise it brings the existing one forward and
 * restores it. A null from the factory opens nothing. subWindow and find look windows up by key,
 * and ChildWindows::of finds the manager from any widget inside the area. Each test builds a Frame
 * that owns the area and the manager and counts factory calls.
 */
#include "widgets/ChildWindows.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

// At most one MDI child per class: open, or bring the open one forward.
class TstChildWindows : public QObject
{
    Q_OBJECT

    struct Frame
    {
        // Declared before children, so the area is built first and destroyed last.
        QMdiArea area;
        ChildWindows children{&area};
        // Counts factory calls, telling a reused window apart from a newly built one.
        int created = 0;
        // The area is shown so that visibility, geometry and activation checks see real values.
        Frame() { area.resize(800, 600), area.show(); }
        QWidget* open(const QString& key)
        {
            return children.open(key, [this, key]() -> QWidget* {
                ++created;
                auto* w = new QLabel(key);
                w->setObjectName(key);
                return w;
            });
        }
        // Counts only visible subwindows, so a closed one waiting for deletion is not counted.
        int visibleCount() const
        {
            int n = 0;
            for (QMdiSubWindow* s : area.subWindowList())
                n += s->isVisible() ? 1 : 0;
            return n;
        }
    };

private slots:
    void secondOpenBringsTheFirstForward()
    {
        Frame f;
        QWidget* goods = f.open("TFsp1");
        QWidget* suppliers = f.open("TFghs1");
        QCOMPARE(f.area.activeSubWindow()->widget(), suppliers);
        QWidget* again = f.open("TFsp1");
        QCOMPARE(again, goods);
        // Three opens but two factory calls: the third open reused the first window.
        QCOMPARE(f.created, 2);
        QCOMPARE(f.visibleCount(), 2);
        QCOMPARE(f.area.activeSubWindow()->widget(), goods);
    }

    // A window opened beside a large one is kept inside the area, its title and buttons in view.
    void newWindowOpensInsideTheArea()
    {
        Frame f;
        QWidget* chart = f.open("chart");
        // The first window is made large so the next one must be placed with it still inside the
        // viewport.
        f.children.subWindow("chart")->resize(500, 400);
        auto* list = f.children.open("TFcggl1", []() -> QWidget* {
            auto* w = new QLabel("list");
            w->resize(620, 420);
            return w;
        });
        QVERIFY(chart && list);
        const QRect room(QPoint(0, 0), f.area.viewport()->size());
        QVERIFY2(room.contains(f.children.subWindow("TFcggl1")->geometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(f.children.subWindow("TFcggl1")->x()).arg(f.children.subWindow("TFcggl1")->y())
                                .arg(f.children.subWindow("TFcggl1")->width()).arg(f.children.subWindow("TFcggl1")->height())));
    }

    // A size set before the window's buttons were added never cuts them.
    void newWindowIsNoNarrowerThanItsLayout()
    {
        Frame f;
        auto* list = f.children.open("TFfkfx1", []() -> QWidget* {
            auto* w = new QWidget;
            // The 200-pixel width is set before eight buttons are added; the shown window must
            // still reach the layout's minimum width.
            w->resize(200, 120);
            auto* bar = new QHBoxLayout(w);
            for (int i = 0; i < 8; ++i)
                bar->addWidget(new QPushButton(QString("按钮%1").arg(i), w));
            return w;
        });
        QVERIFY(list);
        QVERIFY2(list->width() >= list->minimumSizeHint().width(),
                 qPrintable(QString("%1 < %2").arg(list->width()).arg(list->minimumSizeHint().width())));
    }

    void minimisedWindowIsRestored()
    {
        Frame f;
        QWidget* goods = f.open("TFsp1");
        QMdiSubWindow* sub = f.children.subWindow("TFsp1");
        // Opening the same key again must also undo the minimise.
        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        QCOMPARE(f.open("TFsp1"), goods);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(f.created, 1);
    }

    void closedWindowIsCreatedAgainAndFreed()
    {
        Frame f;
        QPointer<QWidget> first = f.open("TFsp1");
        f.children.subWindow("TFsp1")->close();
        // Closed but not yet deleted: it no longer counts as open.
        QVERIFY(!f.children.find("TFsp1"));
        QWidget* second = f.open("TFsp1");
        QVERIFY(second != first.data());
        QCOMPARE(f.created, 2);
        // QTRY_VERIFY waits for the deferred deletion to happen.
        QTRY_VERIFY(first.isNull());
        QCOMPARE(f.visibleCount(), 1);
    }

    void windowClosingItselfLeavesNoEmptyFrame()
    {
        Frame f;
        QWidget* goods = f.open("TFsp1");
        // The inner widget deletes itself on close; the manager must then remove its empty
        // subwindow frame as well.
        goods->setAttribute(Qt::WA_DeleteOnClose);
        goods->close(); // the window's own "关闭"
        QTRY_COMPARE(f.area.subWindowList().size(), 0);
        QVERIFY(!f.children.find("TFsp1"));
    }

    void windowsInsideFindTheirManager()
    {
        Frame f;
        QWidget* goods = f.open("TFsp1");
        // of() finds the manager through the label's parents, and from the area itself.
        auto* inner = new QLabel(goods);
        QCOMPARE(ChildWindows::of(inner), &f.children);
        QCOMPARE(ChildWindows::of(&f.area), &f.children);
        QLabel outside;
        QCOMPARE(ChildWindows::of(&outside), nullptr);
    }

    void declaredTitleButtonsAreKept()
    {
        Frame f;
        f.children.open("chart", [] {
            auto* w = new QLabel("chart");
            // The flags the widget declares are carried over to its subwindow: a close button
            // only.
            w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
            return w;
        });
        const Qt::WindowFlags flags = f.children.subWindow("chart")->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    // A window whose dialog is running stays open when asked to close; its command goes on
    // with a live window, and it closes normally afterwards.
    void windowStaysWhileItsDialogRuns()
    {
        Frame f;
        QPointer<QWidget> goods = f.open("TFsp1");
        bool closed = true;
        {
            QDialog dialog(goods);
            // The timer fires inside the dialog's event loop, so the close is tried while exec()
            // is still running.
            QTimer::singleShot(0, [&] {
                closed = f.children.subWindow("TFsp1")->close();
                dialog.reject();
            });
            dialog.exec();
        }
        // The refused close returned false and the window is still registered.
        QVERIFY(!closed);
        QVERIFY(f.children.find("TFsp1"));
        QVERIFY(f.children.subWindow("TFsp1")->close());
        QTRY_VERIFY(goods.isNull());
    }

    // The keys go to the field the window chose when it was shown, not to the window itself.
    void openedWindowKeepsItsFieldFocused()
    {
        Frame f;
        // The area must be the active window for focusWidget to report the focused field.
        QApplication::setActiveWindow(&f.area);
        QWidget* w = f.children.open("entry", [] {
            auto* w = new QWidget;
            auto* a = new QLineEdit(w);
            auto* b = new QLineEdit(w);
            a->setObjectName("a");
            b->setObjectName("b");
            b->move(0, 30);
            b->setFocus(); // as a window focuses its first field when shown
            return w;
        });
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>("b"));
        f.open("other");
        // The key is still open, so this null factory is never called and the existing window
        // comes back with focus on b.
        QCOMPARE(f.children.open("entry", [] { return nullptr; }), w);
        QCOMPARE(QApplication::focusWidget(), w->findChild<QWidget*>("b"));
    }

    void failedCreationOpensNothing()
    {
        Frame f;
        // A factory returning null yields null and adds no subwindow.
        QCOMPARE(f.children.open("x", [] { return nullptr; }), nullptr);
        QCOMPARE(f.area.subWindowList().size(), 0);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets require.
QTEST_MAIN(TstChildWindows)
#include "tst_childwindows_ui.moc"
