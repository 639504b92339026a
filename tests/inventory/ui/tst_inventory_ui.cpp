// The stock list, conversion, assembly, disassembly and statistics windows; keys go to the
// widget that has the focus, and every dialog a test opens is closed by Esc or its own command.
#include "../../masterdata/ui/MasterUiKit.h"
#include "../InventoryKit.h"

#include "inventory/InventoryMessages.h"
#include "inventory/ui/RecipeWindow.h"
#include "inventory/ui/TFkcfx1.h"
#include "inventory/ui/TFkctj1.h"
#include "inventory/ui/TFxgkcfx2.h"
#include "masterdata/ui/PickerGoods.h"
#include "masterdata/ui/TFcxsp1.h"
#include "printing/ui/TFdyPreview1.h"
#include "shell/MenuWindows.h"
#include "widgets/DateRange.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

using namespace inv;

namespace {

// Guarded pointer to the window under test, set by showActive. It becomes null when that window is
// destroyed, and focused() then relies on a modal dialog alone.
QPointer<QWidget> mainWindow;

// The offscreen platform has no window manager to give the activation back to the window under
// a dialog that closed; the tests do it before each key.
QWidget* focused()
{
    // An open modal dialog wins over the main window, so keys sent inside a whenModal callback
    // reach the dialog.
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = mainWindow;
    if (top && QApplication::activeWindow() != top->window())
        QApplication::setActiveWindow(top->window());
    return QApplication::focusWidget();
}
QString focusName() { return focused() ? focused()->objectName() : QStringLiteral("<none>"); }

void press(Qt::Key k)
{
    QWidget* w = focused();
    QVERIFY2(w, "no focus widget");
    QTest::keyClick(w, k);
}

void typeKeys(const QString& text)
{
    // Each character goes to whatever has the focus at that moment. A field that moves the focus
    // on input therefore passes the rest of the text to its new place.
    for (const QChar c : text) {
        QWidget* w = focused();
        QVERIFY2(w, "no focus widget");
        // ASCII characters have key codes that keyClick can map. Others, such as the Chinese
        // names, go as a key event with Key_unknown that carries only the text.
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void showActive(QWidget* w)
{
    // mainWindow is set before showing, so focused() can reactivate this window after any dialog
    // closes. The QVERIFY fails the test if activation never arrives.
    mainWindow = w;
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Fixture built on MasterUi. The granted rights go into the session before any window is built,
// and then six goods and three categories are stored.
struct Shop : MasterUi
{
    // Row ids of the six goods. Their stock values are SN 10 × 5 = 50, SZ −1 × 3 = −3, ZT 0, XX
    // 0.0001 × 1, GJ 10 × 5 = 50 and GJ-G 4 × 0.6 = 2.4, and their quantities sum to 23.0001.
    qint64 cement, sand, zero, tiny, bar, rod;
    explicit Shop(const QStringList& rights)
    {
        for (const QString& r : rights)
            ctx.session().rights.insert(r);
        Db& db = t.db();
        cement = goods(db, "SN", "水泥", "包", "10", "5");
        sand = goods(db, "SZ", "砂子", "吨", "-1", "3", "砂石");
        zero = goods(db, "ZT", "砖头", "块", "0", "1", "砂石");
        tiny = goods(db, "XX", "小钉", "个", "0.0001", "1", "五金");
        bar = goods(db, "GJ", "钢筋", "捆", "10", "5", "五金");
        rod = goods(db, "GJ-G", "钢筋", "根", "4", "0.6", "五金");
        // The three category names used by the goods above also get lb rows. The tests select
        // those names in the window's tree with chooseCategory.
        for (const char* lb : {"水泥", "砂石", "五金"})
            db.exec(QStringLiteral("INSERT INTO lb (lb) VALUES ('%1')").arg(lb));
    }
};

// Returns −1 when no row has the code. Callers pass the result straight to rowLook or
// setCurrentRow, so the code must be present.
int rowOf(const DataGrid& g, const QString& txm)
{
    for (int r = 0; r < g.rowCount(); ++r)
        if (g.text(r, "txm") == txm)
            return r;
    return -1;
}

// Assumes the tree has a top-level item. An empty name selects that item, which lists all goods.
// Otherwise the matching child becomes current, and an unknown name leaves the selection as it
// was.
void chooseCategory(TFkcfx1& w, const QString& name)
{
    QTreeWidget* tree = w.tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    if (name.isEmpty()) {
        tree->setCurrentItem(root);
        return;
    }
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == name)
            tree->setCurrentItem(root->child(i));
}

} // namespace

class TestInventoryUi : public QObject
{
    Q_OBJECT
private slots:
    void menuOpensTheWindows()
    {
        QCOMPARE(menuEntry("N414")->action.kind, MenuAction::Kind::Child);
        QCOMPARE(menuEntry("N415")->action.kind, MenuAction::Kind::Child);
    }

    // Without the price right neither 库存单价 nor 库存金额 nor the value total shows: after
    // opening, after a category click, after a query; and no print carries them.
    void priceRightHidesPricesEverywhere()
    {
        Shop f({Rights::MasterData});
        TFkcfx1 w(f.ctx);
        showActive(&w);
        DataGrid* g = w.grid();
        // Hidden columns must also hold no value in any row, so a price cannot reach an export or
        // a print through the model.
        auto noPrices = [&](const char* when) {
            QVERIFY2(g->isHidden("kcjg") && g->isHidden("kcje"), when);
            QVERIFY2(w.valueTotal().isEmpty(), when);
            for (int r = 0; r < g->rowCount(); ++r)
                QVERIFY2(!g->value(r, "kcjg").isValid() && !g->value(r, "kcje").isValid(), when);
        };
        QCOMPARE(w.windowTitle(), QString("库存明细表"));
        QCOMPARE(g->rowCount(), 6);
        QCOMPARE(w.quantityTotal(), QString("23.0001"));
        noPrices("opened");
        // 五金 keeps XX, GJ and GJ-G, so the quantity total is 0.0001 + 10 + 4 = 14.0001.
        chooseCategory(w, "五金");
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(w.quantityTotal(), QString("14.0001"));
        noPrices("category");
        bool seen = false;
        // whenModal arms the callback before the query button opens the dialog. The four Returns
        // walk the dialog's fields, and the last one runs the query. The list then holds SZ and
        // ZT, with −1 + 0 = −1.
        whenModal<TFcxsp1>(
            [&](TFcxsp1* d) {
                QCOMPARE(focusName(), QString("Edit1"));
                typeKeys("砂");
                press(Qt::Key_Return);
                press(Qt::Key_Return);
                press(Qt::Key_Return);
                press(Qt::Key_Return); // on the stock filter: 查询
                QVERIFY(!d->isVisible());
            },
            &seen);
        w.findChild<QPushButton*>("queryButton")->click();
        QVERIFY(seen);
        QCOMPARE(gridColumn(*g, "txm"), (QStringList{"SZ", "ZT"}));
        QCOMPARE(w.quantityTotal(), QString("-1"));
        noPrices("query");

        // The export keeps the hidden columns' places empty.
        QTemporaryDir dir;
        QString written;
        // The callback records the written file's path, so the sheet can be read back below.
        w.setExportOptions({dir.path(), [&written](const QUrl& u) {
                                written = u.toLocalFile();
                                return true;
                            }});
        w.exportList();
        const auto cells = readSheet(written);
        QCOMPARE(cells.value("D1"), QString("库存数量"));
        QCOMPARE(cells.value("A2"), QString("SZ"));
        // kcjg and kcje would sit in columns E and F after txm, ppgg, dw and kcsl in A to D. No
        // cell reference may therefore start with those letters.
        for (const QString& ref : cells.keys())
            QVERIFY2(!ref.startsWith('E') && !ref.startsWith('F'), qPrintable(ref));

        // Each priced action is refused with its own warning, and zeroing is refused for want of
        // its own right.
        w.printWithPrices();
        QCOMPARE(f.prompt.last(), InventoryMsg::NoPricePrint);
        QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Warn);
        w.convert();
        QCOMPARE(f.prompt.last(), InventoryMsg::NoPriceConvert);
        w.assemble();
        QCOMPARE(f.prompt.last(), InventoryMsg::NoPriceAssemble);
        w.disassemble();
        QCOMPARE(f.prompt.last(), InventoryMsg::NoPriceDisassemble);
        w.zero();
        QCOMPARE(f.prompt.last(), InventoryMsg::NoZeroRight);
        seen = false;
        // Printing without prices still opens the preview, and Esc closes it.
        whenModal<TFdyPreview1>(
            [&](TFdyPreview1* p) {
                QCOMPARE(p->windowTitle(), QString("打印预览"));
                QCOMPARE(p->pageCount(), 1);
                press(Qt::Key_Escape);
            },
            &seen);
        w.printWithoutPrices();
        QVERIFY(seen);
    }

    void listLooksAndTotals()
    {
        // With ShowStockPrices the value total is the sum of the row values, 50 − 3 + 0 + 0.0001 +
        // 50 + 2.4, shown as 99.4.
        Shop f({Rights::ShowStockPrices});
        TFkcfx1 w(f.ctx);
        showActive(&w);
        DataGrid* g = w.grid();
        QVERIFY(!g->isHidden("kcjg") && !g->isHidden("kcje"));
        QCOMPARE(g->title("kcjg"), QString("库存单价"));
        QCOMPARE(w.quantityTotal(), QString("23.0001"));
        QCOMPARE(w.valueTotal(), QString("99.4"));
        // Rows with quantity 0 or below are drawn red, as the legend says. XX at 0.0001 is
        // positive and stays plain.
        QVERIFY(g->rowLook(rowOf(*g, "ZT")).red);
        QVERIFY(g->rowLook(rowOf(*g, "SZ")).red);
        QVERIFY(!g->rowLook(rowOf(*g, "XX")).red);
        QCOMPARE(w.findChild<QLabel*>("legend")->text(), QString("数量＜=0：不正常库存"));
        QCOMPARE(w.printMenu()->actions().size(), 2);
        QCOMPARE(w.contextMenu()->actions().first()->text(), QString("单位换算"));
        chooseCategory(w, "砂石");
        // 砂石 holds SZ at −3 and ZT at 0, so its value total is −3. The empty name then returns to
        // all six rows.
        QCOMPARE(w.valueTotal(), QString("-3"));
        chooseCategory(w, "");
        QCOMPARE(g->rowCount(), 6);
        bool seen = false;
        whenModal<TFdyPreview1>([&](TFdyPreview1*) { press(Qt::Key_Escape); }, &seen);
        w.printWithPrices();
        QVERIFY(seen);
        // Esc with no dialog open closes the stock window itself.
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void zeroingAsksAndTouchesTheListedRows()
    {
        Shop f({Rights::ZeroStock});
        TFkcfx1 w(f.ctx);
        showActive(&w);
        chooseCategory(w, "五金");
        // The recording prompt answers the question no until answer(true) is set, so the first
        // call only asks and leaves the stock alone.
        w.zero(); // cancelled
        QCOMPARE(f.prompt.last(), InventoryMsg::ZeroQuestion);
        QCOMPARE(stockOf(f.t.db(), f.bar), QString("10 50.00 5.00"));
        f.prompt.answer(true);
        // Only the rows listed under 五金 are zeroed. GJ and XX drop to 0 and keep their prices,
        // while SN in another category keeps 10.
        w.zero();
        QCOMPARE(stockOf(f.t.db(), f.bar), QString("0 0.00 5.00"));
        QCOMPARE(stockOf(f.t.db(), f.tiny), QString("0 0.00 1.00"));
        QCOMPARE(stockOf(f.t.db(), f.cement), QString("10 50.00 5.00"));
        QCOMPARE(w.quantityTotal(), QString("0"));
        QCOMPARE(w.valueTotal(), QString()); // no price right
        // After zeroing, the listed rows have quantity 0 and are therefore drawn red.
        QVERIFY(w.grid()->rowLook(0).red);
        // An empty list refuses.
        w.listByConditions({"没有", "", "", Goods::StockFilter::All});
        w.zero();
        QCOMPARE(f.prompt.last(), InventoryMsg::NothingToZero);
    }

    void conversionByKeyboard()
    {
        Shop f({Rights::ShowStockPrices});
        TFkcfx1 w(f.ctx);
        showActive(&w);
        DataGrid* g = w.grid();
        // The dialog starts from the grid's current row. GJ must therefore be selected before the
        // context menu's first action opens it.
        g->setCurrentRow(rowOf(*g, "GJ"));
        bool seen = false;
        whenModal<TFxgkcfx2>(
            [&](TFxgkcfx2* d) {
                QCOMPARE(d->windowTitle(), QString("同一商品不同单位换算"));
                QCOMPARE(d->box("Edit1")->text(), QString("GJ"));
                QCOMPARE(d->box("Edit4")->text(), QString("10"));
                QCOMPARE(focusName(), QString("Edit5"));
                // Typing the target code fills its name and unit at once. Return then moves the
                // focus to the factor field.
                typeKeys("GJ-G");
                QCOMPARE(d->box("Edit6")->text(), QString("钢筋"));
                QCOMPARE(d->box("Edit7")->text(), QString("根"));
                press(Qt::Key_Return);
                QCOMPARE(focusName(), QString("Edit8"));
                typeKeys("2.346");
                press(Qt::Key_Return);
                // The factor is rounded to two decimals on Return, 2.346 → 2.35. It is then set to
                // 10 directly, and typing the quantity 3 computes Edit10 = 10 × 3 = 30.00 with no
                // further key.
                QCOMPARE(d->box("Edit8")->text(), QString("2.35"));
                QCOMPARE(focusName(), QString("Edit9"));
                d->box("Edit8")->setText("10");
                typeKeys("3");
                QCOMPARE(d->box("Edit10")->text(), QString("30.00"));
                press(Qt::Key_Return); // 确定换算
                QVERIFY(!d->isVisible());
            },
            &seen);
        w.contextMenu()->actions().first()->trigger();
        QVERIFY(seen);
        // GJ loses the 3 converted units, 10 → 7 with value 35, and GJ-G gains 30, 4 → 34 at 0.60
        // each. Afterwards the list shows only the target row, so the totals are 34 and 20.4.
        QCOMPARE(stockOf(f.t.db(), f.bar), QString("7 35.00 5.00"));
        QCOMPARE(stockOf(f.t.db(), f.rod), QString("34 20.40 0.60"));
        QCOMPARE(gridColumn(*g, "txm"), QStringList{"GJ-G"});
        QCOMPARE(w.quantityTotal(), QString("34"));
        QCOMPARE(w.valueTotal(), QString("20.4"));

        // Stock 0: the message closes the window, nothing changes.
        w.list({});
        g->setCurrentRow(rowOf(*g, "ZT"));
        seen = false;
        // ZT has quantity 0, so finishing the dialog shows CurrentStockZero as information, closes
        // the dialog and changes no stock.
        whenModal<TFxgkcfx2>(
            [&](TFxgkcfx2* d) {
                typeKeys("GJ-G");
                press(Qt::Key_Return);
                typeKeys("10");
                press(Qt::Key_Return);
                typeKeys("3");
                press(Qt::Key_Return);
                QVERIFY(!d->isVisible());
            },
            &seen);
        w.convert();
        QVERIFY(seen);
        QCOMPARE(f.prompt.last(), InventoryMsg::CurrentStockZero);
        QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Info);
        QCOMPARE(stockOf(f.t.db(), f.rod), QString("34 20.40 0.60"));
        QCOMPARE(g->rowCount(), 6);

        // Same unit: refused, the cursor goes to the current unit; Esc cancels.
        g->setCurrentRow(rowOf(*g, "SN"));
        // SN2 is created after the row is chosen and shares the unit 包 with SN. The conversion is
        // refused as SameUnit, and the dialog stays open with the focus on Edit2 until Esc.
        goods(f.t.db(), "SN2", "水泥 散装", "包", "1", "1");
        seen = false;
        whenModal<TFxgkcfx2>(
            [&](TFxgkcfx2* d) {
                typeKeys("SN2");
                press(Qt::Key_Return);
                typeKeys("1");
                press(Qt::Key_Return);
                typeKeys("1");
                press(Qt::Key_Return);
                QCOMPARE(f.prompt.last(), InventoryMsg::SameUnit);
                QCOMPARE(focusName(), QString("Edit2"));
                press(Qt::Key_Escape);
                QVERIFY(!d->isVisible());
            },
            &seen);
        w.convert();
        QVERIFY(seen);
        QCOMPARE(stockOf(f.t.db(), f.cement), QString("10 50.00 5.00"));
    }

    // W = 2 A + 0.5 B, entered and posted from the keyboard.
    void assemblyByKeyboard()
    {
        Shop f({Rights::ShowStockPrices});
        Db& db = f.t.db();
        const qint64 whole = goods(db, "W", "整件", "套", "1", "100");
        const qint64 a = goods(db, "A", "零件甲", "个", "30", "2");
        const qint64 b = goods(db, "B", "零件乙", "米", "6", "4");
        // The window starts with the focus on txm1. Typing the whole's code looks it up at once,
        // filling ppgg1 and wholeId before any Return.
        TFzu1 w(f.ctx);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QString("商品组装/打包"));
        QCOMPARE(focusName(), QString("txm1"));
        typeKeys("W");
        QCOMPARE(w.box("ppgg1")->text(), QString("整件"));
        QCOMPARE(w.wholeId(), whole);
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("sl1"));
        // The whole quantity 10 scales each factor entered afterwards, so A at 2 needs 20 and B at
        // 0.5 needs 5.
        typeKeys("10");
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("txm2"));
        typeKeys("A");
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QString("xs2"));
        typeKeys("2");
        press(Qt::Key_Return); // 新增
        QCOMPARE(focusName(), QString("txm2"));
        // Once the part is added, kcsl2 reads 0 and the focus is back on txm2 for the next code.
        QCOMPARE(w.box("kcsl2")->text(), QString("0"));
        typeKeys("B");
        press(Qt::Key_Return);
        typeKeys("0.5");
        press(Qt::Key_Return);
        // Entering the whole W as a part is refused, and the focus returns to txm2.
        typeKeys("W");
        press(Qt::Key_Return);
        typeKeys("1");
        press(Qt::Key_Return);
        QCOMPARE(f.prompt.last(), InventoryMsg::PartIsWhole);
        QCOMPARE(focusName(), QString("txm2"));
        DataGrid* g = w.grid();
        QCOMPARE(g->title("sl"), QString("组装所需数量"));
        QCOMPARE(gridColumn(*g, "sl"), (QStringList{"20", "5"}));
        // Posting adds 10 wholes, 1 → 11 at 100.00, for a value of 1100.00. It takes 20 of A, 30 →
        // 10, and 5 of B, 6 → 1. The form then clears the whole and resets the quantity to 1, but
        // keeps the recipe rows.
        w.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stockOf(db, whole), QString("11 1100.00 100.00"));
        QCOMPARE(stockOf(db, a), QString("10 20.00 2.00"));
        QCOMPARE(stockOf(db, b), QString("1 4.00 4.00"));
        QCOMPARE(w.box("txm1")->text(), QString());
        QCOMPARE(w.wholeId(), 0);
        QCOMPARE(w.box("sl1")->text(), QString("1"));
        QCOMPARE(g->rowCount(), 2); // the recipe just used stays in view
        QCOMPARE(focusName(), QString("txm1"));

        // Enter with no whole item opens the picker; choosing lists the recipe for quantity 1,
        // and the code look-up is off while the picker is open.
        bool seen = false;
        // With txm1 empty, Return opens the TFsp3 picker. While it is open, the window's sao
        // property reads xuan, and afterwards it reads sao again. Picking the whole relists its
        // recipe for quantity 1, so sl shows the bare factors 2 and 0.5.
        whenModal<TFsp3>(
            [&](TFsp3* p) {
                QCOMPARE(p->windowTitle(), QString("选择整件"));
                QCOMPARE(w.property("sao").toString(), QString("xuan"));
                typeKeys("整件");
                press(Qt::Key_Return);
            },
            &seen);
        press(Qt::Key_Return);
        QVERIFY(seen);
        QCOMPARE(w.property("sao").toString(), QString("sao"));
        QCOMPARE(w.wholeId(), whole);
        QCOMPARE(gridColumn(*g, "sl"), (QStringList{"2", "0.5"}));
        // 删除 takes the current part off this recipe.
        g->setCurrentRow(1);
        // Removing row 1, B, takes that part off the recipe, and the grid keeps only A.
        w.findChild<QPushButton*>("removeButton")->click();
        QCOMPARE(gridColumn(*g, "txm"), QStringList{"A"});
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void disassemblyHasItsOwnTextsAndRecipe()
    {
        Shop f({Rights::ShowStockPrices});
        Db& db = f.t.db();
        const qint64 box = goods(db, "BX", "箱", "箱", "5", "24");
        const qint64 bottle = goods(db, "P", "瓶", "瓶", "0", "2");
        TFchai1 w(f.ctx);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QString("商品拆分/拆包"));
        QCOMPARE(w.findChild<QPushButton*>("okButton")->text(), QString("确定拆分"));
        // Posting or removing before anything is entered is refused. The first message uses the
        // disassembly wording.
        w.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(f.prompt.last(), QString("拆分所需的整件不可为空！"));
        w.findChild<QPushButton*>("removeButton")->click();
        QCOMPARE(f.prompt.last(), InventoryMsg::NothingToRemove);
        QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Warn);
        typeKeys("BX");
        press(Qt::Key_Return);
        press(Qt::Key_Backspace); // an emptied quantity reads 1
        QCOMPARE(w.box("sl1")->text(), QString("1"));
        typeKeys("2");
        press(Qt::Key_Return);
        typeKeys("P");
        press(Qt::Key_Return);
        typeKeys("12");
        press(Qt::Key_Return);
        QCOMPARE(w.grid()->title("sl"), QString("拆分而成数量"));
        QCOMPARE(w.grid()->title("xs"), QString("拆分系数"));
        // Each box yields 12 bottles, so disassembling 2 lists 24. Posting takes BX from 5 to 3
        // (value 72.00) and adds 24 bottles at 2.00 to the empty P.
        QCOMPARE(gridColumn(*w.grid(), "sl"), QStringList{"24"});
        w.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(stockOf(db, box), QString("3 72.00 24.00"));
        QCOMPARE(stockOf(db, bottle), QString("24 48.00 2.00"));
        // Running the disassembly leaves no row in the zu table.
        QCOMPARE(kit::count(db, "SELECT count(*) FROM zu"), 0);
    }

    void statisticsWindow()
    {
        // No rights are granted, yet this window still shows the value total below.
        Shop f({});
        Db& db = f.t.db();
        ledger(db, "cgfx", "2026-12-01", "SN", "水泥", "包", "10", "100");
        ledger(db, "xsfx", "2026-12-02", "SN", "水泥", "包", "4", "60");
        ledger(db, "rkfx", "2026-12-03", "SN", "水泥", "包", "-1", "-10");
        ledger(db, "xsfx", "2026-10-05", "GJ", "钢筋", "根", "3", "45");
        TFkctj1 w(f.ctx);
        showActive(&w);
        QCOMPARE(focusName(), QString("Edit1"));
        // The date range starts unchecked, so the first run counts every ledger date. Checking it
        // later drops the GJ entry, which is dated before the range start.
        QVERIFY(!w.range()->isChecked());
        QCOMPARE(w.range()->from(), QDate(2026, 11, 12));
        // Before any run, the status panels show zero totals and an empty last panel.
        QCOMPARE(w.grid()->statusPanels(),
                 (QStringList{"总计", "结存＝采购－销售＋异动", "0", "0", ""}));
        w.print();
        // Printing and exporting before a run are both refused, so the prompt holds two texts.
        QCOMPARE(f.prompt.last(), InventoryMsg::StatsNotRun);
        w.exportList();
        QCOMPARE(f.prompt.texts().size(), 2);
        // SN ends at 10 − 4 − 1 = 5 and 100 − 60 − 10 = 30. GJ only sold 3 for 45, so it ends at
        // −3 and −45 and is drawn red. The totals are 5 − 3 = 2 and 30 − 45 = −15.
        press(Qt::Key_Return); // 统计
        DataGrid* g = w.grid();
        QCOMPARE(gridColumn(*g, "txm"), (QStringList{"GJ", "SN"}));
        QCOMPARE(g->title("ysl"), QString("结存数量"));
        const int sn = rowOf(*g, "SN");
        QCOMPARE(g->displayText(sn, "ysl"), QString("5"));
        QCOMPARE(g->displayText(sn, "yje"), QString("30"));
        QVERIFY(!g->rowLook(sn).red);
        QVERIFY(g->rowLook(rowOf(*g, "GJ")).red);
        QCOMPARE(w.quantityTotal(), QString("2"));
        QCOMPARE(w.valueTotal(), QString("-15"));
        w.range()->setChecked(true);
        w.findChild<QPushButton*>("runButton")->click();
        QCOMPARE(gridColumn(*g, "txm"), QStringList{"SN"});
        bool seen = false;
        whenModal<TFdyPreview1>(
            [&](TFdyPreview1* p) {
                QCOMPARE(p->pageCount(), 1);
                press(Qt::Key_Escape);
            },
            &seen);
        w.print();
        QVERIFY(seen);
        // Once the preview is gone, Esc goes to the window itself and closes it.
        press(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestInventoryUi)
#include "tst_inventory_ui.moc"
