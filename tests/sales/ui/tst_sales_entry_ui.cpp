// The till and the wholesale window: line entry, the money boxes, customers, held documents,
// and the two windows side by side.
#include "../../documents/ui/EntryTestKit.h"

#include "documents/Documents.h"
#include "masterdata/ui/PickerGoods.h"
#include "masterdata/ui/PickerPanel.h"
#include "sales/ui/TFtjxsd1.h"

#include <QLabel>
#include <QToolButton>

using namespace entrykit;

// Each test gets a fresh Shop from init and loses it in cleanup, so saved documents, staged lines,
// prompts and clock changes never carry over. Every window is built on shop->ctx and is a local of
// its test.
class TestSalesEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;

    // Uses setText rather than typing, so it also fills the wholesale window's read-only kh box
    // without going through the customer picker. Tests call it before adding lines so that F8 or
    // F9 does not stop at an empty handler or customer.
    static void header(QWidget* w, const QString& kh = QStringLiteral("路人甲"))
    {
        box(w, "jsr")->setText(QStringLiteral("李四"));
        box(w, "kh")->setText(kh);
    }
    // Code, quantity, then Enter in the price: at the till that adds the line.
    static void line(QWidget* w, const QString& txm, const QString& sl, const QString& jg = {})
    {
        type(w, "txm", txm);
        type(w, "sl", sl);
        if (!jg.isEmpty())
            type(w, "jg", jg);
        enter(w, "jg");
    }

