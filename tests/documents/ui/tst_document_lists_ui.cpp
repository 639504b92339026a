// The document lists, their browse windows and the ledger reports, driven as the operator does:
// buttons, keys to the focused widget, the recording prompt answering the questions.
#include "../../masterdata/ui/MasterUiKit.h"
#include "../../shell/UiFixture.h"
#include "../DocTestKit.h"
#include "KeyboardKit.h"

#include "documents/DocStatus.h"
#include "documents/ui/DocumentListWindow.h"
#include "documents/ui/LedgerReportWindows.h"
#include "shell/TFmain1.h"
#include "widgets/ChildWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

using namespace kit;
using namespace DocumentReports;

namespace
{

// Kind shortcuts used when building fixtures with document().
const DocumentKind& P = DocumentKind::purchase();
const DocumentKind& R = DocumentKind::retail();
const DocumentKind& W = DocumentKind::wholesale();

// Flattens a grid into one "a|b|c" string per row over the given fields. Number fields go through
// toPlain (giving "10" or "2.5") and the rest as text, so a whole grid compares as one list.
QStringList rowsOf(const DataGrid& g, const QStringList& fields)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << (g.isNumberField(f) ? g.number(r, f).toPlain() : g.text(r, f));
        out << cells.join(u'|');
    }
    return out;
}

