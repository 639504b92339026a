// The payables list, the income/expense book with its item windows, and the overall statistics.

#include "../../documents/ui/EntryTestKit.h"
#include "KeyboardKit.h"

#include "documents/ui/DocumentListWindow.h"
#include "finance/FinanceMessages.h"
#include "finance/Payments.h"
#include "finance/ui/DebtWindows.h"
#include "finance/ui/LedgerWindows.h"
#include "finance/ui/TFsztj1.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/DateRange.h"
#include "widgets/NumberEdit.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineSeries>

using namespace entrykit;

namespace {

// Inserts a purchase document into cgglz with fixed dates, supplier and handler, storing qk as due
// minus paid. For example, due 1000 and paid 300 give 700. shbj defaults to 已审核, and tests pass
// 未审核 for a document the statistics and payables must leave out.
void purchase(Shop& s, const QString& dh, const char* due, const char* paid, const QString& shbj = "已审核")
{
    Query q(s.db(), "INSERT INTO cgglz (dh, rq, kdrq, ghs, yfe, sfe, qk, jsr, shbj) VALUES (?,?,?,?,?,?,?,?,?)");
    q.add(dh).add("2026-12-12").add("2026-12-12").add(QStringLiteral("东方建材")).add(d(due)).add(d(paid))
        .add(d(due) - d(paid)).add(QStringLiteral("李四")).add(shbj).exec();
}

} // namespace

