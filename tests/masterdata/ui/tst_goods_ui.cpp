/*
 * Drives the goods window TFsp1, its add and edit dialog TFtjsp1, the query dialog TFcxsp1 and the
 * category and unit pickers against a fresh database from MasterUi. Modal dialogs are handled by
 * registering whenModal before the click or key that opens them, because that call blocks until
 * the dialog closes. Assertions then read the grid, the record-count label, the recorded prompts
 * and the sp table directly. Articles are usually seeded through Goods::add rather than the
 * dialog, so each test checks only the path it names.
 */
#include "MasterUiKit.h"
#include "masterdata/Goods.h"
#include "masterdata/NameLists.h"
#include "masterdata/ui/NameListWindows.h"
#include "masterdata/ui/TFcxsp1.h"
#include "masterdata/ui/TFsp1.h"
#include "masterdata/ui/TFtjsp1.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/NumberEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

namespace {

// Adds one article through Goods::add and returns its new id, parsed from the outcome's detail.
// Any failure aborts the whole run, since later steps depend on the row. Stock defaults to "0".
qint64 addArticle(Db& db, const QString& lb, const QString& name, const QString& code,
                  const QString& kcsl = "0")
{
    const Outcome r =
        Goods::add(db, {{"lb", lb}, {"ppgg", name}, {"txm", code}, {"dw", "个"}, {"kcsl", kcsl}});
    if (!r.ok)
        qFatal("add failed");
    return r.detail.toLongLong();
}

// Text of the window's record-count label named HJ, of the form "记录数：n".
QString hj(const TFsp1& w) { return w.findChild<QLabel*>("HJ")->text(); }

} // namespace

