/*
 * Drives the main window after a fixture login with chosen rights and checks the rights gating of
 * menu items and tool buttons. It also covers the status bar labels, the window caption, the menu
 * layout and the table of menu entries. The navigation chart's clickable spots and the exit
 * sequence are covered too: an exit question, then a backup question, with any child window that
 * refuses to close keeping the program open. Prompts are answered ahead of time through the
 * fixture, in the order the window will ask them. The remaining tests cover the calculator, help
 * documents and about box.
 */
#include "UiFixture.h"
#include "shell/AboutBox.h"
#include "shell/MenuWindows.h"
#include "shell/TFdaohang1.h"
#include "shell/TFmain1.h"
#include "widgets/ChildWindows.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// Looks up a status or caption label by object name; returns null when no such label exists.
QLabel* label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name); }
} // namespace

// Receives the URLs the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TstMainWindow : public QObject
{
    Q_OBJECT

    // A logged-in operator with these rights and the main window after its first show.
    struct Shown
    {
        // Declared before w so the fixture outlives the window, which is destroyed first by the
        // unique_ptr.
        UiFixture f;
        std::unique_ptr<TFmain1> w;
        explicit Shown(const QStringList& rights, const QString& name = QStringLiteral("小王"))
        {
            f.loginAs(name, rights);
            w = std::make_unique<TFmain1>(f.ctx);
            w->show();
        }
        // Closing asks whether to exit and then whether to back up, so both answers are queued in
        // that order before close() is called.
        ~Shown()
        {
            f.prompt.answer(true);  // exit
            f.prompt.answer(false); // no backup
            w->close();
        }
        // Checks menu actions first and then tool buttons by object name, and aborts the run for a
        // name that matches neither.
        bool enabled(const QString& name) const
        {
            if (QAction* a = w->item(name))
                return a->isEnabled();
            if (auto* b = w->findChild<QToolButton*>(name))
                return b->isEnabled();
            qFatal("no such item");
        }
    };

private slots:
    // Each row gives the operator's rights, items that must be enabled and items that must be
    // disabled. The "no rights" row also shows which items stay enabled for everyone.
    void rights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("retail only") << QStringList{"零售开单"}
                                     << QStringList{"N302", "N405", "SpeedButton6", "N414", "SpeedButton7"}
                                     << QStringList{"N301", "N303", "N401", "SpeedButton4", "SpeedButton5",
                                                    "N406", "N201", "SpeedButton3", "N101"};
        QTest::newRow("wholesale only") << QStringList{"批发开单"}
                                        << QStringList{"N303", "N405", "SpeedButton5"}
                                        << QStringList{"N302", "N301", "SpeedButton6"};
        QTest::newRow("no rights")
            << QStringList{}
            << QStringList{"N105", "N106", "N107", "N109", "N110", "N414", "N415", "N111", "N9",
                           "N801", "N802", "N811", "N804", "N805", "N809", "N810", "SpeedButton7"}
            << QStringList{"N101", "N102", "N104", "N201", "N202", "N203", "N204", "N301", "N302",
                           "N303", "N304", "N401", "N402", "N403", "N405", "N406", "N407", "N408",
                           "N410", "N411", "N412", "N601", "N602", "N603", "N604", "N606", "N607",
                           "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                           "SpeedButton5", "SpeedButton6"};
        QTest::newRow("purchase query and finance")
            << QStringList{"采购查询", "财务管理"}
            << QStringList{"N402", "N403", "N601", "N602", "N603", "N604", "N606", "N607"}
            << QStringList{"N301", "N401", "N405"};
        QTest::newRow("movements and master data")
            << QStringList{"异动开单", "异动查询", "基本资料"}
            << QStringList{"N304", "N410", "N411", "N412", "N201", "N202", "N203", "N204",
                           "SpeedButton1", "SpeedButton2", "SpeedButton3"}
            << QStringList{"N101", "N405", "N406"};
    }
    void rights()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        Shown s(rights);
        for (const QString& n : enabled)
            QVERIFY2(s.enabled(n), qPrintable(n));
        for (const QString& n : disabled)
            QVERIFY2(!s.enabled(n), qPrintable(n));
    }

    void operatorAndStockFlags_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("zero");
        QTest::addColumn<QString>("price");
        QTest::newRow("neither") << QStringList{} << "不归零" << "不显价格";
        QTest::newRow("both") << QStringList{"库存归零", "显示库存价格"} << "归零" << "显示价格";
        QTest::newRow("prices") << QStringList{"显示库存价格"} << "不归零" << "显示价格";
    }
    void operatorAndStockFlags()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, zero);
        QFETCH(QString, price);
        // The name contains an apostrophe, to check that it reaches the labels unchanged.
        Shown s(rights, "O'Neil");
        QCOMPARE(label(s.w.get(), "STyhm1")->text(), QStringLiteral("O'Neil"));
        QCOMPARE(label(s.w.get(), "STkcsc")->text(), zero);
        QCOMPARE(label(s.w.get(), "STkcjg")->text(), price);
        QCOMPARE(label(s.w.get(), "StatusPanel0")->text(), QStringLiteral("操作员：O'Neil"));
        // The name label holds the operator name but is kept hidden; the visible name is the one
        // in the first status panel.
        QVERIFY(!label(s.w.get(), "STyhm1")->isVisible());
    }

    void captionAndLayout()
    {
        Shown s({});
        QCOMPARE(s.w->windowTitle(), QStringLiteral("汇栈软件建材行业版R2013　［使用单位：汇栈建材商行］"));
        // Expected widths of status panels 0 to 3 in order.
        const int widths[4] = {150, 400, 200, 100};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(label(s.w.get(), qPrintable(QString("StatusPanel%1").arg(i)))->width(), widths[i]);
        const QStringList tops{"系统", "基本资料", "日常业务", "查询统计", "财务管理", "帮助", "退出软件"};
        QStringList shown;
        for (QAction* a : s.w->menuBar()->actions())
            shown << a->text();
        QCOMPARE(shown, tops);
        // Names that must exist as separators, not as ordinary items.
        for (const char* sep : {"N103", "N108", "N404", "N409", "N413", "N605", "N803", "N806"})
            QVERIFY2(s.w->item(sep) && s.w->item(sep)->isSeparator(), sep);
        QCOMPARE(s.w->item("N405")->text(), QStringLiteral("销售单据"));
        QCOMPARE(s.w->item("N607")->text(), QStringLiteral("进销存财综合统计表"));
        auto* retail = s.w->findChild<QToolButton*>("SpeedButton6");
        QCOMPARE(retail->text(), QStringLiteral("零售"));
        QCOMPARE(retail->toolTip(), QStringLiteral("零售开单"));
    }

    void shopNameUnreadableIsFatal()
    {
        // Built without a login, because the shop-name table is read while the window is
        // constructed.
        UiFixture f;
        f.t.db().exec("DROP TABLE danwei");
        TFmain1 w(f.ctx);
        // With the table dropped, construction reports failure through ok() and shows a single
        // message in the Fatal look.
        QVERIFY(!w.ok());
        QCOMPARE(f.prompt.texts(), QStringList{"数据库文件丢失，软件无法运行，请重新复制本软件！"});
        QCOMPARE(f.prompt.shown().first().look, Prompt::Look::Fatal);
    }

    // Every window-opening item is in the table, and every table entry is a real item.
    void menuTableCoversTheMenu()
    {
        // Logged in with every right so that no item is left out by gating.
        Shown s(Rights::all());
        // Items that do their own work (exit, calculator, help, chart tick) rather than open a
        // window through the table; none of them may appear in it.
        const QStringList ownHandling{"N111", "N9", "N801", "N804", "N805", "N810"};
        QStringList inTable;
        for (const MenuEntry& e : menuEntries()) {
            QVERIFY2(s.w->item(e.item) && !s.w->item(e.item)->isSeparator(), qPrintable(e.item));
            QVERIFY2(!ownHandling.contains(e.item), qPrintable(e.item));
            inTable << e.item;
        }
        // Only direct child actions are checked. Names of two characters or fewer, separators, the
        // items in ownHandling and actions that open submenus are skipped.
        for (QAction* a : s.w->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString n = a->objectName();
            if (n.size() <= 2 || a->isSeparator() || ownHandling.contains(n) || a->menu())
                continue;
            QVERIFY2(inTable.contains(n), qPrintable(n));
        }
        // The items that open modally are never MDI children.
        for (const char* n : {"N101", "N102", "N104", "N105", "N106", "N107", "N109", "N110", "N809"})
            QVERIFY2(menuEntry(n)->action.kind != MenuAction::Kind::Child, n);
    }

    // With only the retail right, every route to the purchase item is silent. These routes are its
    // tool button, both of its chart spots and perform(); none triggers the action, prompts or
    // opens a window. The retail spot and button each trigger once.
    void toolButtonsAndChartObeyRights()
    {
        Shown s({"零售开单"});
        QSignalSpy purchase(s.w->item("N301"), &QAction::triggered);
        QSignalSpy retail(s.w->item("N302"), &QAction::triggered);
        s.w->showChart();
        TFdaohang1* chart = s.w->chart();
        QVERIFY(chart);
        QTest::mouseClick(s.w->findChild<QToolButton*>("SpeedButton4"), Qt::LeftButton);
        QTest::mouseClick(chart->findChild<QLabel*>("cg"), Qt::LeftButton);
        QTest::mouseClick(chart->findChild<QLabel*>("cg2"), Qt::LeftButton);
        s.w->perform("N301");
        QCOMPARE(purchase.count(), 0);
        QVERIFY(s.f.prompt.shown().isEmpty());
        QCOMPARE(s.w->mdiArea()->subWindowList().size(), 1); // the chart alone

        QTest::mouseClick(chart->findChild<QLabel*>("xs"), Qt::LeftButton);
        QTest::mouseClick(s.w->findChild<QToolButton*>("SpeedButton6"), Qt::LeftButton);
        QCOMPARE(retail.count(), 2);
    }

    void chartSpotsPerformTheirItems()
    {
        Shown s(Rights::all());
        s.w->showChart();
        TFdaohang1* chart = s.w->chart();
        QCOMPARE(chart->size(), QSize(710, 468));
        QCOMPARE(chart->windowTitle(), QStringLiteral("业务导航图"));
        const QList<QPair<const char*, const char*>> expected = {
            {"cg", "N301"}, {"cg2", "N301"}, {"xs", "N302"}, {"xs2", "N302"}, {"pf", "N303"},
            {"pf2", "N303"}, {"bd", "N304"}, {"bd2", "N304"}, {"kc", "N414"}, {"kc2", "N414"},
            {"help", "N804"}, {"wd", "N805"}, {"ghs", "N202"}, {"kh", "N203"}, {"sp", "N201"}};
        // Each spot must map to its item, show a pointing-hand cursor and lie wholly inside the
        // chart.
        for (const auto& [spot, item] : expected) {
            auto* l = chart->findChild<ChartSpot*>(spot);
            QVERIFY2(l, spot);
            QCOMPARE(l->item(), QString(item));
            QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY2(chart->rect().contains(l->geometry()), spot);
        }
        QCOMPARE(chart->findChild<QLabel*>("kc")->text(), QStringLiteral("商品库存查询"));
        QCOMPARE(chart->findChild<QLabel*>("help")->text(), QStringLiteral("△帮助"));
        QCOMPARE(chart->findChild<QLabel*>("BuildLabel")->text(), QStringLiteral("Build 2013.01.12"));
        // A click performs the item's click.
        QSignalSpy goods(s.w->item("N201"), &QAction::triggered);
        s.f.ctx.setProgramDir(QString()); // keep the help items from reaching the desktop
        QTest::mouseClick(chart->findChild<QLabel*>("sp"), Qt::LeftButton);
        QCOMPARE(goods.count(), 1);
    }

    void hoverTurnsCaptionGreen()
    {
        Shown s({});
        s.w->showChart();
        auto* spot = s.w->chart()->findChild<ChartSpot*>("kc");
        const QColor normal = spot->palette().color(QPalette::WindowText);
        // Local, window and screen positions all at (2, 2), inside the spot.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(spot, &enter);
        QCOMPARE(spot->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(spot, &leave);
        QCOMPARE(spot->palette().color(QPalette::WindowText), normal);
    }

    void chartTickFollowsTheWindow()
    {
        Shown s({});
        s.w->showChart();
        QAction* tick = s.w->item("N810");
        QVERIFY(tick->isCheckable() && tick->isChecked());
        QPointer<TFdaohang1> chart = s.w->chart();
        // Closes the chart's MDI sub-window, found by the key the child-window registry uses for
        // the chart type.
        s.w->children().subWindow(ChildWindows::keyOf<TFdaohang1>())->close();
        QVERIFY(!s.w->chart());
        // QTRY_VERIFY keeps processing events while it waits, so a deferred deletion can complete.
        QTRY_VERIFY(chart.isNull()); // freed
        QVERIFY(!tick->isChecked());
        tick->trigger();
        QVERIFY(s.w->chart());
        QVERIFY(tick->isChecked());
        // Triggering while the chart is open does not uncheck the item or open a second chart.
        tick->trigger(); // again: still one chart, still ticked
        QVERIFY(tick->isChecked());
        QCOMPARE(s.w->mdiArea()->subWindowList().size(), 1);
    }

    void clockShowsDateWeekdayAndTime()
    {
        Shown s({});
        QLabel* clock = label(s.w.get(), "StatusPanel1");
        // The text matches the fixture clock's starting time.
        QCOMPARE(clock->text(), QStringLiteral("现在时刻：2026年12月12日 星期六 09时00分00秒"));
        QCOMPARE(clock->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // The status clock follows the fixture clock: after setting a new time, the label must
        // show it within 2500 ms.
        s.f.clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 5)));
        QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("现在时刻：2026年12月13日 星期日 00时00分05秒"), 2500);
        // The static formatter zero-pads month and day, checked here with values below ten.
        QCOMPARE(TFmain1::clockText(QDateTime(QDate(2027, 3, 1), QTime(23, 59, 59))),
                 QStringLiteral("现在时刻：2027年03月01日 星期一 23时59分59秒"));
    }

    void closingSequence()
    {
        Shown s({});
        s.w->showChart();
        // The answer is queued before close(), which asks its question synchronously.
        s.f.prompt.answer(false); // Cancel
        QVERIFY(!s.w->close());
        QVERIFY(s.w->isVisible());
        QVERIFY(s.w->chart());
        QCOMPARE(s.f.prompt.texts(), QStringList{"确定要退出本系统吗？"});

        s.f.prompt.clear();
        s.f.prompt.answer(false);
        // The two exit items each ask the same question; both answers are No, so the window stays.
        s.w->item("N111")->trigger();
        s.f.prompt.answer(false);
        s.w->item("N9")->trigger();
        QVERIFY(s.w->isVisible());
        QCOMPARE(s.f.prompt.texts(), QStringList(2, "确定要退出本系统吗？"));

        s.f.prompt.clear();
        // Yes to exiting, then No to backing up, lets the window close; the second question uses
        // the Ask look.
        s.f.prompt.answer(true);  // OK
        s.f.prompt.answer(false); // no backup
        QVERIFY(s.w->close());
        QCOMPARE(s.f.prompt.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
        QCOMPARE(s.f.prompt.shown().at(1).look, Prompt::Look::Ask);
    }

    void windowKeepingItsWorkKeepsTheProgram()
    {
        Shown s({});
        s.w->showChart();
        // A child window whose close event is ignored while keep is true.
        struct Stubborn : QLabel
        {
            bool keep = true;
            void closeEvent(QCloseEvent* e) override { keep ? e->ignore() : e->accept(); }
        };
        // The factory makes a Stubborn, so the returned widget can be cast back to set keep.
        auto* stubborn = static_cast<Stubborn*>(s.w->children().open("stubborn", [] { return new Stubborn; }));
        s.f.prompt.answer(true);
        // The exit is confirmed, but the refusing child stops the close before the backup question
        // is asked.
        QVERIFY(!s.w->close());
        QVERIFY(s.w->isVisible());
        QVERIFY(s.w->children().find("stubborn"));
        QCOMPARE(s.f.prompt.texts(), QStringList{"确定要退出本系统吗？"});
        stubborn->keep = false;
        s.f.prompt.answer(true);
        s.f.prompt.answer(false);
        QVERIFY(s.w->close());
    }

    void backupOfferedOnExit()
    {
        Shown s({});
        // Whatever the backup window is, closing it still ends the program.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        closer.start(50);
        s.f.prompt.answer(true);
        s.f.prompt.answer(true); // Yes: back up
        QVERIFY(s.w->close());
        QCOMPARE(s.f.prompt.texts().mid(0, 2), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
    }

    void aboutBoxIsModalAndEscCloses()
    {
        Shown s({});
        QPointer<AboutBox> seen;
        // Fires while trigger() below is running the modal box's event loop.
        QTimer::singleShot(50, [&] {
            seen = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            if (seen)
                QTest::keyClick(seen, Qt::Key_Escape);
        });
        s.w->item("N809")->trigger(); // returns once the box is closed
        // The QPointer was set to the box and is now null, so the box was shown and then deleted
        // after Escape.
        QVERIFY(seen.isNull());        // shown, then destroyed
        QVERIFY(s.w->findChildren<AboutBox*>().isEmpty());
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->findChild<QLabel*>("ProductName")->text(), QStringLiteral("汇栈软件建材行业版R2013"));
            QTest::mouseClick(box->findChild<QWidget*>("OkButton"), Qt::LeftButton);
        });
        s.w->item("N809")->trigger();
        QVERIFY(!QApplication::activeModalWidget());
    }

    void calculator()
    {
        Shown s({});
        const QByteArray oldPath = qgetenv("PATH");
        QTemporaryDir bin;
        // PATH now points only at an empty directory, so no calculator can be found.
        qputenv("PATH", bin.path().toLocal8Bit());
        s.w->item("N801")->trigger();
        QCOMPARE(s.f.prompt.texts(), QStringList{"本机没有安装计算器程序！"});

        // A calculator on PATH is started and nothing is said.
        s.f.prompt.clear();
        const QString marker = bin.filePath("started");
        QFile script(bin.filePath("galculator"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The marker path is single-quoted in the script so that spaces in the temporary path do
        // not split it.
        script.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toLocal8Bit());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.w->item("N801")->trigger();
        // PATH is restored right after the start request, before waiting for the script to run.
        qputenv("PATH", oldPath);
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(s.f.prompt.shown().isEmpty());
    }

    void helpDocuments()
    {
        Shown s({});
        UrlCatcher catcher;
        // File URLs go to the catcher's open slot, named as a string.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        // Missing beside the program: a clear message, nothing opened.
        s.w->item("N804")->trigger();
        s.w->item("N805")->trigger();
        QCOMPARE(s.f.prompt.texts(), (QStringList{"找不到帮助文件“汇栈操作说明书.html”，请重新复制本软件！",
                                                  "找不到帮助文件“汇栈功能问答.txt”，请重新复制本软件！"}));
        QVERIFY(catcher.urls.isEmpty());
        // The documents the build ships beside the program.
        s.f.prompt.clear();
        // Points the program directory at the test binary's own directory, where the build places
        // the documents.
        s.f.ctx.setProgramDir(QCoreApplication::applicationDirPath());
        s.w->item("N804")->trigger();
        s.w->item("N805")->trigger();
        // Removed before the catcher goes out of scope, so the handler never refers to a destroyed
        // object.
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(s.f.prompt.shown().isEmpty());
        QCOMPARE(catcher.urls.size(), 2);
        for (const QUrl& u : catcher.urls) {
            QFile doc(u.toLocalFile());
            QVERIFY2(doc.open(QIODevice::ReadOnly), qPrintable(u.toLocalFile()));
            // Each opened document must be readable and mention the administrator.
            QVERIFY(QString::fromUtf8(doc.readAll()).contains(QStringLiteral("系统管理员")));
        }
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow_ui.moc"