class TestFinanceWindows : public QObject
{
    Q_OBJECT

private slots:
    // Open documents only, red negative debts, the total; 查单 browses the listed documents;
    // Esc previews the print instead of closing.
    void payables()
    {
        Shop s;
        // The debts are 700, 0, 500 (not audited) and −50 (overpaid). Only 001 and 004 are listed,
        // so the total is 700 − 50 = 650, and the negative row is red.
        purchase(s, "CGD20261212001", "1000", "300");
        purchase(s, "CGD20261212002", "1000", "1000");
        purchase(s, "CGD20261212003", "500", "0", "未审核");
        purchase(s, "CGD20261212004", "100", "150");
        DebtList w(s.ctx, MoneySide::payments());
        show(w);
        QCOMPARE(w.windowTitle(), QString("采购应付明细表"));
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.totalText(), QString("650"));
        QCOMPARE(w.grid()->statusPanels().last(), QString("默认显示全部数据"));
        QVERIFY(!w.grid()->rowLook(0).red);
        QVERIFY(w.grid()->rowLook(1).red);
        // The prompt count is taken here so the check below proves that opening a listed document
        // raises no prompt.
        const qsizetype prompts = s.prompt.texts().size();
        w.grid()->setCurrentRow(0);
        w.openDocument();
        QCOMPARE(s.prompt.texts().size(), prompts);
        DocumentBrowseWindow* b = nullptr;
        // The browse window is found among the visible top-level widgets by its object name,
        // because openDocument returns nothing to hold it by.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TFllcgd1" && top->isVisible())
                b = qobject_cast<DocumentBrowseWindow*>(top);
        QVERIFY(b);
        QCOMPARE(b->number(), QString("CGD20261212001"));
        QCOMPARE(b->findChild<QLineEdit*>("yfe")->text(), QString("1000"));
        // Next skips the settled 002 and the unaudited 003, and the list's current row follows to
        // 1.
        b->next(); // walks the payables, not the purchase list
        QCOMPARE(b->number(), QString("CGD20261212004"));
        QCOMPARE(w.grid()->currentRow(), 1);
        w.grid()->setCurrentRow(0);
        // b is read again after the call, which shows the same window now holds 001.
        w.openDocument(); // the open window is refilled, not a second one made
        QCOMPARE(b->number(), QString("CGD20261212001"));
        b->close();
        Debts::Filter f;
        // The refund filter keeps only the overpaid 004, so the total is −50.
        f.type = Debts::Filter::Type::Refund;
        w.applyFilter(f);
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.totalText(), QString("-50"));
        // A number that matches no document empties the list, and opening then prompts instead of
        // showing a window.
        f.dh = "none";
        w.applyFilter(f);
        QCOMPARE(w.totalText(), QString("0"));
        w.openDocument();
        QCOMPARE(s.prompt.last(), FinMsg::NoPayableToOpen);
        bool previewed = false;
        // The modal handler is registered before the key press, because the preview dialog blocks
        // until rejected.
        onModal([&](QDialog* dlg) {
            previewed = dlg->objectName() == "TFdyPreview1";
            dlg->reject();
        });
        w.grid()->setFocus();
        keyboard::press(Qt::Key_Escape);
        QVERIFY(previewed);
        QVERIFY(w.isVisible());
    }

    // An expense of 120 today: red, 0 / 120 / −120; an income entry added through the window
    // with the item list; an empty listing shows 0 everywhere.
    void ledgerList()
    {
        Shop s;
        // One expense of 120, added directly, so the window opens on existing data.
        QVERIFY(Ledger::add(s.db(), {QDate(2026, 12, 12), "支出", "房租", "120", "李四", {}}).ok);
        LedgerList w(s.ctx);
        show(w);
        QCOMPARE(w.grid()->rowCount(), 1);
        QVERIFY(w.grid()->rowLook(0).red);
        // The three totals are income, expense and balance: 0, 120 and 0 − 120 = −120. The se cell
        // of this expense row reads 0.
        QCOMPARE(w.totals(), (QStringList{"0", "120", "-120"}));
        QCOMPARE(w.grid()->displayText(0, "se"), QString("0"));
        Ledger::Filter f;
        f.lb = Ledger::Income;
        // Filtering to income alone leaves no rows, so every total is 0, and edit and delete each
        // prompt that there is nothing to act on.
        w.applyFilter(f);
        QCOMPARE(w.totals(), (QStringList{"0", "0", "0"}));
        w.editEntry();
        QCOMPARE(s.prompt.last(), FinMsg::LedgerNothingToEdit);
        w.deleteEntry();
        QCOMPARE(s.prompt.last(), FinMsg::LedgerNothingToDelete);
    }

    // The entry window: choosing an item takes its category; 80.456 saved as 80.46; the window
    // stays for the next entry with date, category and handler.
    void ledgerEntry()
    {
        Shop s;
        // One income item exists, so the item list opened below has exactly one row to choose.
        QVERIFY(Ledger::addItem(s.db(), "收入", "废品").ok);
        LedgerEntry w(s.ctx, std::nullopt);
        show(w);
        QCOMPARE(keyboard::focusName(), QString("lb"));
        // The window opens on the 支出 category, and choosing an income item switches it to 收入.
        QCOMPARE(w.categoryBox()->currentText(), QString("支出"));
        keyboard::ModalScript script;
        // The script is set before the Return that opens the list, and it presses Return inside
        // the list to take its only row.
        script.expect("TFszxm1", [&](QWidget* list) { script.pressInside(list, Qt::Key_Return); });
        keyboard::press(Qt::Key_Return); // to 项目
        QCOMPARE(keyboard::focusName(), QString("xm"));
        keyboard::press(Qt::Key_Return); // empty: the item list
        QTRY_VERIFY(script.finished());
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        // Focus is handed back to the entry window after the modal list closes, before its boxes
        // are read.
        keyboard::reactivate(&w);
        QCOMPARE(w.itemBox()->text(), QString("废品"));
        QCOMPARE(w.categoryBox()->currentText(), QString("收入"));
        // Saving stores 80.456 rounded to 80.46 in se, and ze stays 0 for an income entry.
        type(w.amountBox(), "80.456");
        w.handlerBox()->setText("李四");
        w.save();
        QCOMPARE(s.prompt.texts(), QStringList{});
        QCOMPARE(s.text("SELECT lb FROM szfx"), QString("收入"));
        QCOMPARE(s.number("SELECT se FROM szfx").toPlain(), QString("80.46"));
        QCOMPARE(s.number("SELECT ze FROM szfx").toPlain(), QString("0"));
        // After a save the item is cleared, the amount resets to "0", and the handler is kept.
        QCOMPARE(w.itemBox()->text(), QString());
        QCOMPARE(w.amountBox()->text(), QString("0"));
        QCOMPARE(w.handlerBox()->text(), QString("李四"));
        // A second save with an empty item is refused, and focus returns to the item box.
        w.save();
        QCOMPARE(s.prompt.last(), FinMsg::NoItem);
        QCOMPARE(keyboard::focusName(), QString("xm"));
    }

    // Adding items: duplicates refused per category, the item list shows the new row at once;
    // deleting asks first.
    void items()
    {
        Shop s;
        ItemList list(s.ctx);
        show(list);
        // The list starts empty, so choosing prompts instead of returning an item.
        list.choose();
        QCOMPARE(s.prompt.last(), FinMsg::NoItemToChoose);
        keyboard::ModalScript script;
        int rowsAfterAdd = -1;
        script.expect("TFtjszxm1", [&](QWidget* dlg) {
            auto* add = static_cast<ItemAdd*>(dlg);
            add->categoryBox()->setCurrentText("支出");
            type(add->itemBox(), "房租");
            add->save();
            // The row count is read while the add dialog is still open, which shows the list
            // refreshes after each save.
            rowsAfterAdd = list.grid()->rowCount();
            // The same item in the same category is refused as a duplicate. The same name under 收入
            // is accepted, which gives 2 rows.
            type(add->itemBox(), "房租");
            add->save();
            add->categoryBox()->setCurrentText("收入");
            type(add->itemBox(), "房租");
            add->save();
            add->reject();
        });
        list.addItems();
        QTRY_VERIFY(script.finished());
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(rowsAfterAdd, 1);
        QCOMPARE(s.prompt.last(), FinMsg::DuplicateItem);
        QCOMPARE(list.grid()->rowCount(), 2);
        // Answering no to the question keeps both rows, and answering yes deletes one. The last
        // prompt is the question itself, so a confirmed delete adds no further message.
        s.prompt.answer(false);
        list.deleteItem();
        QCOMPARE(list.grid()->rowCount(), 2);
        s.prompt.answer(true);
        list.deleteItem();
        QCOMPARE(list.grid()->rowCount(), 1);
        QCOMPARE(s.prompt.last(), FinMsg::ItemDeleteQuestion);
    }

    // Zeros on opening and on an empty shop after 统计; a payment of 300 and its 反审; the chart
    // follows the range.
    void overall()
    {
        Shop s;
        TFsztj1 w(s.ctx);
        show(w);
        // Seventeen figures, each "0" on opening and still "0" after computing on an empty shop.
        QCOMPARE(w.figureTexts(), QStringList(17, "0"));
        w.compute();
        QCOMPARE(s.prompt.last(), FinMsg::StatsDone);
        QCOMPARE(w.figureTexts(), QStringList(17, "0"));
        purchase(s, "CGD20261212001", "1000", "0");
        // The unaudited 400 document never enters the figures.
        purchase(s, "CGD20261212002", "400", "0", "未审核");
        const qint64 id =
            Payments::add(s.db(), MoneySide::payments(), {QDate(2026, 12, 12), "CGD20261212001", "300", "李四", {}})
                .detail.toLongLong();
        w.compute();
        // Figures 8 to 10 are due 1000, paid 300 and owed 1000 − 300 = 700. Figure 14 is the 300
        // paid.
        QCOMPARE(w.figureTexts().mid(8, 3), (QStringList{"1000", "300", "700"}));
        QCOMPARE(w.figureTexts().at(14), QString("300"));
        // Unauditing the payment takes it back out: paid 0 and owed 1000.
        QVERIFY(Payments::unaudit(s.db(), MoneySide::payments(), id).ok);
        w.compute();
        QCOMPARE(w.figureTexts().mid(8, 3), (QStringList{"1000", "0", "1000"}));
        QCOMPARE(w.figureTexts().at(14), QString("0"));
        // Dec 1 to Dec 12 inclusive is 12 days, so the first of the 5 chart series has 12 points.
        w.dates()->setChecked(true);
        w.dates()->setRange(QDate(2026, 12, 1), QDate(2026, 12, 12));
        w.compute();
        QCOMPARE(w.series().from, QDate(2026, 12, 1));
        const auto chartSeries = w.chartView()->chart()->series();
        QCOMPARE(chartSeries.size(), 5);
        QCOMPARE(static_cast<QLineSeries*>(chartSeries.first())->count(), 12);
        // The print: the figures' page and the chart's.
        int pages = 0;
        onModal([&](QDialog* dlg) {
            if (auto* p = qobject_cast<TFdyPreview1*>(dlg)) {
                // The page count may not be ready when the preview appears, so QTRY_VERIFY waits
                // for it.
                QTRY_VERIFY(p->pageCount() > 0);
                pages = p->pageCount();
            }
            dlg->reject();
        });
        w.print();
        // Two pages: one for the figures and one for the chart.
        QCOMPARE(pages, 2);
    }
};

QTEST_MAIN(TestFinanceWindows)
#include "tst_finance_windows_ui.moc"