class TestGoodsUi : public QObject
{
    Q_OBJECT
private slots:
    // The boxes in their order, each with its label (some differ from the grid's titles).
    void dialogLabels()
    {
        // Pairs each grid-layout row's column-1 box, by object name, with its column-0 label. The
        // order and text must match exactly.
        MasterUi f;
        TFtjsp1 d(f.ctx);
        auto* grid = d.findChild<QGridLayout*>();
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->itemAtPosition(row, 1)->widget()->objectName() + "=" +
                         qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())->text();
        QCOMPARE(shown, (QStringList{"lb=商品类别", "ppgg=商品名称", "txm=商品编码",
                                     "dw=计量单位", "jj=采购单价", "xjpf=批发单价",
                                     "xjls=零售单价", "slt=数量提成", "jet=金额提成",
                                     "kcsl=库存数量", "kcjg=库存单价", "ms=商品描述",
                                     "bz=备注说明"}));
        // The stand-alone category and unit dialogs carry the same labels as the goods dialog.
        TFtjlb1 category(f.ctx);
        QCOMPARE(category.findChild<QLabel*>()->text(), QString("商品类别"));
        TFtjdw1 unit(f.ctx);
        QCOMPARE(unit.findChild<QLabel*>()->text(), QString("计量单位"));
    }

    void addStaysOpenAndListShowsTheRow()
    {
        MasterUi f;
        TFsp1 w(f.ctx);
        w.show();
        QCOMPARE(hj(w), QString("记录数：0"));
        bool seen = false;
        // Registered before SB44 is clicked, because the click blocks inside the modal dialog.
        whenModal<TFtjsp1>(
            [&](TFtjsp1* d) {
                QCOMPARE(d->windowTitle(), QString("新增商品资料"));
                QCOMPARE(d->mode(), QString("新增"));
                typeText(d->textBox("ppgg"), QStringLiteral("镀锌管 4分"));
                // Typing the name fills the code box at once with goodsCode of the name, space
                // kept.
                QCOMPARE(d->textBox("txm")->text(), QString("DXG 4F"));
                d->numberBox("jj")->setFocus();
                d->numberBox("jj")->selectAll();
                QTest::keyClicks(d->numberBox("jj"), "12.3456");
                d->save();
                // The first save fails for want of a category, shows an info prompt and puts focus
                // on the category box.
                QCOMPARE(f.prompt.last(), Goods::Msg::EmptyCategory);
                QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Info);
                QCOMPARE(d->focusWidget(), d->textBox("lb"));
                d->textBox("lb")->setText("管材");
                d->textBox("dw")->setText("根");
                d->numberBox("kcsl")->setText("3");
                d->numberBox("kcjg")->setText("2.5");
                d->save();
                // The price typed with four decimals is shown as 12.35 after the save, and the
                // database row below holds the same value.
                QCOMPARE(d->numberBox("jj")->text(), QString("12.35"));
                QVERIFY(d->isVisible()); // ready for the next article
                QCOMPARE(w.grid()->rowCount(), 1);
                QCOMPARE(hj(w), QString("记录数：1"));
                d->save();
                // Saving the identical article again is refused with a warning and focus on the
                // code box. Changing only the unit is then enough for the next save to be
                // accepted, so the duplicate check includes the unit.
                QCOMPARE(f.prompt.last(), Goods::Msg::Duplicate);
                QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Warn);
                QCOMPARE(d->focusWidget(), d->textBox("txm"));
                d->textBox("dw")->setText("米");
                d->save();
                QCOMPARE(hj(w), QString("记录数：2"));
                d->reject();
            },
            &seen);
        click(&w, "SB44");
        QVERIFY(seen);
        Query q(f.t.db(), "SELECT jj, kcje FROM sp ORDER BY id");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.number("jj").toPlain(), QString("12.35"));
        // Stock amount is quantity times stock price: 3 × 2.5 = 7.50.
        QCOMPARE(q.number("kcje").toFixed2(), QString("7.50"));
    }

    void titleClickSortsStockNumerically()
    {
        MasterUi f;
        addArticle(f.t.db(), "管材", "甲", "A", "10");
        addArticle(f.t.db(), "管材", "乙", "B", "2");
        addArticle(f.t.db(), "管材", "丙", "C", "1.5");
        TFsp1 w(f.ctx);
        w.resize(900, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DataGrid& g = *w.grid();
        clickTitle(g, "kcsl");
        // Sorting is numeric: a text sort would give 1.5, 10, 2. Each further click reverses the
        // order, with no unsorted third state, and the sorted column's title turns bold.
        QCOMPARE(gridColumn(g, "kcsl"), (QStringList{"1.5", "2", "10"}));
        QVERIFY(titleBold(g, "kcsl"));
        clickTitle(g, "kcsl");
        QCOMPARE(gridColumn(g, "kcsl"), (QStringList{"10", "2", "1.5"}));
        clickTitle(g, "kcsl");
        QCOMPARE(gridColumn(g, "kcsl"), (QStringList{"1.5", "2", "10"}));
        QCOMPARE(g.title("kcsl"), QString("库存数量"));
        QVERIFY(g.isHidden("id"));
        // The grid's columns in the catalogue's order.
        QStringList visible;
        for (const QString& field : g.fields())
            if (!g.isHidden(field))
                visible << g.title(field);
        QCOMPARE(visible, (QStringList{"编码", "商品名称", "单位", "采购单价", "批发单价", "零售单价",
                                       "库存数量", "库存单价", "库存金额", "数量提成", "金额提成",
                                       "商品描述", "备注", "类别"}));
    }

    void editKeepsStoredCodeUnlessNameChanges()
    {
        MasterUi f;
        const qint64 id = addArticle(f.t.db(), "管材", "镀锌管", "MYCODE");
        // The box shows this stored -30000 as "-3", and saving untouched writes -30000 back, sign
        // intact.
        f.t.db().exec(QStringLiteral("UPDATE sp SET kcsl = -30000 WHERE id = %1").arg(id)); // sold below zero
        TFsp1 w(f.ctx);
        w.show();
        whenModal<TFtjsp1>([&](TFtjsp1* d) {
            QCOMPARE(d->windowTitle(), QString("修改商品资料"));
            QCOMPARE(d->textBox("txm")->text(), QString("MYCODE"));
            QCOMPARE(d->numberBox("kcsl")->text(), QString("-3"));
            d->save();
        });
        // SB55 edits the current article; the stored code MYCODE survives a save while the name is
        // unchanged.
        click(&w, "SB55");
        QCOMPARE(scalar(f.t.db(), "SELECT txm FROM sp WHERE id = ?", {id}).toString(),
                 QString("MYCODE"));
        // A negative stock keeps its sign through an edit.
        QCOMPARE(scalar(f.t.db(), "SELECT kcsl FROM sp").toLongLong(), qint64(-30000));

        whenModal<TFtjsp1>([&](TFtjsp1* d) {
            d->textBox("ppgg")->setFocus();
            // Moves the cursor to the end so the typed "A" is appended. Editing the name
            // recomputes the code from it, overwriting MYCODE.
            d->textBox("ppgg")->end(false);
            QTest::keyClicks(d->textBox("ppgg"), "A");
            QCOMPARE(d->textBox("txm")->text(), QString("DXGA"));
            d->save();
            // In edit mode a successful save closes the dialog, unlike add mode, which stays open
            // for the next article.
            QVERIFY(!d->isVisible());
        });
        emit w.grid()->rowDoubleClicked(0);
        QCOMPARE(scalar(f.t.db(), "SELECT txm FROM sp").toString(), QString("DXGA"));
    }

    void deleteAsksAndCounts()
    {
        MasterUi f;
        addArticle(f.t.db(), "管材", "镀锌管", "DXG");
        TFsp1 w(f.ctx);
        w.show();
        // With no answer set, the recorded prompt counts as Cancel and the row stays. The prompt
        // text separates its two parts with "\r\r".
        click(&w, "SB66"); // unanswered question: Cancel
        QCOMPARE(f.prompt.last(), QString("确定要删除此商品么？\r\r一旦删除，对应的库存资料也会删除"));
        QCOMPARE(w.grid()->rowCount(), 1);
        f.prompt.answer(true);
        click(&w, "SB66");
        QCOMPARE(w.grid()->rowCount(), 0);
        QCOMPARE(hj(w), QString("记录数：0"));
        click(&w, "SB66");
        // Deleting or editing with an empty list gives their own messages instead of acting.
        QCOMPARE(f.prompt.last(), Goods::Msg::NothingToDelete);
        click(&w, "SB55");
        QCOMPARE(f.prompt.last(), Goods::Msg::NothingToEdit);
    }

    void queryFindsQuoteAndPercent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // A quote and a percent sign typed in the name box must match literally, each finding only
        // its own article. The plain row checks that 阀 finds only the first.
        QTest::newRow("quote") << "'" << QStringList{"O'Brien阀"};
        QTest::newRow("percent") << "%" << QStringList{"100%纯铜"};
        QTest::newRow("plain") << "阀" << QStringList{"O'Brien阀"};
    }
    void queryFindsQuoteAndPercent()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        MasterUi f;
        addArticle(f.t.db(), "五金", "O'Brien阀", "OF", "1");
        addArticle(f.t.db(), "五金", "100%纯铜", "CT");
        addArticle(f.t.db(), "管材", "镀锌管", "DXG");
        TFsp1 w(f.ctx);
        w.show();
        whenModal<TFcxsp1>([&](TFcxsp1* d) {
            QCOMPARE(d->windowTitle(), QString("按条件查询"));
            QCOMPARE(d->mode(), QString("sp"));
            auto* name = d->findChild<QLineEdit*>("Edit3");
            // Focus starts in Edit1; each Return moves to the next box, so two reach the name box
            // Edit3.
            QCOMPARE(d->focusWidget(), d->findChild<QLineEdit*>("Edit1"));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QCOMPARE(d->focusWidget(), name);
            typeText(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return); // in the combo: query
        });
        click(&w, "SB77");
        QCOMPARE(gridColumn(*w.grid(), "ppgg"), found);
        QCOMPARE(hj(w), QStringLiteral("记录数：%1").arg(found.size()));
    }

    void stockFilterAndKcModeOnAGivenGrid()
    {
        MasterUi f;
        addArticle(f.t.db(), "管材", "甲", "A", "3");
        addArticle(f.t.db(), "管材", "乙", "B", "0");
        // Id 1 is the first article added to the fresh database, 甲.
        Goods::update(f.t.db(), 1, {{"kcjg", "2.5"}});
        DataGrid stock;
        stock.setStatusPanels({"总计", "", "0", "", "0", ""});
        // The same query runs twice, first with the ShowStockPrices right and then without it.
        f.ctx.session().rights = {Rights::ShowStockPrices};
        for (bool prices : {true, false}) {
            if (!prices)
                f.ctx.session().rights.clear();
            TFcxsp1 d(f.ctx);
            d.setMode("kc");
            d.setTarget(&stock);
            d.show();
            // Index 1 of the stock filter keeps only rows with stock above zero, so 乙 with 0 is
            // left out.
            d.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1); // 库存＞0
            click(&d, "BitBtn1");
            QCOMPARE(gridColumn(stock, "ppgg"), QStringList{"甲"});
            // Panel 2 holds the quantity total, 3. Panel 4 holds the amount, 3 × 2.5 = 7.5, which
            // stays empty without the price right.
            QCOMPARE(stock.statusPanels().value(2), QString("3"));
            QCOMPARE(stock.statusPanels().value(4), prices ? QString("7.5") : QString());
        }
    }

    void treeAndBatchCodesTouchListedRowsOnly()
    {
        MasterUi f;
        NameLists::add(f.t.db(), NameListKind::categories(), "管材");
        NameLists::add(f.t.db(), NameListKind::categories(), "瓷砖");
        addArticle(f.t.db(), "管材", "镀锌管", "X1");
        addArticle(f.t.db(), "瓷砖", "瓷砖", "X2");
        TFsp1 w(f.ctx);
        w.show();
        QTreeWidget* tree = w.tree();
        // The tree has one root, with one child per category name.
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("全部类别"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)); // 管材
        QCOMPARE(gridColumn(*w.grid(), "ppgg"), QStringList{"镀锌管"});
        // N2 recomputes codes only for the rows listed under 管材: X1 becomes DXG while X2 is left
        // alone.
        w.contextMenu()->findChild<QAction*>("N2")->trigger();
        QCOMPARE(scalar(f.t.db(), "SELECT group_concat(txm, ',') FROM sp ORDER BY id").toString(),
                 QString("DXG,X2"));
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(w.grid()->rowCount(), 2);
    }

    void categoryPickerFromTheDialog()
    {
        MasterUi f;
        TFtjsp1 d(f.ctx);
        d.setAddMode();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        bool pickerSeen = false;
        // The outer handler waits for the picker opened by Enter in the empty category box, which
        // is registered before that key press.
        whenModal<TFlb1>(
            [&](TFlb1* p) {
                QCOMPARE(p->windowTitle(), QString("商品类别设置"));
                click(p, "xuan");
                QCOMPARE(f.prompt.last(), QString("没有类别可选择！"));
                // Registered before "xin" is clicked, because that click opens the add dialog
                // modally inside the picker's handler.
                whenModal<TFtjlb1>([&](TFtjlb1* a) {
                    typeText(a->findChild<QLineEdit*>("Edit1"), QStringLiteral("  水泥 "));
                    QTest::keyClick(a->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
                    // The padded name is accepted and the add dialog stays open. The grid later
                    // lists it as plain "水泥", so the spaces are trimmed.
                    QVERIFY(a->isVisible());
                    typeText(a->findChild<QLineEdit*>("Edit1"), QStringLiteral("水泥"));
                    QTest::keyClick(a->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
                    QCOMPARE(f.prompt.last(), QString("商品类别不可重复！"));
                    QTest::keyClick(a->findChild<QLineEdit*>("Edit1"), Qt::Key_Escape);
                });
                click(p, "xin");
                QCOMPARE(gridColumn(*p->grid(), "lb"), QStringList{"水泥"});
                // Enter in the grid picks the current row, closes the picker and fills the
                // dialog's category box.
                QTest::keyClick(p->grid()->view(), Qt::Key_Return); // Enter chooses
            },
            &pickerSeen);
        // Enter in the empty category box opens the picker.
        d.textBox("lb")->setFocus();
        QTest::keyClick(d.textBox("lb"), Qt::Key_Return);
        QVERIFY(pickerSeen);
        QCOMPARE(d.textBox("lb")->text(), QString("水泥"));
        // Enter in a filled box moves on.
        d.textBox("lb")->setFocus();
        QTest::keyClick(d.textBox("lb"), Qt::Key_Return);
        QCOMPARE(d.focusWidget(), d.textBox("ppgg"));
    }

    void printShowsTheListedRowsInThePreview()
    {
        MasterUi f;
        addArticle(f.t.db(), "管材", "镀锌管", "DXG");
        addArticle(f.t.db(), "瓷砖", "瓷砖", "CZ");
        TFsp1 w(f.ctx);
        w.show();
        bool seen = false;
        // Two listed articles fit on one preview page.
        whenModal<TFdyPreview1>([&](TFdyPreview1* p) { QCOMPARE(p->pageCount(), 1); }, &seen);
        click(&w, "SB88");
        QVERIFY(seen);
    }

    void unitPickerDoesNotSortAndDeletes()
    {
        MasterUi f;
        NameLists::add(f.t.db(), NameListKind::units(), "根");
        NameLists::add(f.t.db(), NameListKind::units(), "包");
        TFdw1 p(f.ctx);
        p.resize(300, 300);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // Clicking the title leaves the insertion order 根, 包 unchanged, as this grid does not
        // sort.
        clickTitle(*p.grid(), "dw");
        QCOMPARE(gridColumn(*p.grid(), "dw"), (QStringList{"根", "包"}));
        f.prompt.answer(true);
        click(&p, "chu");
        QCOMPARE(f.prompt.texts().last(), QString("确定要删除此单位么？"));
        // With the answer set to yes, deletion removes the current row, here the first, 根.
        QCOMPARE(gridColumn(*p.grid(), "dw"), QStringList{"包"});
    }
};

// The full application main is needed, as these tests create and show widgets.
QTEST_MAIN(TestGoodsUi)
#include "tst_goods_ui.moc"
