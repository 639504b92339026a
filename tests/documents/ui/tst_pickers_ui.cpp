// The pickers: search as you type, the category tree, choices, empty lists, and the goods
// picker that writes into whichever entry window opened it last.
#include "EntryTestKit.h"

#include "masterdata/ui/PickerEmployees.h"
#include "masterdata/ui/PickerGoods.h"
#include "masterdata/ui/PickerPanel.h"
#include "masterdata/ui/PickerParties.h"
#include "masterdata/ui/PartyWindows.h"
#include "masterdata/ui/TFtjsp1.h"
#include "widgets/ChildWindows.h"
#include "purchasing/ui/TFtjcgd1.h"
#include "sales/ui/TFtjxsd1.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QTreeWidget>

using namespace entrykit;

// Tests call the picker dialogs directly without showing most of them; a fresh Shop with six goods
// and four categories is set up for each test.
class TestPickers : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;

    // Returns the field's text for each grid row in grid order. Callers sort the list when the
    // order does not matter.
    static QStringList names(DataGrid* g, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->text(r, field);
        return out;
    }

private slots:
    void init()
    {
        shop = std::make_unique<Shop>();
        // "PVC" appears in P001's name, in X-PVC's code and in B7's category, which is why all
        // three are found by the first search row.
        shop->goods("P001", "PVC管 20mm", "5", "0", "2", "3", "4", "3.5", QStringLiteral("管材"));
        shop->goods("X-PVC", "弯头", "5", "0", "1", "1", "2", "1.5", QStringLiteral("管材"));
        shop->goods("B7", "胶水", "5", "0", "1", "1", "2", "1.5", QStringLiteral("PVC辅料"));
        shop->goods("S1", "水泥", "5", "0", "1", "1", "2", "1.5", QStringLiteral("水泥"));
        // Q1 and Q2 differ only by a quote and by "50%" against "500", so LIKE wildcards that were
        // not escaped would match both.
        shop->goods("Q1", "it's 50% off", "1", "0", "1", "1", "2", "1.5", QStringLiteral("杂项"));
        shop->goods("Q2", "its 500 off", "1", "0", "1", "1", "2", "1.5", QStringLiteral("杂项"));
        // These four categories are the four children that categoryTreeListsOneCategory expects
        // under the root.
        for (const char* lb : {"管材", "PVC辅料", "水泥", "杂项"}) {
            Query q(shop->db(), "INSERT INTO lb (lb) VALUES (?)");
            q.add(QString::fromUtf8(lb)).exec();
        }
    }
    void cleanup() { shop.reset(); }

    void goodsSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name, code or category") << "PVC" << QStringList{"PVC管 20mm", "弯头", "胶水"};
        QTest::newRow("a quote is text") << "it's" << QStringList{"it's 50% off"};
        // If % were a wildcard, "50%" would also match "its 500 off".
        QTest::newRow("a percent is text") << "50%" << QStringList{"it's 50% off"};
        // No name contains an underscore, so a match here would mean "_" acted as a wildcard.
        QTest::newRow("underscore is text") << "_" << QStringList{};
        QTest::newRow("nothing typed") << "" << QStringList{"PVC管 20mm", "胶水", "弯头", "水泥", "it's 50% off", "its 500 off"};
    }
    void goodsSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // The picker is never shown; typing into Edit1 must filter the grid before the read on the
        // next line.
        TFsp3 picker(shop->ctx, QStringLiteral("选择商品"), "kchs");
        type(&picker, "Edit1", typed);
        QStringList got = names(picker.panel()->grid(), "ppgg");
        // Both lists are sorted, so only the set of names is compared, not their order.
        got.sort();
        found.sort();
        QCOMPARE(got, found);
    }

    void categoryTreeListsOneCategory()
    {
        TFsp3 picker(shop->ctx, QStringLiteral("选择整件"), "zu1");
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择整件"));
        QTreeWidget* tree = child<QTreeWidget>(&picker, "TreeView1");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("全部类别"));
        QCOMPARE(root->childCount(), 4);
        // The typed "胶" would hide 管材 goods. The check after the click shows that clicking a
        // category clears the search box.
        type(&picker, "Edit1", "胶");
        emit tree->itemClicked(root->child(0), 0); // 管材
        QCOMPARE(box(&picker, "Edit1")->text(), QString());
        QStringList got = names(picker.panel()->grid(), "ppgg");
        got.sort();
        QCOMPARE(got, (QStringList{"PVC管 20mm", "弯头"}));
        // Clicking the root shows all six goods again.
        emit tree->itemClicked(root, 0);
        QCOMPARE(picker.panel()->grid()->rowCount(), 6);
        // TFsp3 shows no sale or purchase prices.
        QCOMPARE(picker.panel()->grid()->columnOf("jj"), -1);
    }

    void modalGoodsPickerReturnsTheChoice()
    {
        TFsp3 picker(shop->ctx, QStringLiteral("选择零件"), "zu2");
        type(&picker, "Edit1", "S1");
        // Return in the search box chooses the single matching row without the grid ever having
        // the focus.
        QTest::keyClick(picker.panel()->searchBox(), Qt::Key_Return);
        QVERIFY(picker.chosen());
        QCOMPARE(picker.chosen()->ppgg, QStringLiteral("水泥"));
        QCOMPARE(picker.chosen()->kcsl.toPlain(), QStringLiteral("5"));

        // A picker closed by Escape with no choice reports no chosen goods.
        TFsp3 closed(shop->ctx, QStringLiteral("选择零件"), "zu2");
        QTest::keyClick(closed.panel()->searchBox(), Qt::Key_Escape);
        QVERIFY(!closed.chosen());
    }

    // The stock windows' hand-shake: marker "xuan" while open, "sao" after, boxes by mode.
    void modalGoodsPickerFillsTheStockWindow()
    {
        // Each named line edit records its name in seen whenever its text changes, which gives the
        // order in which pickInto writes the boxes.
        QWidget caller;
        QStringList seen;
        for (const char* name : {"sao", "txm2", "ppgg2", "dw2", "kcsl2", "spid2"}) {
            auto* e = new QLineEdit(&caller);
            e->setObjectName(name);
            connect(e, &QLineEdit::textChanged, &caller, [&seen, name] { seen << QString::fromLatin1(name); });
        }
        box(&caller, "sao")->setText("sao");
        // seen is cleared so that only writes made by pickInto are counted.
        seen.clear();
        QString markerWhileOpen;
        // The handler runs while the picker is modal, so it captures the marker as it stands
        // during the pick and then chooses B7.
        onModal([&](QDialog* dlg) {
            markerWhileOpen = box(&caller, "sao")->text();
            type(dlg->findChild<QLineEdit*>("Edit1"), "B7");
            QTest::keyClick(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        // pickInto returns true only when a choice was made.
        QVERIFY(TFsp3::pickInto(shop->ctx, &caller, QStringLiteral("选择零件"), "zu2"));
        QCOMPARE(markerWhileOpen, QStringLiteral("xuan"));
        QCOMPARE(box(&caller, "sao")->text(), QStringLiteral("sao"));
        QCOMPARE(box(&caller, "ppgg2")->text(), QStringLiteral("胶水"));
        QCOMPARE(box(&caller, "kcsl2")->text(), QStringLiteral("5"));
        QVERIFY(box(&caller, "spid2")->text().toLongLong() > 0);
        // The marker is written first, then the five boxes in this order, and last the marker is
        // restored.
        QCOMPARE(seen, (QStringList{"sao", "txm2", "ppgg2", "dw2", "kcsl2", "spid2", "sao"}));

        // Closed without a choice: the boxes stay, the marker is "sao" again.
        onModal([](QDialog* dlg) { dlg->reject(); });
        // A rejected pick returns false, leaves the earlier boxes untouched and still restores the
        // marker.
        QVERIFY(!TFsp3::pickInto(shop->ctx, &caller, QStringLiteral("选择零件"), "zu2"));
        QCOMPARE(box(&caller, "ppgg2")->text(), QStringLiteral("胶水"));
        QCOMPARE(box(&caller, "sao")->text(), QStringLiteral("sao"));
    }

    void emptyListsWarn_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("goods") << "sp" << "没有商品可选择！";
        QTest::newRow("suppliers") << "ghs" << "没有厂商可选择！";
        QTest::newRow("customers") << "kh" << "没有客户可选择！";
        QTest::newRow("employees") << "yg" << "没有员工可选择！";
    }
    void emptyListsWarn()
    {
        QFETCH(QString, which);
        std::unique_ptr<QDialog> dlg;
        // Each branch builds the picker whose list is empty of matches for the search typed below.
        if (which == "sp")
            dlg = std::make_unique<TFsp3>(shop->ctx, QStringLiteral("选择商品"), "kchs");
        else if (which == "ghs")
            dlg = std::make_unique<TFghs2>(shop->ctx, "tjcg");
        else if (which == "kh")
            dlg = std::make_unique<TFkh2>(shop->ctx, "tjxs");
        else
            dlg = std::make_unique<TFyg2>(shop->ctx, "tjcg");
        // Nothing matches "没有这个", so clicking "xuan" must warn with the row's message and leave
        // the dialog unaccepted, with result 0.
        type(dlg.get(), "Edit1", "没有这个");
        child<QPushButton>(dlg.get(), "xuan")->click();
        QFETCH(QString, message);
        QCOMPARE(shop->prompt.last(), message);
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
        QCOMPARE(dlg->result(), 0);
    }

    void partyAndEmployeeSearch()
    {
        shop->party("ghs", "东方建材");
        // This name holds a quote and a percent sign, so the search below must treat both as text.
        shop->party("ghs", "O'Neil 100%");
        shop->employee("李四");
        shop->employee("王五");
        TFghs2 suppliers(shop->ctx, "tjcg");
        QCOMPARE(suppliers.windowTitle(), QStringLiteral("选择厂商资料"));
        type(&suppliers, "Edit1", "'Neil 1");
        QCOMPARE(names(suppliers.panel()->grid(), "mc"), QStringList{"O'Neil 100%"});
        // Return on the grid view chooses the current row, here the only one.
        QTest::keyClick(suppliers.panel()->grid()->view(), Qt::Key_Return);
        QCOMPARE(suppliers.chosen()->mc, QStringLiteral("O'Neil 100%"));

        TFyg2 employees(shop->ctx, "tjxs");
        type(&employees, "Edit1", "王");
        QCOMPARE(names(employees.panel()->grid(), "xm"), QStringList{"王五"});
        // Double-clicking row 0 chooses it, just as Return does.
        emit employees.panel()->grid()->rowDoubleClicked(0);
        QCOMPARE(employees.chosen().value_or(QString()), QStringLiteral("王五"));
    }

    // The goods picker stays open, shows the price of the window that opened it last and
    // appends its lines there.
    void goodsPickerWritesIntoTheLastOpener()
    {
        // Retail is shown after purchase, but the picker is first opened from purchase, so it
        // belongs to purchase until retail asks for it.
        TFtjcgd1 purchase(shop->ctx);
        show(purchase);
        TFtjxsd1 retail(shop->ctx);
        show(retail);
        child<QToolButton>(&purchase, "SpeedButton3")->click();
        TFsp2* picker = TFsp2::current(&purchase);
        QVERIFY(picker);
        // In purchase mode the jj column shows and xjls is hidden; the checks after the switch
        // expect the reverse.
        QVERIFY(!picker->panel()->grid()->isHidden("jj"));
        QVERIFY(picker->panel()->grid()->isHidden("xjls"));
        // The purchase code box holds something else: the picked goods still make the line.
        type(&purchase, "txm", "S1");
        type(picker, "Edit1", "P001");
        QTest::keyClick(picker->panel()->searchBox(), Qt::Key_Return);
        // The line's jg is 3 in purchase and 4 in retail, matching P001's fourth and fifth figures
        // in init().
        QCOMPARE(shop->number("SELECT jg FROM cgglc WHERE txm='P001'").toPlain(), QStringLiteral("3"));
        // hjje is 3, a single unit at jg 3.
        QCOMPARE(box(&purchase, "hjje")->text(), QStringLiteral("3"));

        child<QToolButton>(&retail, "SpeedButton3")->click();
        // Opening the picker from retail reuses the same picker instead of creating a second one.
        QCOMPARE(TFsp2::current(&retail), picker); // one picker, switched over
        QCOMPARE(picker->mode(), QStringLiteral("tjxs"));
        QVERIFY(picker->panel()->grid()->isHidden("jj"));
        QVERIFY(!picker->panel()->grid()->isHidden("xjls"));
        QTest::keyClick(picker->panel()->searchBox(), Qt::Key_Return);
        // Return now adds to retail only; purchase still has its one line.
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc"), 1);
        QCOMPARE(shop->number("SELECT jg FROM xsglc WHERE txm='P001'").toPlain(), QStringLiteral("4"));
        QCOMPARE(box(&retail, "hjsl")->text(), QStringLiteral("1"));
        purchase.closeWindow();
    }

    // "新增" opens the goods dialog; an article saved there is listed at once.
    void addedGoodsShowAtOnce()
    {
        TFsp3 picker(shop->ctx, QStringLiteral("选择商品"), "kchs");
        // Six goods come from init().
        QCOMPARE(picker.panel()->grid()->rowCount(), 6);
        int listedWhileOpen = -1;
        onModal([&](QDialog* dlg) {
            auto* add = qobject_cast<TFtjsp1*>(dlg);
            QVERIFY(add);
            add->textBox("lb")->setText("水泥");
            add->textBox("ppgg")->setText("快干水泥");
            add->textBox("txm")->setText("K9");
            add->textBox("dw")->setText("包");
            add->save();
            // The count is read inside the modal, right after save, so the grid must refresh while
            // the add dialog is still open.
            listedWhileOpen = picker.panel()->grid()->rowCount();
            dlg->reject();
        });
        child<QPushButton>(&picker, "xin")->click();
        QCOMPARE(listedWhileOpen, 7);
        QCOMPARE(picker.panel()->grid()->rowCount(), 7);
    }

    void addedCustomerShowsAtOnce()
    {
        TFkh2 picker(shop->ctx, "tjpf");
        // No customers exist at the start, so the grid is empty.
        QCOMPARE(picker.panel()->grid()->rowCount(), 0);
        int listedWhileOpen = -1;
        onModal([&](QDialog* dlg) {
            auto* add = qobject_cast<PartyDialog*>(dlg);
            QVERIFY(add);
            QCOMPARE(dlg->objectName(), QStringLiteral("TFtjkh1"));
            add->box("mc")->setText("河西五金");
            add->save();
            listedWhileOpen = picker.panel()->grid()->rowCount();
            dlg->reject();
        });
        child<QPushButton>(&picker, "xin")->click();
        QCOMPARE(listedWhileOpen, 1);
        QCOMPARE(picker.panel()->grid()->text(0, "mc"), QStringLiteral("河西五金"));
    }

    // Inside the main frame: the goods picker is a child window beside the entry windows; keys
    // act in the window that has the focus; closing an entry window closes the picker and
    // drops its unsaved lines.
    void insideTheFrame()
    {
        QMdiArea area;
        auto* frame = new ChildWindows(&area);
        // The area is sized so that the entry windows and the picker fit side by side.
        area.resize(1400, 900);
        show(area);
        auto* purchase = frame->open<TFtjcgd1>(shop->ctx);
        auto* retail = frame->open<TFtjxsd1>(shop->ctx);
        // Opening a window type that is already open returns the existing window.
        QCOMPARE(frame->open<TFtjxsd1>(shop->ctx), retail); // one of each
        child<QToolButton>(purchase, "SpeedButton3")->click();
        TFsp2* picker = TFsp2::current(purchase);
        QVERIFY(picker);
        // The picker is registered in the frame under TFsp2's key, as a child window of its own.
        QCOMPARE(frame->find(ChildWindows::keyOf<TFsp2>()), picker);

        type(purchase, "txm", "S1");
        type(purchase, "sl", "2");
        type(retail, "txm", "S1");
        type(retail, "sl", "3");
        box(purchase, "sl")->setFocus();
        // F10 is sent with the focus in purchase's quantity box, so only purchase writes a line;
        // retail's typed line stays unwritten.
        QTest::keyClick(box(purchase, "sl"), Qt::Key_F10);
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc"), 1);
        QCOMPARE(shop->count("SELECT count(*) FROM xsglc"), 0);

        // Closing the purchase window closes or hides the picker and removes the line that F10
        // wrote to cgglc.
        frame->subWindow(ChildWindows::keyOf<TFtjcgd1>())->close();
        QVERIFY(!TFsp2::current(retail) || !TFsp2::current(retail)->isVisible());
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc"), 0);
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers_ui.moc"