private slots:
    void init()
    {
        shop = std::make_unique<Shop>();
        // The tests' figures rest on these two items: R1 has stock 10, cost 6, retail price 10 and
        // wholesale price 8. C5 has stock 10, cost 5 and retail price 9.
        shop->goods("R1", "白水泥", "10", "60", "6", "5", "10", "8");
        shop->goods("C5", "石膏板", "10", "50", "5", "4", "9", "7");
    }
    // The windows are locals that are already destroyed when this runs, so the Shop they point
    // into outlives every one of them.
    void cleanup() { shop.reset(); }

    void opensANewRetailDocument()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("新增零售出库单"));
        QCOMPARE(child<QLabel>(&w, "Label1")->text(), QStringLiteral("零售出库单"));
        // The number is the XSD prefix, then the clock's day, then a sequence that starts at 001
        // on an empty database.
        QCOMPARE(box(&w, "dh")->text(), QStringLiteral("XSD20261212001"));
        QVERIFY(!box(&w, "kh")->isReadOnly());
        QCOMPARE(box(&w, "kh")->toolTip(), QStringLiteral("直接录入客户，不进入客户资料表"));
        QCOMPARE(box(&w, "sl")->toolTip(), QStringLiteral("销售数量"));
    }

    // A picked line for goods at retail price 10 and cost 6: amount 10, cost 6, profit 4.
    void pickedRetailLineCarriesCostAndProfit()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        // SpeedButton3 opens the goods picker in the tjxs mode. The picker's grid then shows the
        // retail price column and hides jj, xjpf and kcjg.
        child<QToolButton>(&w, "SpeedButton3")->click();
        TFsp2* picker = TFsp2::current(&w);
        QVERIFY(picker);
        QCOMPARE(picker->mode(), QStringLiteral("tjxs"));
        auto* grid = picker->panel()->grid();
        QVERIFY(!grid->isHidden("xjls"));
        QVERIFY(grid->isHidden("jj") && grid->isHidden("xjpf") && grid->isHidden("kcjg"));
        // Typing 白水 filters the grid down to the single row of R1.
        type(picker, "Edit1", "白水");
        QCOMPARE(grid->rowCount(), 1);
        // Each Return in the search box adds the one shown row as a separate line of quantity 1.
        // Two presses therefore give two lines, not one line of 2, and the totals become 2 and 20.
        QTest::keyClick(picker->panel()->searchBox(), Qt::Key_Return);
        QTest::keyClick(picker->panel()->searchBox(), Qt::Key_Return);
        // The lines are read from xsglc by the window's document number while the document is
        // still unsaved, so they are staged rows.
        Query q(shop->db(), "SELECT sl, jg, je, cbjg, cbje, maoli FROM xsglc WHERE dh=? ORDER BY id");
        q.add(box(&w, "dh")->text()).exec();
        int lines = 0;
        while (q.next()) {
            ++lines;
            QCOMPARE(q.number("sl").toPlain(), QStringLiteral("1"));
            QCOMPARE(q.number("je").toPlain(), QStringLiteral("10"));
            QCOMPARE(q.number("cbjg").toPlain(), QStringLiteral("6"));
            QCOMPARE(q.number("cbje").toPlain(), QStringLiteral("6"));
            QCOMPARE(q.number("maoli").toPlain(), QStringLiteral("4"));
        }
        QCOMPARE(lines, 2);
        QCOMPARE(box(&w, "hjsl")->text(), QStringLiteral("2"));
        QCOMPARE(box(&w, "hjje")->text(), QStringLiteral("20"));
        w.closeWindow();
        QVERIFY(!TFsp2::current(&w)); // closing the entry window closes the picker
        // Closing without saving removes the staged lines. The count covers the whole table, so no
        // line of this document survives anywhere.
        QCOMPARE(shop->count("SELECT count(*) FROM xsglc"), 0);
    }

    // A code shared by two goods items, or unknown, finds nothing: only the picker can enter it.
    void ambiguousCodeFindsNothing()
    {
        // This second item reuses the code R1, so the code now matches two goods rows.
        shop->goods("R1", "白水泥 袋装", "1", "6", "6", "5", "11", "8");
        TFtjxsd1 w(shop->ctx);
        show(w);
        type(&w, "txm", "C5");
        QCOMPARE(box(&w, "ppgg")->text(), QStringLiteral("石膏板"));
        // After C5 had filled the boxes, the ambiguous R1 clears ppgg and resets jg and kcsl to 0
        // rather than keeping C5's values.
        type(&w, "txm", "R1");
        QCOMPARE(box(&w, "ppgg")->text(), QString());
        QCOMPARE(box(&w, "jg")->text(), QStringLiteral("0"));
        QCOMPARE(box(&w, "kcsl")->text(), QStringLiteral("0"));
        // With no goods found, F10 is refused and the focus goes to ppgg.
        key(&w, Qt::Key_F10);
        QCOMPARE(shop->prompt.last(), QStringLiteral("商品不可为空！"));
        QVERIFY(box(&w, "ppgg")->hasFocus());
    }

    // Opened before midnight, saved after it: the number keeps its day, kdrq is the new day, and
    // the next number continues that sequence under the new date.
    void saveAfterMidnight()
    {
        shop->clock.set(QDateTime(QDate(2026, 12, 12), QTime(23, 59)));
        TFtjxsd1 w(shop->ctx);
        show(w);
        QCOMPARE(box(&w, "dh")->text(), QStringLiteral("XSD20261212001"));
        header(&w);
        line(&w, "R1", "1");
        // The clock moves past midnight only after the line exists. Opening the window and
        // entering the line both happened on the 12th.
        shop->clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 1)));
        key(&w, Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->text("SELECT kdrq FROM xsglz WHERE dh='XSD20261212001'"), QStringLiteral("2026-12-13"));
        QCOMPARE(box(&w, "dh")->text(), QStringLiteral("XSD20261213002"));
    }

    void quantityRoundsToTwoDecimalsOnLeaving()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        // 0.125 becomes 0.13, so a half rounds up. The rounding happens when the focus leaves the
        // box, which is why setFocus moves it away.
        type(&w, "sl", "0.125");
        box(&w, "txm")->setFocus();
        QCOMPARE(box(&w, "sl")->text(), QStringLiteral("0.13"));
    }

    // 总金额 100 with 抹零额 0.5: 应收额 and 实收额 99.5; 实收额 120 is refused at F8.
    void receivedAboveReceivableIsRefused()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        header(&w);
        line(&w, "R1", "10");
        // 10 of R1 at the retail price 10 gives 100.
        QCOMPARE(box(&w, "hjje")->text(), QStringLiteral("100"));
        QVERIFY(box(&w, "txm")->hasFocus()); // Enter in the price added the line
        type(&w, "yhe", "0.5");
        // 100 − 0.5 = 99.5. sse follows yse until it is typed over.
        QCOMPARE(box(&w, "yse")->text(), QStringLiteral("99.5"));
        QCOMPARE(box(&w, "sse")->text(), QStringLiteral("99.5"));
        type(&w, "sse", "120");
        key(&w, Qt::Key_F8);
        QCOMPARE(shop->prompt.last(), QStringLiteral("收款单据，实收额不可大于应收额！"));
        // The refusal sends the focus to sse, saves no document and keeps the typed 120 so it can
        // be corrected.
        QVERIFY(box(&w, "sse")->hasFocus());
        QCOMPARE(shop->count("SELECT count(*) FROM xsglz"), 0);
        QCOMPARE(box(&w, "sse")->text(), QStringLiteral("120"));
    }

    void negativeWriteOffWording_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("retail F8") << false << int(Qt::Key_F8) << "收款单据， 抹零额不可为负数！";
        QTest::newRow("retail F9") << false << int(Qt::Key_F9) << "收款单据，抹零额不可为负数！";
        QTest::newRow("retail F7") << false << int(Qt::Key_F7) << "收款单据，抹零额不可为负数！";
        QTest::newRow("wholesale F8") << true << int(Qt::Key_F8) << "收款单据，抹零额不可为负数！";
    }
    // The rows cover F8, F9 and F7 at the till and F8 in the wholesale window, and each expects a
    // refusal of the negative yhe.
    void negativeWriteOffWording()
    {
        QFETCH(bool, wholesale);
        QFETCH(int, key);
        // Both kinds of window are held through DocumentEntryWindow, so one body drives either of
        // them.
        std::unique_ptr<DocumentEntryWindow> w;
        if (wholesale)
            w = std::make_unique<TFtjpfd1>(shop->ctx);
        else
            w = std::make_unique<TFtjxsd1>(shop->ctx);
        show(*w);
        header(w.get());
        line(w.get(), "R1", "1");
        type(w.get(), "yhe", "-1");
        // If F7 got as far as a printout, this handler would fail the test. The refusal must
        // therefore come before anything is printed.
        w->setPreviewHandler([](const DocumentPrintout&) { QFAIL("printed"); });
        // The qualified name is needed because QFETCH declared a local int named key, which hides
        // the entrykit helper of the same name.
        entrykit::key(w.get(), Qt::Key(key));
        QFETCH(QString, message);
        QCOMPARE(shop->prompt.last(), message);
    }

    // Cost is the goods' unit cost when the line was made; a typed customer stays out of kh;
    // lines 3 and -1 of one item (stock 10, cost 5) leave 8 / 40.00 and two ledger rows.
    void finishPostsTheSale()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        header(&w, QStringLiteral("过路客"));
        line(&w, "C5", "3");
        line(&w, "C5", "-1");
        // The second line, of quantity −1, is shown red.
        QCOMPARE(child<DataGrid>(&w, "DBGrid1")->rowLook(1).red, true);
        type(&w, "sse", "0");
        const QString number = box(&w, "dh")->text();
        enter(&w, "bz"); // Enter in the note finishes
        QCOMPARE(shop->prompt.texts(), QStringList());
        // Stock is 10 − 3 + 1 = 8, and its value is 8 × 5 = 40.00 at the unchanged unit cost 5.00.
        QCOMPARE(shop->stock("C5"), QStringLiteral("8 40.00 5.00"));
        // xsfx gets one row per line, and skfx gets none because nothing was received.
        QCOMPARE(shop->count("SELECT count(*) FROM xsfx WHERE dh=?", {number}), 2);
        QCOMPARE(shop->count("SELECT count(*) FROM skfx"), 0);
        // qk is 9 × (3 − 1) = 18 less the 0 received.
        QCOMPARE(shop->number("SELECT qk FROM xsglz WHERE dh=?", {number}).toPlain(), QStringLiteral("18"));
        QCOMPARE(shop->text("SELECT kh FROM xsglz WHERE dh=?", {number}), QStringLiteral("过路客"));
        // The typed customer is saved on the document only; the kh table stays empty.
        QCOMPARE(shop->count("SELECT count(*) FROM kh"), 0);
        QVERIFY(box(&w, "kh")->hasFocus());
        // After finishing, the focus returns to kh and the number moves on to 002.
        QCOMPARE(box(&w, "dh")->text(), QStringLiteral("XSD20261212002"));
    }

    void costIsTakenWhenTheLineIsMade()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        header(&w);
        line(&w, "R1", "2");
        // The cost changes only after the line was made. The saved line must still carry the cost
        // of 6 that was taken when it was made.
        Query up(shop->db(), "UPDATE sp SET kcjg=? WHERE txm='R1'");
        up.add(d("9")).exec();
        key(&w, Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->number("SELECT cbjg FROM xsfx").toPlain(), QStringLiteral("6"));
        // Profit is 2 × (10 − 6) = 8.
        QCOMPARE(shop->number("SELECT maoli FROM xsfx").toPlain(), QStringLiteral("8"));
    }

    // Taking up a held sale fills the boxes in order, the total last: over the same total shown
    // the held received amount stays; over another total the received amount follows the
    // receivable (total less write-off), and the sale is finished with that amount.
    void heldSaleTakenUp_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("sameTotalShown");
        QTest::addColumn<QString>("sl");
        QTest::addColumn<QString>("yhe");
        QTest::addColumn<QString>("sse");
        QTest::addColumn<QString>("hjje");
        QTest::addColumn<QString>("yse");
        QTest::addColumn<QString>("takenSse");
        QTest::newRow("retail, same total shown") << false << true << "10" << "0" << "60" << "100" << "100" << "60";
        QTest::newRow("retail, other total shown") << false << false << "10" << "0" << "60" << "100" << "100" << "100";
        QTest::newRow("wholesale, other total shown") << true << false << "105" << "0" << "800" << "840" << "840" << "840";
        QTest::newRow("wholesale, write-off kept") << true << false << "105" << "40" << "700" << "840" << "800" << "800";
    }
    void heldSaleTakenUp()
    {
        QFETCH(bool, wholesale);
        QFETCH(bool, sameTotalShown);
        QFETCH(QString, sl);
        QFETCH(QString, yhe);
        QFETCH(QString, sse);
        std::unique_ptr<DocumentEntryWindow> w;
        if (wholesale)
            w = std::make_unique<TFtjpfd1>(shop->ctx);
        else
            w = std::make_unique<TFtjxsd1>(shop->ctx);
        show(*w);
        header(w.get(), QStringLiteral("张三"));
        line(w.get(), "R1", sl);
        type(w.get(), "yhe", yhe);
        type(w.get(), "sse", sse);
        // F9 holds the document with no prompt, and the window moves on to a new document.
        key(w.get(), Qt::Key_F9);
        QCOMPARE(shop->prompt.texts(), QStringList());
        // Repeating the line on the new document makes hjje already show the held total. Loading
        // that total then changes nothing, and the held sse stays.
        if (sameTotalShown)
            line(w.get(), "R1", sl);
        // The handler runs on the next modal dialog. It checks that the chooser lists the one held
        // document and takes it with Return.
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("选择销售挂单（未审销售单）"));
            QCOMPARE(dlg->findChild<DataGrid*>("DBGrid1")->rowCount(), 1);
            QTest::keyClick(dlg->findChild<DataGrid*>("DBGrid1")->view(), Qt::Key_Return);
        });
        key(w.get(), Qt::Key_F6);
        QCOMPARE(w->windowTitle(), wholesale ? QStringLiteral("修改批发出库单") : QStringLiteral("修改零售出库单"));
        QFETCH(QString, hjje);
        QFETCH(QString, yse);
        QFETCH(QString, takenSse);
        QCOMPARE(box(w.get(), "hjje")->text(), hjje);
        QCOMPARE(box(w.get(), "yhe")->text(), yhe);
        QCOMPARE(box(w.get(), "yse")->text(), yse);
        QCOMPARE(box(w.get(), "sse")->text(), takenSse);
        key(w.get(), Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->number("SELECT je FROM skfx").toPlain(), takenSse);
        // qk is yse less the amount taken. In the same-total row this is 100 − 60 = 40; in every
        // other row it is 0.
        QCOMPARE(shop->number("SELECT qk FROM xsglz").toPlain(), (*Decimal4::parse(yse) - *Decimal4::parse(takenSse)).toPlain());
        QCOMPARE(shop->text("SELECT bz FROM skfx"), wholesale ? QStringLiteral("批发业务") : QStringLiteral("零售业务"));
    }

    // The summary of the sales form as printed: its fixed labels and the values of its slots.
    static QString printedSummary(const DocumentPrintout& p)
    {
        QStringList parts;
        for (const Print::Element& e : p.form.summary.elements) {
            if (e.kind == Print::Element::Kind::Label)
                parts << e.text;
            else if (e.kind == Print::Element::Kind::Slot)
                parts << p.slotValues.value(e.text);
        }
        return parts.join(u'|');
    }

    // The debt line prints "欠款:" and the capitals only while something is owed.
    void printCarriesTheDebtAndTheFooter()
    {
        // Replaces the danwei row so that the title and both footers have known values.
        shop->db().exec("DELETE FROM danwei");
        shop->db().exec("INSERT INTO danwei (mcdy, bz3, bz4) VALUES ('汇丰建材', '货物当面点清', '谢谢惠顾')");
        TFtjxsd1 w(shop->ctx);
        show(w);
        header(&w);
        line(&w, "R1", "10");
        type(&w, "sse", "60");
        DocumentPrintout p;
        w.setPreviewHandler([&](const DocumentPrintout& printed) { p = printed; });
        key(&w, Qt::Key_F7);
        QCOMPARE(p.form.name, QStringLiteral("TFdyxsd1"));
        // The title is mcdy with 销售单 added after it.
        QCOMPARE(p.slotValues.value("title"), QStringLiteral("汇丰建材销售单"));
        // 100 due less 60 received leaves 40, shown in capitals.
        QCOMPARE(p.slotValues.value("qkdx"), QStringLiteral("(大写)肆拾圆整"));
        QCOMPARE(p.slotValues.value("yse"), QStringLiteral("￥100"));
        QCOMPARE(p.slotValues.value("sse"), QStringLiteral("￥60"));
        QCOMPARE(p.slotValues.value("bz3"), QStringLiteral("货物当面点清"));
        QCOMPARE(p.slotValues.value("bz4"), QStringLiteral("谢谢惠顾"));
        // Searching with bars on both sides proves the 欠款: label is followed directly by the
        // capitals value.
        QVERIFY2(printedSummary(p).contains(QStringLiteral("|欠款:|(大写)肆拾圆整|")), qPrintable(printedSummary(p)));
        // Once the amount is fully received, the capitals slot is empty and the label is gone from
        // the summary.
        type(&w, "sse", "100");
        key(&w, Qt::Key_F7);
        QCOMPARE(p.slotValues.value("qkdx"), QString());
        QCOMPARE(p.slotValues.value("sse"), QStringLiteral("￥100"));
        QVERIFY2(!printedSummary(p).contains(QStringLiteral("欠款")), qPrintable(printedSummary(p)));
    }

    // F7 with the lines not open: the sales wording, a warning, and the window closes without
    // leaving its staged lines behind.
    void printWithTheLinesNotOpenClosesTheWindow_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::newRow("retail") << false;
        QTest::newRow("wholesale") << true;
    }
    void printWithTheLinesNotOpenClosesTheWindow()
    {
        QFETCH(bool, wholesale);
        std::unique_ptr<DocumentEntryWindow> w;
        if (wholesale)
            w = std::make_unique<TFtjpfd1>(shop->ctx);
        else
            w = std::make_unique<TFtjxsd1>(shop->ctx);
        show(*w);
        header(w.get());
        line(w.get(), "R1", "1");
        // Closing the grid's result is what leaves the lines not open for F7.
        child<DataGrid>(w.get(), "DBGrid1")->closeResult();
        w->setPreviewHandler([](const DocumentPrintout&) { QFAIL("printed"); });
        key(w.get(), Qt::Key_F7);
        QCOMPARE(shop->prompt.last(), QStringLiteral("销售数据未打开，关闭窗口后重新打开！"));
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
        // QTRY_VERIFY polls, because the window closes some time after the warning rather than at
        // once.
        QTRY_VERIFY(!w->isVisible());
        // The staged line is removed along with the window.
        QCOMPARE(shop->count("SELECT count(*) FROM xsglc"), 0);
    }

    // Leaving a price, quantity or money box with more than two decimals rounds it and shows
    // two decimals; fewer decimals stay as typed.
    void numberBoxesShowTwoDecimalsOnLeaving_data()
    {
        // 2.999 becomes 3.00, 0.104 becomes 0.10 and −1.996 becomes −2.00. 2.5 has fewer than two
        // decimals and is left untouched.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("抹零额") << "yhe" << "2.999" << "3.00";
        QTest::newRow("实收额") << "sse" << "0.104" << "0.10";
        QTest::newRow("单价") << "jg" << "2.999" << "3.00";
        QTest::newRow("数量") << "sl" << "-1.996" << "-2.00";
        QTest::newRow("one decimal stays") << "sse" << "2.5" << "2.5";
    }
    void numberBoxesShowTwoDecimalsOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        TFtjxsd1 w(shop->ctx);
        show(w);
        type(&w, field, typed);
        // Moving the focus to bz is the leaving that triggers the rounding.
        box(&w, "bz")->setFocus();
        QFETCH(QString, shown);
        QCOMPARE(box(&w, field)->text(), shown);
    }

    void lineEditorShowsTwoDecimalsOnLeaving()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        line(&w, "R1", "2");
        QString jg, sl;
        // The texts are captured while the F12 line editor is open and compared after it has
        // closed. Esc leaves the line unchanged.
        onModal([&](QDialog* dlg) {
            type(dlg->findChild<QLineEdit*>("jg"), "2.999");
            dlg->findChild<QLineEdit*>("sl")->setFocus();
            jg = dlg->findChild<QLineEdit*>("jg")->text();
            type(dlg->findChild<QLineEdit*>("sl"), "1.996");
            dlg->findChild<QLineEdit*>("jg")->setFocus();
            sl = dlg->findChild<QLineEdit*>("sl")->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        key(&w, Qt::Key_F12);
        QCOMPARE(jg, QStringLiteral("3.00"));
        QCOMPARE(sl, QStringLiteral("2.00"));
    }

    // Wholesale: customer only from the picker; address and telephone go into the note.
    void wholesaleCustomerFillsTheNote()
    {
        // Two customers with an address and a telephone each. The picker lists 河西五金 first.
        shop->party("kh", "河西五金", "河西路1号", "12345");
        shop->party("kh", "城东建材", "东门2号", "67890");
        TFtjpfd1 w(shop->ctx);
        show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("新增批发出库单"));
        QVERIFY(box(&w, "kh")->isReadOnly());
        QCOMPARE(box(&w, "dh")->text(), QStringLiteral("PFD20261212001"));
        type(&w, "txm", "R1");
        QCOMPARE(box(&w, "jg")->text(), QStringLiteral("8")); // the wholesale price
        onModal([](QDialog* dlg) {
            QCOMPARE(dlg->objectName(), QStringLiteral("TFkh2"));
            // Return with an empty search takes the first listed customer.
            QTest::keyClick(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        enter(&w, "kh");
        QCOMPARE(box(&w, "kh")->text(), QStringLiteral("河西五金"));
        // The address and the telephone are joined with no separator.
        QCOMPARE(box(&w, "bz")->text(), QStringLiteral("河西路1号12345"));
        onModal([](QDialog* dlg) {
            type(dlg->findChild<QLineEdit*>("Edit1"), "城东");
            QTest::keyClick(dlg->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        // SpeedButton2 opens the same picker. A second pick replaces the note instead of adding to
        // it.
        child<QToolButton>(&w, "SpeedButton2")->click();
        QCOMPARE(box(&w, "bz")->text(), QStringLiteral("东门2号67890"));
    }

    // Retail XSD…001 to …005 do not move the wholesale sequence, and a held wholesale document
    // is listed by the wholesale chooser only.
    void retailAndWholesaleCountAndListApart()
    {
        TFtjxsd1 retail(shop->ctx);
        show(retail);
        // Five holds use the numbers 001 to 005, so the box shows 006.
        for (int i = 0; i < 5; ++i) {
            header(&retail);
            line(&retail, "R1", "1");
            key(&retail, Qt::Key_F9);
        }
        QCOMPARE(box(&retail, "dh")->text(), QStringLiteral("XSD20261212006"));
        TFtjpfd1 wholesale(shop->ctx);
        show(wholesale);
        QCOMPARE(box(&wholesale, "dh")->text(), QStringLiteral("PFD20261212001"));
        header(&wholesale, QStringLiteral("河西五金"));
        line(&wholesale, "R1", "1");
        key(&wholesale, Qt::Key_F9);
        QCOMPARE(shop->prompt.texts(), QStringList());

        // Returns the chooser's row count, −2 if any listed number lacks the window's prefix, or
        // −1 if no chooser appeared. Reject leaves without taking up a document.
        auto listed = [](DocumentEntryWindow& w) {
            int rows = -1;
            const QString prefix = w.kind().prefix;
            onModal([&rows, prefix](QDialog* dlg) {
                auto* g = dlg->findChild<DataGrid*>("DBGrid1");
                rows = g->rowCount();
                for (int r = 0; r < rows; ++r)
                    if (!g->text(r, "dh").startsWith(prefix))
                        rows = -2;
                dlg->reject();
            });
            entrykit::key(&w, Qt::Key_F6);
            return rows;
        };
        QCOMPARE(listed(retail), 5);
        QCOMPARE(listed(wholesale), 1);
    }

    // Both windows open: closing one, or saving in one, leaves the other's staged lines alone;
    // function keys act in the window that has the focus only.
    void twoWindowsKeepTheirLinesApart()
    {
        TFtjxsd1 retail(shop->ctx);
        show(retail);
        TFtjpfd1 wholesale(shop->ctx);
        show(wholesale);
        header(&retail);
        line(&retail, "R1", "1");
        header(&wholesale, QStringLiteral("河西五金"));
        line(&wholesale, "C5", "2");
        const QString pfd = box(&wholesale, "dh")->text();

        // Holding in the retail window leaves the wholesale window's staged line in place, still
        // marked dz.
        key(&retail, Qt::Key_F9);
        QCOMPARE(shop->text("SELECT bj FROM xsglc WHERE dh=?", {pfd}), QStringLiteral("dz"));
        header(&retail);
        line(&retail, "R1", "3");
        // Closing the retail window discards only its own staged lines. The wholesale line stays
        // in both the database and the grid.
        retail.closeWindow();
        QCOMPARE(shop->count("SELECT count(*) FROM xsglc WHERE dh=?", {pfd}), 1);
        QCOMPARE(child<DataGrid>(&wholesale, "DBGrid1")->rowCount(), 1);

        // F10 pressed in the retail window is the retail window's.
        show(retail);
        // The wholesale window has found C5 while the retail window has no code. If F10 reached
        // the wholesale window, it would act on C5 instead of giving the no-goods refusal.
        type(&wholesale, "txm", "C5");
        type(&retail, "txm", "");
        box(&retail, "txm")->setFocus();
        key(&retail, Qt::Key_F10);
        QCOMPARE(shop->prompt.last(), QStringLiteral("商品不可为空！"));
        QCOMPARE(shop->count("SELECT count(*) FROM xsglc WHERE dh=?", {pfd}), 1);
    }
};

QTEST_MAIN(TestSalesEntry)
#include "tst_sales_entry_ui.moc"
