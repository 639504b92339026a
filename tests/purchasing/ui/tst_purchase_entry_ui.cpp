// The purchase entry window driven as an operator would: keys, Enter path, pickers, F5-F12.
#include "../../documents/ui/EntryTestKit.h"

#include "documents/DocumentMessages.h"
#include "documents/Documents.h"
#include "masterdata/ui/PickerPanel.h"
#include "purchasing/ui/TFtjcgd1.h"
#include "widgets/NumberEdit.h"

#include <QLabel>

using namespace entrykit;

// Each test gets a fresh Shop fixture with goods G1 and a newly opened window. Helpers type into
// named boxes and press keys as an operator would, and results are checked both on screen and in
// the tables behind the window.
class TestPurchaseEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;
    std::unique_ptr<TFtjcgd1> w;

    // Builds the window from the fixture's context and shows it. A test that changes the clock or
    // the operator rebuilds the window the same way so the new window sees the change.
    void open()
    {
        w = std::make_unique<TFtjcgd1>(shop->ctx);
        show(*w);
    }
    // Sets jsr and ghs with setText rather than typing, so no picker opens. The defaults give a
    // header that passes the save checks, and an empty argument leaves that box blank.
    void header(const QString& jsr = QStringLiteral("李四"), const QString& ghs = QStringLiteral("东方建材"))
    {
        box(w.get(), "jsr")->setText(jsr);
        box(w.get(), "ghs")->setText(ghs);
    }
    // Code, optional price, quantity, Enter in the quantity.
    void line(const QString& txm, const QString& sl, const QString& jg = {})
    {
        type(w.get(), "txm", txm);
        // Without a price, the price filled in from the goods record stays, which for G1 is 12.
        if (!jg.isEmpty())
            type(w.get(), "jg", jg);
        type(w.get(), "sl", sl);
        // Enter in the quantity box is what adds the line to the grid and to cgglc, empties the
        // code box and recalculates the totals.
        enter(w.get(), "sl");
    }
    // The number as the window shows it. Tests capture it before a save because a successful save
    // in new mode moves it on.
    QString dh() { return box(w.get(), "dh")->text(); }