// Shows the window, activates it and waits until it is exposed, so the focus checks and key events
// that follow reach it. A failing QVERIFY here returns only from this helper, not from the calling
// test.
void show(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Finds a push button by its object name, such as SB77 or the browse window's first, prior, next
// and last.
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

// Each test builds its own MasterUi or UiFixture, posts documents through document(), and drives
// windows by buttons, keys and direct calls. The RecordingPrompt answers questions in the order
// they were queued and records every message shown.
class TestDocumentListsUi : public QObject
{
    Q_OBJECT

private slots:
    // Opening shows the held documents by number with their sums; the query dialog, driven from
    // the keyboard, lists every matching document by id with the sums of those.
    void opensOnHeldDocumentsThenQueries()
    {
        MasterUi f;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包"});
        const Outcome a =
            document(db, P, f.clock, {{"G1", "10", "5"}}, SaveAction::Finish, "东方建材", d("20"));
        const Outcome held =
            document(db, P, f.clock, {{"G1", "2", "5"}}, SaveAction::Hold, "西山石料");
        const Outcome c =
            document(db, P, f.clock, {{"G1", "4", "5"}}, SaveAction::Finish, "东方建材");
        QVERIFY(a.ok && held.ok && c.ok);

        DocumentListWindow w(f.ctx, Family::Purchase);
        show(w);
        DataGrid* g = w.grid();
        // On opening, only the held document is listed, drawn green, and the totals are its own: 2
        // and 10, with nothing owed.
        QCOMPARE(rowsOf(*g, {"dh", "ghs", "shbj"}), QStringList{held.detail + "|西山石料|未审核"});
        QVERIFY(g->rowLook(0).green);
        QCOMPARE(w.statusTexts(), (QStringList{"总计", "2", "10", "10", "10", "0"}));
        QCOMPARE(w.findChild<QLabel*>("legend")->text(), QString("未审核单据"));

        // Inside the modal TFcxcg1, 东方 typed into Edit1 matches both of 东方建材's documents. Return
        // moves focus from Edit1 to Edit2 to Edit3.
        keyboard::ModalScript script;
        script.expect("TFcxcg1", [&](QWidget* dlg) {
            QCOMPARE(keyboard::focusName(), QString("Edit1"));
            keyboard::typeText("东方");
            script.pressInside(dlg, Qt::Key_Return);
            QCOMPARE(keyboard::focusName(), QString("Edit2"));
            script.pressInside(dlg, Qt::Key_Return);
            QCOMPARE(keyboard::focusName(), QString("Edit3"));
            script.pressInside(dlg, Qt::Key_Return); // runs the query
        });
        button(&w, "SB77")->click();
        // Checks inside the lambda return only from the lambda, so failures there come back
        // through script.errors.
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QVERIFY(script.finished());
        // Document a still owes 30 and is drawn red, while c owes nothing and has neither colour.
        // The totals are 14 = 10 + 4, 70 = 50 + 20 in two columns, 40 = 20 paid on each, and 30
        // owed.
        QCOMPARE(rowsOf(*g, {"dh", "qk"}), (QStringList{a.detail + "|30", c.detail + "|0"}));
        QVERIFY(g->rowLook(0).red);
        QVERIFY(!g->rowLook(1).red && !g->rowLook(1).green);
        QCOMPARE(w.statusTexts(), (QStringList{"总计", "14", "70", "70", "40", "30"}));

        // The dialog's other conditions: status and debts only.
        DocumentQueryDialog q(f.ctx, &w);
        q.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(2);
        q.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
        q.runQuery();
        QCOMPARE(rowsOf(*g, {"dh"}), QStringList{a.detail});
    }

    // The sales list takes retail and wholesale together; "PFD" in 单号 keeps wholesale, whose
    // documents the list deletes and un-audits under their own kind; the list prints with the
    // customer in the party column.
    void salesListHandlesWholesaleAndPrints()
    {
        MasterUi f;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包", "100", "500", "5"});
        const Outcome retail =
            document(db, R, f.clock, {{"G1", "1", "8"}}, SaveAction::Finish, "散客");
        // 3 at 7 = 21 with 1 paid leaves 20 owed, the figures expected in the yse, sse and qk
        // columns.
        const Outcome trade =
            document(db, W, f.clock, {{"G1", "3", "7"}}, SaveAction::Finish, "甲公司", d("1"));
        QVERIFY(retail.ok && trade.ok);
        DocumentListWindow w(f.ctx, Family::Sales);
        QCOMPARE(w.objectName(), QString("TFxsgl1"));
        DocumentQueryDialog q(f.ctx, &w);
        QCOMPARE(q.objectName(), QString("TFcxxs1"));
        // PFD in Edit3 leaves only the wholesale document listed, so retail is off the list for
        // the un-audit and delete below.
        q.findChild<QLineEdit*>("Edit3")->setText("PFD");
        q.runQuery();
        QCOMPARE(rowsOf(*w.grid(), {"dh", "kh", "yse", "sse", "qk"}),
                 QStringList{trade.detail + "|甲公司|21|1|20"});

        Print::Slots values;
        Print::PrintRows printed;
        Print::PrintForm form;
        // The handler receives the form, slots and rows when the list prints, and keeps them for
        // the checks below.
        w.setPreviewHandler(
            [&](const Print::PrintForm& f, const Print::Slots& s, const Print::PrintRows& rows) {
                form = f;
                values = s;
                printed = rows;
            });
        w.printList();
        QVERIFY(values.value("title").endsWith("销售单据汇总表"));
        QCOMPARE(values.value("caption.ghs"), QString("客户"));
        QCOMPARE(values.value("qk"), QString("20"));
        QCOMPARE(printed.count(), 1);
        // The sales list prints on TFdycggl1, with caption.ghs relabelled and the party column
        // reading kh.
        QCOMPARE(form.name, QString("TFdycggl1"));
        QVERIFY(form.fieldNames().contains("kh")); // the form's party column reads the customer
        QCOMPARE(printed.text(0, "kh"), QString("甲公司"));

        // A queued yes confirms the un-audit. The wholesale document loses its xsfx and skfx rows
        // under its own number, and its row turns back to Held, drawn green.
        f.prompt.answer(true);
        w.unaudit();
        QCOMPARE(f.prompt.last(), DocMsg::ConfirmUnaudit);
        QCOMPARE(count(db, "SELECT count(*) FROM xsfx WHERE dh=?", {trade.detail}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM skfx WHERE dh=?", {trade.detail}), 0);
        QCOMPARE(w.grid()->text(0, "shbj"), DocStatus::Held);
        QVERIFY(w.grid()->rowLook(0).green);
        // A second un-audit on the now held document ends with AlreadyUnaudited.
        w.unaudit();
        QCOMPARE(f.prompt.last(), DocMsg::AlreadyUnaudited);

        // Deleting removes the wholesale header from xsglz and keeps retail's, which the query had
        // filtered out; the list and its totals go empty.
        f.prompt.answer(true);
        w.deleteDocument();
        QCOMPARE(count(db, "SELECT count(*) FROM xsglz WHERE dh=?", {trade.detail}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM xsglz WHERE dh=?", {retail.detail}), 1);
        QCOMPARE(w.grid()->recordCount(), 0);
        QCOMPARE(w.statusTexts(), (QStringList{"总计", "0", "0", "0", "0", "0"}));
    }

    // 删除 asks its three lines; Cancel keeps everything; OK takes lines, ledger rows and header
    // and leaves the stock and the payment; the sums follow the rows still listed.
    void deleteAsksThenRemovesTheDocumentOnly()
    {
        MasterUi f;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包"});
        const Outcome a =
            document(db, P, f.clock, {{"G1", "10", "5"}}, SaveAction::Finish, "东方建材", d("20"));
        const Outcome b = document(db, P, f.clock, {{"G1", "1", "5"}});
        QVERIFY(a.ok && b.ok);
        const QString stockBefore = stock(db, "G1");
        DocumentListWindow w(f.ctx, Family::Purchase);
        // Before the query, delete finds no document to act on and reports NothingToDelete.
        w.deleteDocument();
        QCOMPARE(f.prompt.last(), DocMsg::NothingToDelete);
        DocumentQueryDialog q(f.ctx, &w);
        q.runQuery();
        QCOMPARE(w.grid()->recordCount(), 2);

        // clear() empties the recorded texts so that texts() holds only this question; answering
        // no keeps both headers.
        f.prompt.clear();
        f.prompt.answer(false);
        w.deleteDocument();
        QCOMPARE(f.prompt.texts(),
                 QStringList{"确定要删除此单据么？\n特别提醒：\n同时删除与本单对应的明细和欠款！"});
        QCOMPARE(count(db, "SELECT count(*) FROM cgglz"), 2);

        // Yes deletes the current row, a. Its header, lines and cgfx rows go, while its fkfx row
        // and G1's stock stay as before, and the sums now cover b alone.
        f.prompt.answer(true);
        w.deleteDocument();
        QCOMPARE(count(db, "SELECT count(*) FROM cgglz WHERE dh=?", {a.detail}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM cgglc WHERE dh=?", {a.detail}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM cgfx WHERE dh=?", {a.detail}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM fkfx WHERE dh=?", {a.detail}), 1);
        QCOMPARE(stock(db, "G1"), stockBefore);
        QCOMPARE(rowsOf(*w.grid(), {"dh"}), QStringList{b.detail});
        QCOMPARE(w.statusTexts(), (QStringList{"总计", "1", "5", "5", "5", "0"}));

        // The context menu carries the same two commands.
        QStringList items;
        for (QAction* act : w.contextMenu()->actions())
            items << act->text();
        QCOMPARE(items, (QStringList{"删除", "反审核"}));
    }

    // The browse window walks the list's rows with the enabling rules, shows a held document's
    // status in red, prints the document, and closes when its list is gone.
    void browseStepsThroughTheList()
    {
        MasterUi f;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包"});
        addGoods(db, {"G2", "砂子", "吨"});
        QStringList numbers;
        // Three documents of two lines each: G1 at 5 with sl 1, -2 and 3, plus 1 of G2 at 2. Only
        // the third is held.
        for (const char* sl : {"1", "-2", "3"})
            numbers << document(db, P, f.clock, {{"G1", sl, "5"}, {"G2", "1", "2"}},
                                QString(sl) == "3" ? SaveAction::Hold : SaveAction::Finish)
                           .detail;
        auto* list = new DocumentListWindow(f.ctx, Family::Purchase);
        QPointer<DocumentListWindow> guard(list);
        show(*list);
        DocumentQueryDialog q(f.ctx, list);
        q.runQuery();
        // browse opens on the list's current row, the first document, whose totals are 2 = 1 + 1
        // and 7 = 5 + 2.
        list->browse();
        DocumentBrowseWindow* b = list->browseWindow();
        QVERIFY(b);
        QCOMPARE(b->objectName(), QString("TFllcgd1"));
        QCOMPARE(b->number(), numbers.at(0));
        QCOMPARE(rowsOf(*b->lines(), {"txm", "sl", "je"}), (QStringList{"G1|1|5", "G2|1|2"}));
        QCOMPARE(b->lines()->statusPanels(), (QStringList{"合计", "2", "7"}));
        // Encodes the enabled state of first, prior, next and last as four digits, 1 for enabled;
        // "0011" means only next and last can be used.
        auto enabled = [&] {
            QString s;
            for (const char* n : {"first", "prior", "next", "last"})
                s += button(b, n)->isEnabled() ? '1' : '0';
            return s;
        };
        b->prior(); // no earlier document: stays, 首单 and 前单 off
        QCOMPARE(b->number(), numbers.at(0));
        QCOMPARE(enabled(), QString("0011"));
        b->next();
        QCOMPARE(b->number(), numbers.at(1));
        QCOMPARE(enabled(), QString("1111"));
        // The second document's G1 line has sl -2; its finished status label is not red.
        QVERIFY(b->lines()->rowLook(0).red); // the return line
        QVERIFY(b->statusLabel()->palette().color(QPalette::WindowText) != QColor(Qt::red));
        b->last();
        QCOMPARE(b->number(), numbers.at(2));
        QCOMPARE(enabled(), QString("1100"));
        QCOMPARE(b->statusLabel()->text(), DocStatus::Held);
        QCOMPARE(b->statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(list->currentNumber(), numbers.at(2)); // the list's current row moved with it
        // next on the last document stays put and leaves 1100.
        b->next();
        QCOMPARE(b->number(), numbers.at(2));
        QCOMPARE(enabled(), QString("1100"));
        b->first();
        QCOMPARE(b->number(), numbers.at(0));
        QCOMPARE(enabled(), QString("0011"));

        Print::Slots printed;
        b->setPreviewHandler(
            [&](const Print::PrintForm& form, const Print::Slots& s, const Print::PrintRows&) {
                QCOMPARE(form.name, QString("TFdycgd1"));
                printed = s;
            });
        // The second document is printed; the handler checks the form is TFdycgd1. hjdx ends with
        // (退) for this document, whose lines total -2 x 5 + 1 x 2 = -8.
        b->next();
        b->print();
        QCOMPARE(printed.value("dh"), numbers.at(1));
        QVERIFY(printed.value("hjdx").endsWith("(退)"));

        // "查单" on another row refills the open window.
        list->grid()->setCurrentRow(2);
        list->browse();
        QCOMPARE(list->browseWindow(), b);
        QCOMPARE(b->number(), numbers.at(2));

        // open tracks the browse window past the list's deletion. QTRY_VERIFY spins the event loop
        // until the deferred deletion has run and guard turns null.
        QPointer<DocumentBrowseWindow> open(b);
        list->close(); // deletes the list
        QTRY_VERIFY(!guard);
        f.prompt.clear();
        // With its list gone, stepping reports that the data is not open and the window goes away.
        // Deleting the data of a null QPointer does nothing.
        b->next();
        QCOMPARE(f.prompt.last(), QString("数据未打开，关闭窗口后重新打开！"));
        QTRY_VERIFY(!open || !open->isVisible());
        delete open.data();
    }

    // Esc closes the list, as 关闭 does.
    void escapeClosesTheList()
    {
        MasterUi f;
        auto* w = new DocumentListWindow(f.ctx, Family::Movement);
        QPointer<DocumentListWindow> guard(w);
        show(*w);
        QCOMPARE(w->windowTitle(), QString("库存异动单据"));
        // The movement list also shows a legend text.
        QVERIFY(!w->findChild<QLabel*>("legend")->text().isEmpty());
        // With focus in the grid's view, Esc reaches the list through the focused widget, and
        // guard turns null once the window is deleted.
        w->grid()->view()->setFocus();
        QVERIFY(keyboard::press(Qt::Key_Escape));
        QTRY_VERIFY(!guard);
    }

    // A purchase and its return net out in one summary row; "采购入库" counts the purchase only,
    // and its drill-down still lists the return within the remembered date range.
    void summaryAndDrillDown()
    {
        MasterUi f;
        f.ctx.session().operatorName = QStringLiteral("系统管理员");
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包"});
        const QDate today = f.clock.today();
        QVERIFY(document(db, P, f.clock, {{"G1", "10", "5"}}).ok);
        QVERIFY(document(db, P, f.clock, {{"G1", "-3", "5"}}).ok);
        // A third purchase, 1 at 5, dated three months back.
        QVERIFY(document(db, P, f.clock, {{"G1", "1", "5"}}, SaveAction::Finish, "东方建材",
                         std::nullopt, {},
                         today.addMonths(-3))
                    .ok); // outside the range below

        LedgerSummaryWindow s(f.ctx, Family::Purchase);
        show(s);
        // Until a summary runs the grid is closed, and drillDown only reports that.
        QVERIFY(!s.grid()->isOpen());
        s.drillDown();
        QCOMPARE(f.prompt.last(), QString("数据表未打开，请先统计！"));

        // Inside TFcxcghz1, CheckBox1 is checked and a grouping is picked, which empties the
        // window's totals at once. Index 1 of ComboBox1 is then chosen before BitBtn1 runs the
        // summary.
        keyboard::ModalScript script;
        script.expect("TFcxcghz1", [&](QWidget* dlg) {
            QCOMPARE(keyboard::focusName(), QString("Edit1"));
            dlg->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
            // A grouping chosen closes the result at once with totals 0.
            dlg->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
            QCOMPARE(s.statusTexts(), (QStringList{"总计", "0", "0"}));
            dlg->findChild<QRadioButton*>("RadioButton1")->setChecked(true);
            dlg->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1); // 采购入库
            script.click(dlg, "BitBtn1");
        });
        button(&s, "SB77")->click();
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(f.prompt.last(), QString("统计完毕！"));
        // Only the purchase of 10 at 5 counts, giving 10 and 50: the return is not of that type,
        // and the old purchase lies outside the range.
        QCOMPARE(rowsOf(*s.grid(), {"txm", "zsl", "zje"}), QStringList{"G1|10|50"});
        QCOMPARE(s.statusTexts(), (QStringList{"总计", "10", "50"}));

        s.grid()->setCurrentRow(0);
        // The drill-down on G1 lists the purchase and the -3 return, drawn red: 7 = 10 - 3 and 35
        // = 7 x 5.
        s.drillDown();
        LedgerDetailWindow* detail = s.detailWindow();
        QVERIFY(detail);
        QCOMPARE(rowsOf(*detail->grid(), {"txm", "sl"}), (QStringList{"G1|10", "G1|-3"}));
        QVERIFY(detail->grid()->rowLook(1).red);
        QCOMPARE(detail->statusTexts(), (QStringList{"总计", "7", "35"}));

        // Without the type condition the two lines net out in one row.
        LedgerFilter all;
        // An empty LedgerFilter lets the old purchase in too: 10 - 3 + 1 = 8, at 5 each is 40.
        QVERIFY(s.runSummary(all));
        QCOMPARE(rowsOf(*s.grid(), {"txm", "zsl", "zje"}), QStringList{"G1|8|40"});
        delete detail;
    }

    // Cost and profit show for the administrator only, also after a query and a drill-down.
    void salesCostForTheAdministratorOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cost");
        QTest::newRow("administrator") << "系统管理员" << true;
        QTest::newRow("clerk") << "张会计" << false;
    }
    void salesCostForTheAdministratorOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, cost);
        MasterUi f;
        f.ctx.session().operatorName = name;
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包", "100", "500", "5"});
        // 2 at 8 = 16, with cost 10 for the two and profit 16 - 10 = 6.
        QVERIFY(document(db, R, f.clock, {{"G1", "2", "8"}}, SaveAction::Finish, "散客").ok);

        LedgerDetailWindow w(f.ctx, Family::Sales);
        // The cbje and maoli columns exist only for the administrator; for the clerk the last two
        // totals are empty strings.
        auto check = [&](const QStringList& totals) {
            QCOMPARE(w.grid()->columnOf("cbje") >= 0, cost);
            QCOMPARE(w.grid()->columnOf("maoli") >= 0, cost);
            QCOMPARE(w.statusTexts(), cost ? totals : (totals.mid(0, 3) << QString() << QString()));
        };
        // The same check is made on opening, after a query with an empty filter, and after a
        // drill-down on G1, since each of these refills the grid.
        check({"总计", "2", "16", "10", "6"});
        w.showDetail(LedgerFilter{});
        check({"总计", "2", "16", "10", "6"});
        DrillDown row;
        row.txm = "G1";
        row.ppgg = "水泥";
        row.dw = "包";
        w.showDrillDown(row);
        check({"总计", "2", "16", "10", "6"});

        LedgerSummaryWindow s(f.ctx, Family::Sales);
        QVERIFY(s.runSummary(LedgerFilter{}));
        QCOMPARE(s.grid()->columnOf("zcb") >= 0, cost);
        QCOMPARE(s.grid()->columnOf("zmaoli") >= 0, cost);
        // The summary keeps five status panels either way; the fourth is empty for the clerk.
        QCOMPARE(s.statusTexts().size(), 5);
        QCOMPARE(s.statusTexts().at(3).isEmpty(), !cost);
    }

    // The sales detail dialog keeps a reversed date range as typed; the purchase one puts it in
    // order.
    void salesDetailDialogKeepsAReversedRange()
    {
        MasterUi f;
        LedgerDetailWindow sales(f.ctx, Family::Sales);
        LedgerQueryDialog ds(f.ctx, &sales);
        QCOMPARE(ds.objectName(), QString("TFcxxsfx1"));
        auto* from = ds.findChild<QDateEdit*>("DateTimePicker1");
        auto* to = ds.findChild<QDateEdit*>("DateTimePicker2");
        ds.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        to->setDate(QDate(2026, 11, 1));
        from->setDate(QDate(2026, 12, 1));
        // The from-date's editingFinished is what the check follows; the sales dialog leaves from
        // later than to.
        emit from->editingFinished();
        QCOMPARE(*ds.filter().from, QDate(2026, 12, 1));
        QCOMPARE(*ds.filter().to, QDate(2026, 11, 1));

        LedgerDetailWindow purchase(f.ctx, Family::Purchase);
        LedgerQueryDialog dp(f.ctx, &purchase);
        dp.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        dp.findChild<QDateEdit*>("DateTimePicker2")->setDate(QDate(2026, 11, 1));
        auto* pf = dp.findChild<QDateEdit*>("DateTimePicker1");
        pf->setDate(QDate(2026, 12, 1));
        emit pf->editingFinished();
        // The purchase dialog swaps the two, so to takes the later date.
        QCOMPARE(*dp.filter().to, QDate(2026, 12, 1));
    }

    // In the main window's frame: the menu opens one list per family, 查单 opens the browse window
    // as a child of the frame, and a drill-down opens (then refills) the family's detail list.
    void menuWindowsInTheFrame()
    {
        UiFixture f;
        // The user holds only the purchase entry and query rights, enough for the purchase menu
        // items used here.
        f.loginAs(QStringLiteral("小王"), {Rights::PurchaseEntry, Rights::PurchaseQuery});
        Db& db = f.t.db();
        addGoods(db, {"G1", "水泥", "包"});
        // One purchase of 10 and one held of 2; the list opened from N401 shows the held one
        // alone, hence recordCount 1.
        QVERIFY(document(db, P, f.clock, {{"G1", "10", "5"}}).ok);
        QVERIFY(document(db, P, f.clock, {{"G1", "2", "5"}}, SaveAction::Hold).ok);
        auto w = std::make_unique<TFmain1>(f.ctx);
        w->show();
        ChildWindows& frame = w->children();

        // N401 opens TFcggl1 in the frame; browse then puts TFllcgd1 in a frame sub-window and
        // links it to the list.
        w->item("N401")->trigger();
        auto* list = qobject_cast<DocumentListWindow*>(frame.find("TFcggl1"));
        QVERIFY(list);
        QCOMPARE(list->grid()->recordCount(), 1);
        list->browse();
        auto* browse = qobject_cast<DocumentBrowseWindow*>(frame.find("TFllcgd1"));
        QVERIFY(browse);
        QCOMPARE(list->browseWindow(), browse);
        QVERIFY(frame.subWindow("TFllcgd1"));

        // N403 opens TFcghz1. Its drill-down opens TFcgfx1 in the frame, listing only the 10
        // without the held document's 2.
        w->item("N403")->trigger();
        auto* summary = qobject_cast<LedgerSummaryWindow*>(frame.find("TFcghz1"));
        QVERIFY(summary);
        QVERIFY(summary->runSummary(LedgerFilter{}));
        summary->grid()->setCurrentRow(0);
        summary->drillDown();
        auto* detail = qobject_cast<LedgerDetailWindow*>(frame.find("TFcgfx1"));
        QVERIFY(detail);
        QCOMPARE(summary->detailWindow(), detail);
        QCOMPARE(rowsOf(*detail->grid(), {"sl"}), QStringList{"10"});
        w->item("N402")->trigger(); // the same window, brought forward
        QCOMPARE(frame.find("TFcgfx1"), detail);

        f.prompt.answer(true);  // exit
        f.prompt.answer(false); // no backup
        w->close();
    }
};

// QTEST_MAIN is used here because these tests create widgets and so need a full application
// object.
QTEST_MAIN(TestDocumentListsUi)
#include "tst_document_lists_ui.moc"