private slots:
    void init()
    {
        // G1 starts with stock 10 worth 100, unit cost 10 and price 12, the figures the worked
        // example builds on.
        shop = std::make_unique<Shop>();
        shop->goods("G1", "水泥P.O42.5", "10", "100", "10", "12");
        open();
    }
    void cleanup()
    {
        // The window is built from shop->ctx, so it is destroyed before the fixture it was built
        // from.
        w.reset();
        shop.reset();
    }

    void opensANewDocument()
    {
        // A fresh window is in new-document mode and unaudited, shows the first number of the
        // fixture clock's day and puts the focus in jsr.
        QCOMPARE(w->windowTitle(), QStringLiteral("新增采购入库单"));
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("新增"));
        QCOMPARE(child<QLabel>(w.get(), "shbj")->text(), QStringLiteral("未审核"));
        QCOMPARE(dh(), QStringLiteral("CGD20261212001"));
        QCOMPARE(box(w.get(), "yfe")->toolTip(), QStringLiteral("应付额＜0：表示应退款"));
        QVERIFY(box(w.get(), "jsr")->hasFocus());
    }

    // Stock 10 / 100.00 / 10.00; purchase 5 for 60.00 → 15 / 160.00 / 10.67; return −3 for
    // −36.00 → 12 / 124.00 / 10.33; un-audit of the purchase → 7 / 64.00 / 9.14; return of 7
    // for −70.00 → 0 / 0.00 / 9.14.
    void workedExampleThroughTheWindow()
    {
        // Registering exactly one employee and one supplier gives each picker a single row, so
        // Return in its search box picks that row.
        shop->employee("李四");
        shop->party("ghs", "东方建材");
        // Enter on the empty handler and supplier boxes opens their pickers.
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->objectName(), QStringLiteral("TFyg2"));
            QTest::keyClick(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        enter(w.get(), "jsr");
        QCOMPARE(box(w.get(), "jsr")->text(), QStringLiteral("李四"));
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->objectName(), QStringLiteral("TFghs2"));
            QTest::keyClick(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        enter(w.get(), "ghs");
        QCOMPARE(box(w.get(), "ghs")->text(), QStringLiteral("东方建材"));

        // A scanned code fills name, price and stock; Enter goes on to the quantity.
        type(w.get(), "txm", "G1");
        QCOMPARE(box(w.get(), "ppgg")->text(), QStringLiteral("水泥P.O42.5"));
        QCOMPARE(box(w.get(), "jg")->text(), QStringLiteral("12"));
        QCOMPARE(box(w.get(), "kcsl")->text(), QStringLiteral("10"));
        // Typing the code alone fills the name, price and stock. Return here only moves the focus;
        // the line is added by Return in the quantity box.
        QTest::keyClick(box(w.get(), "txm"), Qt::Key_Return);
        QVERIFY(box(w.get(), "sl")->hasFocus());
        type(w.get(), "sl", "5");
        QTest::keyClick(box(w.get(), "sl"), Qt::Key_Return);
        QVERIFY(box(w.get(), "txm")->hasFocus());
        // After the line is added, the code box is emptied for the next scan while the quantity
        // keeps 5. The total 60 is 5 × 12, and the paid amount follows it.
        QCOMPARE(box(w.get(), "txm")->text(), QString());
        QCOMPARE(box(w.get(), "sl")->text(), QStringLiteral("5"));
        QCOMPARE(box(w.get(), "hjje")->text(), QStringLiteral("60"));
        QCOMPARE(box(w.get(), "sfe")->text(), QStringLiteral("60"));
        // Kept so the first purchase can be un-audited through the documents API further down.
        const QString first = dh();
        // F8 saves and audits in one step, and an empty prompt list means nothing was refused.
        // Stock goes from 10 units at 100.00 to 15 units at 160.00, so the unit cost is 160 / 15 =
        // 10.67.
        key(w.get(), Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->stock("G1"), QStringLiteral("15 160.00 10.67"));

        // A successful save clears the supplier box for the next document, so it is filled again
        // before each further line.
        box(w.get(), "ghs")->setText("东方建材");
        line("G1", "-3", "12");
        // The return of 3 at 12 takes 36 off, leaving 12 units at 124.00, which gives 124 / 12 =
        // 10.33.
        key(w.get(), Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->stock("G1"), QStringLiteral("12 124.00 10.33"));

        // Un-audit reverses the first purchase of 5 for 60.00, leaving 7 units at 64.00, which
        // gives 64 / 7 = 9.14.
        QVERIFY(unauditDocument(shop->db(), DocumentKind::purchase(), first).ok);
        QCOMPARE(shop->stock("G1"), QStringLiteral("7 64.00 9.14"));

        box(w.get(), "ghs")->setText("东方建材");
        line("G1", "-7", "10");
        // Returning all 7 at 10 empties the stock. The expected value is 0.00 rather than 64 − 70,
        // and the unit cost stays at its last 9.14.
        key(w.get(), Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->stock("G1"), QStringLiteral("0 0.00 9.14"));
        // Three payments made; the un-audit took the first one back.
        QCOMPARE(shop->count("SELECT count(*) FROM fkfx WHERE bz='采购业务'"), 2);
    }

    void pricesAndQuantitiesRoundOnLeaving_data()
    {
        // Each row types a price and a quantity and moves the focus away to check the rounded
        // text. It then checks the line amount both on screen and in cgglc.
        QTest::addColumn<QString>("jg");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("shownJg");
        QTest::addColumn<QString>("shownSl");
        QTest::addColumn<QString>("je");
        // 2.345 rounds to 2.35 on leaving, and 7.05 is 2.35 × 3, so the amount comes from the
        // rounded price.
        QTest::newRow("2.345 x 3") << "2.345" << "3" << "2.35" << "3" << "7.05";
        // Quantities round to two places as well: 1.005 becomes 1.01, and 10 × 1.01 gives 10.1.
        QTest::newRow("1.005 units") << "10" << "1.005" << "10" << "1.01" << "10.1";
    }
    void pricesAndQuantitiesRoundOnLeaving()
    {
        QFETCH(QString, jg);
        QFETCH(QString, sl);
        type(w.get(), "txm", "G1");
        type(w.get(), "jg", jg);
        box(w.get(), "sl")->setFocus(); // leaving the price
        QFETCH(QString, shownJg);
        QCOMPARE(box(w.get(), "jg")->text(), shownJg);
        type(w.get(), "sl", sl);
        box(w.get(), "jg")->setFocus(); // leaving the quantity
        QFETCH(QString, shownSl);
        QCOMPARE(box(w.get(), "sl")->text(), shownSl);
        // Enter adds the line with the rounded figures already in the boxes.
        enter(w.get(), "sl");
        QFETCH(QString, je);
        QCOMPARE(box(w.get(), "hjje")->text(), je);
        // The stored amount must equal the shown total, so the rounding reaches the database and
        // is not only on screen.
        QCOMPARE(shop->number("SELECT je FROM cgglc WHERE dh=?", {dh()}).toPlain(), je);
    }

    void typingFilters()
    {
        // Only a leading minus, one decimal point and digits get through. In 1-2.3.4a the minus,
        // the second point and the letter are dropped, giving 12.34.
        type(w.get(), "jg", "1-2.3.4a");
        QCOMPARE(box(w.get(), "jg")->text(), QStringLiteral("12.34"));
        // In -1-2 the first minus stays because it leads and the second is dropped, giving -12.
        type(w.get(), "sl", "-1-2");
        QCOMPARE(box(w.get(), "sl")->text(), QStringLiteral("-12"));
        // An emptied write-off box shows 0 rather than staying blank.
        type(w.get(), "yhe", "");
        QCOMPARE(box(w.get(), "yhe")->text(), QStringLiteral("0"));
    }

    // The money chain as the operator types: total and write-off make the payable, the payable
    // resets the paid amount; lowering the paid amount leaves a debt.
    void moneyChainAndDebt()
    {
        header();
        line("G1", "1", "100.5");
        QCOMPARE(box(w.get(), "yfe")->text(), QStringLiteral("100.5"));
        // A write-off of 0.5 brings the payable from 100.5 to 100 and resets the paid amount to
        // it.
        type(w.get(), "yhe", "0.5");
        QCOMPARE(box(w.get(), "yfe")->text(), QStringLiteral("100"));
        QCOMPARE(box(w.get(), "sfe")->text(), QStringLiteral("100"));
        type(w.get(), "sfe", "60");
        // A further line resets the paid amount to the new payable.
        line("G1", "1", "10");
        // The second line makes the total 110.5. Less the 0.5 write-off the payable is 110, and
        // the typed 60 is overwritten.
        QCOMPARE(box(w.get(), "yfe")->text(), QStringLiteral("110"));
        QCOMPARE(box(w.get(), "sfe")->text(), QStringLiteral("110"));
        type(w.get(), "sfe", "70");
        const QString saved = dh();
        // F9 saves without auditing, as the unaudited flag below shows. The debt 40 is the payable
        // 110 less the paid 70.
        key(w.get(), Qt::Key_F9);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->number("SELECT qk FROM cgglz WHERE dh=?", {saved}).toPlain(), QStringLiteral("40"));
        QCOMPARE(shop->text("SELECT shbj FROM cgglz WHERE dh=?", {saved}), QStringLiteral("未审核"));
    }

    void settlementChecks_data()
    {
        // Each row builds a one-line document, sets the write-off and optionally the paid amount,
        // then presses F8. An empty message means the save must pass and the document must end
        // audited.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("yhe");
        QTest::addColumn<QString>("sfe"); // empty: as the chain leaves it
        QTest::addColumn<QString>("message");
        // Price 100 at quantity -1 is a total of -100. With a write-off of -0.5 the payable is
        // -99.5, and the chain sets the paid amount to match.
        QTest::newRow("refund passes") << "100" << "-1" << "-0.5" << "" << "";
        // -120 is below the payable of -99.5 on a refund, so the save is refused.
        QTest::newRow("refund paid below payable") << "100" << "-1" << "-0.5" << "-120"
                                                   << "退款单据，实付额不可小于应付额！";
        QTest::newRow("refund paid positive") << "50" << "-1" << "0" << "10" << "退款单据，实付额不可为正数！";
        QTest::newRow("payment write-off negative") << "50" << "1" << "-1" << "" << "付款单据，抹零额不可为负数！";
        QTest::newRow("payment paid above payable") << "50" << "1" << "0" << "60" << "付款单据，实付额不可大于应付额！";
        // With price 0 the total is zero, so any write-off other than zero is refused.
        QTest::newRow("zero total with write-off") << "0" << "1" << "1" << "" << "总金额为零，抹零额只可为零！";
    }
    void settlementChecks()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, yhe);
        QFETCH(QString, sfe);
        QFETCH(QString, message);
        header();
        line("G1", qty, price);
        type(w.get(), "yhe", yhe);
        if (!sfe.isEmpty())
            type(w.get(), "sfe", sfe);
        const QString number = dh();
        key(w.get(), Qt::Key_F8);
        if (message.isEmpty()) {
            QCOMPARE(shop->prompt.texts(), QStringList());
            QCOMPARE(shop->text("SELECT shbj FROM cgglz WHERE dh=?", {number}), QStringLiteral("已审核"));
        } else {
            // On a refusal the message is the last prompt, cgglz stays empty and the number is not
            // used up.
            QCOMPARE(shop->prompt.last(), message);
            QCOMPARE(shop->count("SELECT count(*) FROM cgglz"), 0);
            QCOMPARE(dh(), number); // the window keeps everything
        }
    }

    void refusalsKeepTheWindow_data()
    {
        // Each row leaves out one required part and expects the matching message, the focus on the
        // box to correct, and the note bz untouched.
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("ghs");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("handler") << "" << "东方建材" << true << "经办人不可为空！" << "jsr";
        QTest::newRow("supplier") << "李四" << "" << true << "厂商不可为空！" << "ghs";
        // With no lines there is no single box to correct, so the focus column is empty and the
        // focus is not checked.
        QTest::newRow("lines") << "李四" << "东方建材" << false << "明细不可为空！" << "";
    }
    void refusalsKeepTheWindow()
    {
        QFETCH(QString, jsr);
        QFETCH(QString, ghs);
        QFETCH(bool, withLine);
        header(jsr, ghs);
        if (withLine)
            line("G1", "2");
        box(w.get(), "bz")->setText("note");
        key(w.get(), Qt::Key_F9);
        QFETCH(QString, message);
        QCOMPARE(shop->prompt.last(), message);
        QFETCH(QString, focus);
        if (!focus.isEmpty())
            QVERIFY(box(w.get(), focus)->hasFocus());
        QCOMPARE(box(w.get(), "bz")->text(), QStringLiteral("note"));
        QCOMPARE(shop->count("SELECT count(*) FROM cgglz"), 0);
    }

    void lineRefusals()
    {
        // A code with no goods behind it leaves the line without goods, so F10 refuses it and
        // returns the focus to the code box.
        type(w.get(), "txm", "NOPE");
        key(w.get(), Qt::Key_F10);
        QCOMPARE(shop->prompt.last(), QStringLiteral("商品不可为空！"));
        QVERIFY(box(w.get(), "txm")->hasFocus());
        type(w.get(), "txm", "G1");
        // With G1 found, a zero quantity is refused and the focus moves to the quantity box.
        type(w.get(), "sl", "0");
        key(w.get(), Qt::Key_F10);
        QCOMPARE(shop->prompt.last(), QStringLiteral("数量不可为零！"));
        QVERIFY(box(w.get(), "sl")->hasFocus());
        // F11 and F12 on an empty grid are refused rather than acting on nothing. None of these
        // steps writes to cgglc.
        key(w.get(), Qt::Key_F11);
        QCOMPARE(shop->prompt.last(), QStringLiteral("没有明细可删除！"));
        key(w.get(), Qt::Key_F12);
        QCOMPARE(shop->prompt.last(), QStringLiteral("没有明细可修改！"));
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc"), 0);
    }

    // After a save in new-document mode the handler, the note and the date stay, the number
    // advances and the grid is empty.
    void saveStartsTheNextDocument()
    {
        header();
        box(w.get(), "bz")->setText("送货上门");
        // A date different from the clock's day shows that the saved rq comes from the picker.
        child<QDateEdit>(w.get(), "DateTimePicker1")->setDate(QDate(2026, 12, 10));
        line("G1", "2");
        key(w.get(), Qt::Key_F9);
        QCOMPARE(dh(), QStringLiteral("CGD20261212002"));
        QCOMPARE(box(w.get(), "jsr")->text(), QStringLiteral("李四"));
        QCOMPARE(box(w.get(), "bz")->text(), QStringLiteral("送货上门"));
        // Only the supplier box is emptied, and it takes the focus.
        QCOMPARE(box(w.get(), "ghs")->text(), QString());
        QVERIFY(box(w.get(), "ghs")->hasFocus());
        QCOMPARE(child<QDateEdit>(w.get(), "DateTimePicker1")->date(), QDate(2026, 12, 10));
        QCOMPARE(child<DataGrid>(w.get(), "DBGrid1")->rowCount(), 0);
        QCOMPARE(box(w.get(), "hjje")->text(), QStringLiteral("0"));
        // The saved header carries the picker's date, not the clock's.
        QCOMPARE(shop->text("SELECT rq FROM cgglz WHERE dh='CGD20261212001'"), QStringLiteral("2026-12-10"));
    }

    // A held document taken up with F6 and saved again keeps dh and kdrq and rewrites zhidan
    // and rq; the chooser is filtered by the supplier box.
    void heldDocumentSavedAgain()
    {
        header();
        line("G1", "3");
        // F9 leaves the document unaudited, which makes it a held document that F6 can offer.
        key(w.get(), Qt::Key_F9);
        // The clock moves on a day and the operator changes before the window is rebuilt. The
        // re-save then shows which fields follow the new day and the new operator.
        shop->clock.setDate(QDate(2026, 12, 13));
        shop->ctx.session().operatorName = QStringLiteral("王五");
        w = std::make_unique<TFtjcgd1>(shop->ctx);
        show(*w);
        // Part of the supplier name is enough: the chooser opens with it in its Edit2 filter and
        // lists the one matching held document.
        box(w.get(), "ghs")->setText("东方");
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("选择采购挂单（未审采购单）"));
            QCOMPARE(dlg->findChild<QLineEdit*>("Edit2")->text(), QStringLiteral("东方"));
            QCOMPARE(dlg->findChild<DataGrid*>("DBGrid1")->rowCount(), 1);
            QTest::keyClick(dlg->findChild<DataGrid*>("DBGrid1")->view(), Qt::Key_Return);
        });
        key(w.get(), Qt::Key_F6);
        QCOMPARE(w->windowTitle(), QStringLiteral("修改采购入库单"));
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("修改"));
        QCOMPARE(dh(), QStringLiteral("CGD20261212001"));
        QCOMPARE(box(w.get(), "ghs")->text(), QStringLiteral("东方建材"));
        // Taking the document up loads its header and lines. 3 units at 12 give the paid amount
        // 36, and the date picker shows the held document's own date.
        QCOMPARE(box(w.get(), "hjsl")->text(), QStringLiteral("3"));
        QCOMPARE(box(w.get(), "sfe")->text(), QStringLiteral("36"));
        QCOMPARE(child<DataGrid>(w.get(), "DBGrid1")->rowCount(), 1);
        QCOMPARE(child<QDateEdit>(w.get(), "DateTimePicker1")->date(), QDate(2026, 12, 12));
        child<QDateEdit>(w.get(), "DateTimePicker1")->setDate(QDate(2026, 12, 13));
        // The second F9 rewrites the same document rather than adding another, so cgglz still
        // holds a single row.
        key(w.get(), Qt::Key_F9);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->count("SELECT count(*) FROM cgglz"), 1);
        QCOMPARE(shop->text("SELECT kdrq FROM cgglz"), QStringLiteral("2026-12-12"));
        QCOMPARE(shop->text("SELECT rq FROM cgglz"), QStringLiteral("2026-12-13"));
        QCOMPARE(shop->text("SELECT zhidan FROM cgglz"), QStringLiteral("王五"));
        // Edit mode saved: a fresh new document of the day follows.
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("新增"));
        // Numbering starts again at 001 on the clock's new day.
        QCOMPARE(dh(), QStringLiteral("CGD20261213001"));
    }

    void chooserWithNothingHeldWarns()
    {
        // Return on the empty chooser grid warns while the dialog stays open. Escape then closes
        // it without a choice.
        onModal([this](QDialog* dlg) {
            QTest::keyClick(dlg->findChild<DataGrid*>("DBGrid1")->view(), Qt::Key_Return);
            QCOMPARE(shop->prompt.last(), QStringLiteral("没有单据可选择！"));
            QTest::keyClick(dlg->findChild<DataGrid*>("DBGrid1")->view(), Qt::Key_Escape);
        });
        key(w.get(), Qt::Key_F6);
        // Nothing was taken up, so the window stays in new-document mode.
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("新增"));
    }

    // Abandoning a new document drops its lines; abandoning an edit removes the added lines and
    // restores the deleted ones, while a change made in the line editor stays.
    void abandoningLeavesTheSavedDocument()
    {
        header();
        line("G1", "1");
        // F5 on a new document drops its lines from cgglc and keeps the same number, since nothing
        // was saved.
        key(w.get(), Qt::Key_F5);
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc"), 0);
        QCOMPARE(dh(), QStringLiteral("CGD20261212001"));

        header();
        line("G1", "1");
        line("G1", "2");
        // Lines of 1 and 2 are saved as held, then taken up directly with takeUpHeld instead of
        // through the F6 chooser.
        key(w.get(), Qt::Key_F9);
        QVERIFY(w->takeUpHeld("CGD20261212001"));
        auto* grid = child<DataGrid>(w.get(), "DBGrid1");
        // Change the first line to 4 in the line editor.
        grid->setCurrentRow(0);
        // The line editor opens with the focus in its quantity. 4 units at 12 show 48.00 before
        // Return confirms.
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("修改采购明细"));
            auto* sl = dlg->findChild<QLineEdit*>("sl");
            QVERIFY(sl->hasFocus());
            sl->selectAll();
            QTest::keyClicks(sl, "4");
            QCOMPARE(dlg->findChild<QLineEdit*>("je")->text(), QStringLiteral("48.00"));
            QTest::keyClick(sl, Qt::Key_Return);
        });
        key(w.get(), Qt::Key_F12);
        // hjsl 6 is the edited 4 plus the untouched 2.
        QCOMPARE(box(w.get(), "hjsl")->text(), QStringLiteral("6"));
        // Delete the second line, add a third.
        grid->setCurrentRow(1);
        // The deletion asks for confirmation, so the prompt is answered yes beforehand for F11 to
        // go through.
        shop->prompt.answer(true);
        key(w.get(), Qt::Key_F11);
        QCOMPARE(shop->prompt.last(), QStringLiteral("确定要删除此明细么？"));
        QCOMPARE(grid->rowCount(), 1);
        line("G1", "9");
        QCOMPARE(grid->rowCount(), 2);
        // sl is read divided by 10000, which yields 4,2 in id order. The last check expects every
        // remaining line to carry bj 'yz'.
        w->closeWindow();
        QCOMPARE(shop->text("SELECT group_concat(sl/10000, ',') FROM (SELECT sl FROM cgglc WHERE dh='CGD20261212001' "
                            "ORDER BY id)"),
                 QStringLiteral("4,2"));
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc WHERE bj<>'yz'"), 0);
    }

    void lineEditorRefusesZero()
    {
        line("G1", "2");
        // Zero in the line editor is refused while the dialog stays open. Escape then leaves
        // without a change, so the stored quantity stays 2.
        onModal([this](QDialog* dlg) {
            auto* sl = dlg->findChild<QLineEdit*>("sl");
            sl->selectAll();
            QTest::keyClicks(sl, "0");
            QTest::keyClick(sl, Qt::Key_Return);
            QCOMPARE(shop->prompt.last(), QStringLiteral("数量不可为零！"));
            QVERIFY(dlg->isVisible());
            QTest::keyClick(sl, Qt::Key_Escape);
        });
        key(w.get(), Qt::Key_F12);
        QCOMPARE(shop->number("SELECT sl FROM cgglc").toPlain(), QStringLiteral("2"));
    }

    void printsTheDocumentAsShown()
    {
        header();
        box(w.get(), "bz")->setText("退货");
        // -2 at 12.5 is -25. The printout shows it as a negative amount with the currency sign,
        // and in words as 25 with a trailing mark for the negative total.
        line("G1", "-2", "12.5");
        DocumentPrintout printed;
        // The handler takes the place of the real preview, so the test can inspect what F7 would
        // print.
        w->setPreviewHandler([&](const DocumentPrintout& p) { printed = p; });
        key(w.get(), Qt::Key_F7);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(printed.form.name, QStringLiteral("TFdycgd1"));
        QCOMPARE(printed.slotValues.value("hjdx"), QStringLiteral("(大写)贰拾伍圆整(退)"));
        QCOMPARE(printed.slotValues.value("hjje"), QStringLiteral("￥-25"));
        QCOMPARE(printed.slotValues.value("ghs"), QStringLiteral("东方建材"));
        // zhidan comes from the fixture's session operator, not from any box the test filled.
        QCOMPARE(printed.slotValues.value("zhidan"), QStringLiteral("张会计"));
        QCOMPARE(printed.rows.count(), 1);
        QCOMPARE(printed.rows.text(0, "je"), QStringLiteral("-25.00"));
        // Printing saves nothing.
        QCOMPARE(shop->count("SELECT count(*) FROM cgglz"), 0);
    }

    // Another copy of the program saved this window's number first: the document is saved
    // under the next free number, the operator is told, and numbering continues after it.
    void aNumberTakenMeanwhileMovesOn()
    {
        QCOMPARE(dh(), QStringLiteral("CGD20261212001"));
        // The clashing row has a different supplier, so the check on 002 below can pass only for
        // this window's document.
        shop->db().exec("INSERT INTO cgglz (dh, kdrq, rq, shbj, ghs) VALUES ('CGD20261212001', '2026-12-12', "
                        "'2026-12-12', '未审核', '别家')");
        header();
        line("G1", "2");
        key(w.get(), Qt::Key_F9);
        QCOMPARE(shop->prompt.last(), QStringLiteral("单号CGD20261212001已被占用，本单已改存为CGD20261212002。"));
        QCOMPARE(shop->text("SELECT ghs FROM cgglz WHERE dh='CGD20261212002'"), QStringLiteral("东方建材"));
        QCOMPARE(shop->count("SELECT count(*) FROM cgglc WHERE dh='CGD20261212002' AND bj='yz'"), 1);
        // The window's next number skips past the one taken by the moved document.
        QCOMPARE(dh(), QStringLiteral("CGD20261212003"));
    }

    // A failing read (here: the line table gone) is a message, never an exception out of the
    // window.
    void aFailingReadIsAMessage()
    {
        line("G1", "2");
        // Renaming the line table makes every later read of it fail inside the window.
        shop->db().exec("ALTER TABLE cgglc RENAME TO cgglc_away");
        key(w.get(), Qt::Key_F12);
        // Only the fixed prefix is compared, since the rest of the message carries the failure's
        // details.
        QVERIFY(shop->prompt.last().startsWith(QStringLiteral("操作失败，没有写入任何数据：")));
        // Cleared so the F7 check cannot pass on the message left by F12.
        shop->prompt.clear();
        key(w.get(), Qt::Key_F7);
        QVERIFY(shop->prompt.last().startsWith(QStringLiteral("操作失败，没有写入任何数据：")));
        // Renamed back so the fixture's database is whole again when cleanup runs.
        shop->db().exec("ALTER TABLE cgglc_away RENAME TO cgglc");
    }

    void aDayOf999DocumentsClosesTheWindow()
    {
        // The window from init is destroyed first, so only the window built after the 999th number
        // exists reacts to it.
        w.reset();
        shop->db().exec("INSERT INTO cgglz (dh, kdrq, rq, shbj) VALUES ('CGD20261212999', '2026-12-12', '2026-12-12', '已审核')");
        w = std::make_unique<TFtjcgd1>(shop->ctx);
        // The warning comes while the window is being shown. QTRY_VERIFY keeps processing events
        // until the window has hidden itself.
        w->show();
        QCOMPARE(shop->prompt.last(), QStringLiteral("每天录入不可超过999单！"));
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
        QTRY_VERIFY(!w->isVisible());
    }

    void printRefusesAnEmptyDocument()
    {
        bool previewed = false;
        // The flag proves that F7 stops at the check and never reaches the preview.
        w->setPreviewHandler([&](const DocumentPrintout&) { previewed = true; });
        key(w.get(), Qt::Key_F7);
        QCOMPARE(shop->prompt.last(), QStringLiteral("明细不可为空！"));
        QVERIFY(!previewed);
    }
};

QTEST_MAIN(TestPurchaseEntry)
#include "tst_purchase_entry_ui.moc"
