/*
 * Tests the payment and receipt windows for both money sides, P for payments on purchases and R
 * for receipts on sales. The helpers seed audited document headers into the side's own table and
 * read paid and owed amounts back. Each slot builds a fresh Shop, seeds headers or payments, and
 * drives PaymentEntry, PaymentList, OpenDocChooser or PaymentQuery by keypresses or direct calls.
 * It then compares prompts, focus and stored figures. A modal window that a step opens is handled
 * by a ModalScript registered before that step, and keyboard::reactivate returns focus to the
 * window under test once the script finishes.
 */
#include "../../documents/ui/EntryTestKit.h"
#include "KeyboardKit.h"

#include "finance/FinanceMessages.h"
#include "finance/ui/PaymentWindows.h"
#include "widgets/NumberEdit.h"

#include <QComboBox>

using namespace entrykit;

namespace {

// Inserts one audited document into side.docTable, taking the party, due and paid column names
// from the side so the same helper seeds purchases for P and sales for R. qk is stored as due
// minus paid, for example 500 and 200 give 300.
void header(Shop& s, const MoneySide& side, const QString& dh, const char* due, const char* paid = "0",
            const QString& party = QStringLiteral("东方建材"))
{
    // Table and column names are formatted into the SQL text, while the values are bound in the
    // order of the add calls below.
    Query q(s.db(), QStringLiteral("INSERT INTO %1 (dh, rq, kdrq, %2, %3, %4, qk, jsr, shbj) VALUES (?,?,?,?,?,?,?,?,?)")
                        .arg(side.docTable, side.partyField, side.dueField, side.paidField));
    q.add(dh).add("2026-12-12").add("2026-12-12").add(party).add(d(due)).add(d(paid)).add(d(due) - d(paid))
        .add(QStringLiteral("李四")).add(QStringLiteral("已审核")).exec();
}

// Returns "paid owed" for one document as plain numbers, for example "12.35 987.65" after paying
// 12.35 on a debt of 1000.
QString money(Shop& s, const MoneySide& side, const QString& dh)
{
    return s.number(QStringLiteral("SELECT %1 FROM %2 WHERE dh=?").arg(side.paidField, side.docTable), {dh}).toPlain() +
           " " + s.number(QStringLiteral("SELECT qk FROM %1 WHERE dh=?").arg(side.docTable), {dh}).toPlain();
}

// Records a payment through Payments::add with a fixed handler and returns the new row's id from
// the outcome's detail. rq must be an ISO date, and it defaults to the day the headers use.
qint64 pay(Shop& s, const MoneySide& side, const QString& dh, const QString& amount, const QString& rq = "2026-12-12")
{
    return Payments::add(s.db(), side, {QDate::fromString(rq, Qt::ISODate), dh, amount, QStringLiteral("李四"), {}})
        .detail.toLongLong();
}

} // namespace

class TestPaymentWindows : public QObject
{
    Q_OBJECT
    const MoneySide& P = MoneySide::payments();
    const MoneySide& R = MoneySide::receipts();

private slots:
    // The keyboard path of a new payment: number, Enter past the supplier to the amount, the
    // handler from the picker, Enter in the remark saves; the window stays for the next one.
    void entryKeyboardPath()
    {
        Shop s;
        // Registers the employee so the handler picker opened later has a row to choose.
        s.employee(QStringLiteral("李四"));
        header(s, P, "CGD20261212001", "1000");
        PaymentEntry w(s.ctx, P, PaymentEntry::Add);
        show(w);
        QCOMPARE(keyboard::focusName(), QString("dh"));
        // Typing a known number fills the party and the debt (1000 − 0) at once, before Enter is
        // pressed.
        keyboard::typeText("CGD20261212001");
        QCOMPARE(w.partyBox()->text(), QString("东方建材"));
        QCOMPARE(w.debtBox()->text(), QString("1000"));
        keyboard::press(Qt::Key_Return);
        QCOMPARE(keyboard::focusName(), QString("party"));
        // Enter in the party box moves on to the amount rather than stopping there.
        keyboard::press(Qt::Key_Return);
        QCOMPARE(keyboard::focusName(), QString("je"));
        keyboard::typeText("12.346");
        keyboard::ModalScript script;
        // The script is registered before the Return that opens the picker, because the picker
        // runs modally and would otherwise block the test.
        script.expect("TFyg2", [&](QWidget* picker) { script.pressInside(picker, Qt::Key_Return); });
        keyboard::press(Qt::Key_Return); // to the handler
        // Leaving the amount box rounds 12.346 to two places, which gives 12.35.
        QCOMPARE(w.amountBox()->text(), QString("12.35"));
        QCOMPARE(keyboard::focusName(), QString("jsr"));
        keyboard::press(Qt::Key_Return); // empty: the picker
        QTRY_VERIFY(script.finished());
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        keyboard::reactivate(&w);
        QCOMPARE(w.handlerBox()->text(), QString("李四"));
        keyboard::press(Qt::Key_Return);
        QCOMPARE(keyboard::focusName(), QString("bz"));
        keyboard::typeText("first");
        // Enter in the remark box saves, and the absence of any prompt afterwards shows the save
        // succeeded.
        keyboard::press(Qt::Key_Return);
        QCOMPARE(s.prompt.texts(), QStringList{});
        // The document's paid figure becomes 12.35 and its debt 1000 − 12.35 = 987.65.
        QCOMPARE(money(s, P, "CGD20261212001"), QString("12.35 987.65"));
        QCOMPARE(s.text("SELECT bz FROM fkfx"), QString("first"));
        // Ready for the next: number, amount and remark emptied, handler and date kept.
        QCOMPARE(keyboard::focusName(), QString("dh"));
        QCOMPARE(w.numberBox()->text(), QString());
        QCOMPARE(w.partyBox()->text(), QString());
        // The debt and amount boxes reset to "0" rather than to empty text.
        QCOMPARE(w.debtBox()->text(), QString("0"));
        QCOMPARE(w.amountBox()->text(), QString("0"));
        QCOMPARE(w.handlerBox()->text(), QString("李四"));
        // saved() has grown by one entry for the one successful save.
        QCOMPARE(w.saved().size(), 1);
    }

    // Saving refusals focus their box; a lone minus becomes 0 on leaving and is refused.
    void entryRefusals()
    {
        // The checks run in this order: document, then amount, then handler. Each refusal moves
        // focus to the box that caused it, and no fkfx row is written.
        Shop s;
        header(s, P, "CGD20261212001", "1000");
        PaymentEntry w(s.ctx, P, PaymentEntry::Add);
        show(w);
        w.save();
        QCOMPARE(s.prompt.last(), FinMsg::NoDocument);
        QCOMPARE(keyboard::focusName(), QString("dh"));
        type(w.numberBox(), "CGD20261212001");
        // A lone minus sign is not a number, so leaving the box turns it into 0, which the next
        // save refuses.
        type(w.amountBox(), "-");
        w.remarkBox()->setFocus();
        QCOMPARE(w.amountBox()->text(), QString("0"));
        w.save();
        // The refusal text uses the payment wording. The receipts slot below checks the receipt
        // wording for the same refusal.
        QCOMPARE(s.prompt.last(), QString("本次付款不可为零！"));
        QCOMPARE(keyboard::focusName(), QString("je"));
        type(w.amountBox(), "5");
        w.save();
        QCOMPARE(s.prompt.last(), FinMsg::NoHandler);
        QCOMPARE(keyboard::focusName(), QString("jsr"));
        QCOMPARE(s.count("SELECT count(*) FROM fkfx"), 0);
    }

    // The receipts' emptied amount reads "0.00"; saving it is refused with the receipts' words.
    void receiptEmptiedAmount()
    {
        Shop s;
        // The sale owes 500 − 200 = 300, which is the debt the entry box shows once the number is
        // typed.
        header(s, R, "XSD20261212001", "500", "200", "张三");
        PaymentEntry w(s.ctx, R, PaymentEntry::Add);
        show(w);
        QCOMPARE(w.windowTitle(), QString("新增收款"));
        type(w.numberBox(), "XSD20261212001");
        QCOMPARE(w.debtBox()->text(), QString("300"));
        type(w.amountBox(), "7");
        // Emptying the receipt amount box shows "0.00", unlike the payment side, where the emptied
        // amount reads "0".
        type(w.amountBox(), "");
        QCOMPARE(w.amountBox()->text(), QString("0.00"));
        w.handlerBox()->setText("李四");
        w.save();
        QCOMPARE(s.prompt.last(), QString("本次收款不可为零！"));
    }

    // The chooser lists the open documents of the party text; Enter chooses into the entry.
    void chooserFillsTheEntry()
    {
        Shop s;
        // Document 001 is fully paid, 002 (another party) owes 800 − 300 = 500, and 003 owes 90.
        // The chooser, opened with an empty party text, lists only the two open ones.
        header(s, P, "CGD20261212001", "1000", "1000");
        header(s, P, "CGD20261212002", "800", "300", "西方建材");
        header(s, P, "CGD20261212003", "90");
        PaymentEntry w(s.ctx, P, PaymentEntry::Add);
        show(w);
        keyboard::ModalScript script;
        int listed = -1;
        QStringList titles;
        // The chooser is read while it is still open, and Enter then picks its current row, which
        // the checks below show to be 002.
        script.expect("TFxzyf1", [&](QWidget* chooser) {
            auto* c = static_cast<OpenDocChooser*>(chooser);
            listed = c->grid()->rowCount();
            for (const char* f : {"yfe", "sfe", "qk"})
                titles << c->grid()->title(QString::fromLatin1(f));
            script.pressInside(chooser, Qt::Key_Return);
        });
        keyboard::press(Qt::Key_Return); // 单号 empty: the chooser
        QTRY_VERIFY(script.finished());
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(listed, 2);
        QCOMPARE(titles, (QStringList{"应付额", "实付额", "欠款"}));
        QCOMPARE(w.numberBox()->text(), QString("CGD20261212002"));
        QCOMPARE(w.partyBox()->text(), QString("西方建材"));
        QCOMPARE(w.debtBox()->text(), QString("500"));
        // A chooser built directly for a party with no documents lists nothing, so choose()
        // prompts instead of returning a row.
        OpenDocChooser empty(s.ctx, P, QStringLiteral("无此厂商"));
        empty.choose();
        QCOMPARE(s.prompt.last(), FinMsg::NothingToChoose);
    }

    // The list: today's rows and total, red refunds, green un-audited rows; 修改 of an audited
    // row refused; 反审, then 删除 recompute the total from the listed rows.
    void listCommands()
    {
        Shop s;
        header(s, P, "CGD20261212001", "1000");
        // The 100 is dated the day before, so the list's default of today shows only the 300 and
        // the −50, with a total of 300 − 50 = 250.
        pay(s, P, "CGD20261212001", "100", "2026-12-11");
        const qint64 a = pay(s, P, "CGD20261212001", "300");
        pay(s, P, "CGD20261212001", "-50");
        PaymentList w(s.ctx, P);
        show(w);
        DataGrid* g = w.grid();
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(w.totalText(), QString("250"));
        // The negative refund row is drawn red, and the audited row is neither red nor green.
        QVERIFY(g->rowLook(1).red);
        QVERIFY(!g->rowLook(0).red && !g->rowLook(0).green);
        g->setCurrentRow(0);
        w.editPayment();
        QCOMPARE(s.prompt.last(), FinMsg::AuditedNoEdit);
        // The next prompt is answered yes in advance so that unaudit goes ahead. mid(1) skips the
        // AuditedNoEdit prompt and leaves only the question.
        s.prompt.answer(true);
        w.unaudit();
        QCOMPARE(s.prompt.texts().mid(1), (QStringList{FinMsg::UnauditQuestion}));
        QVERIFY(g->rowLook(0).green);
        // Before unauditing, paid was 100 + 300 − 50 = 350. Taking back the 300 leaves 50 paid and
        // 950 owed.
        QCOMPARE(money(s, P, "CGD20261212001"), QString("50 950"));
        w.unaudit();
        QCOMPARE(s.prompt.last(), FinMsg::AlreadyUnaudited);
        g->setCurrentRow(1);
        s.prompt.answer(true);
        // Deleting the −50 refund raises paid to 100 and cuts owed to 900. The total over the one
        // remaining listed row is 300, including that unaudited row.
        w.deletePayment();
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(w.totalText(), QString("300"));
        QCOMPARE(money(s, P, "CGD20261212001"), QString("100 900"));
        Q_UNUSED(a);
        // Refunds only, over every day.
        Payments::Filter f;
        // The refund has been deleted, so the negative filter finds no rows, and editing prompts
        // NothingToEdit.
        f.sign = Payments::Filter::Sign::Negative;
        w.applyFilter(f);
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(w.totalText(), QString("0"));
        w.editPayment();
        QCOMPARE(s.prompt.last(), FinMsg::NothingToEdit);
    }

    // 修改 of an un-audited row opens the change window; saving applies and audits it again.
    void changeWindowSaves()
    {
        Shop s;
        header(s, P, "CGD20261212001", "1000");
        const qint64 id = pay(s, P, "CGD20261212001", "300");
        // The payment is unaudited beforehand, because editing an audited row is refused, as
        // listCommands checks.
        QVERIFY(Payments::unaudit(s.db(), P, id).ok);
        PaymentList w(s.ctx, P);
        show(w);
        keyboard::ModalScript script;
        script.expect("TFtjfkfx1", [&](QWidget* dlg) {
            auto* e = static_cast<PaymentEntry*>(dlg);
            // A mismatch is recorded in script.errors, which are checked after the script has
            // finished.
            if (e->windowTitle() != QString("修改付款") || e->amountBox()->text() != "300")
                script.errors << "change window not filled: " + e->windowTitle() + " " + e->amountBox()->text();
            type(e->amountBox(), "250");
            e->save();
        });
        w.editPayment();
        QTRY_VERIFY(script.finished());
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        // Saving 250 replaces the 300, so the debt becomes 1000 − 250 = 750. The row is no longer
        // green, which means the save audited it again.
        QCOMPARE(money(s, P, "CGD20261212001"), QString("250 750"));
        QCOMPARE(w.totalText(), QString("250"));
        QVERIFY(!w.grid()->rowLook(0).green);
    }

    // The query window's conditions as the list's filter.
    void queryWindow()
    {
        Shop s;
        PaymentQuery q(s.ctx, R);
        show(q);
        QCOMPARE(keyboard::focusName(), QString("party"));
        keyboard::typeText("abc");
        // Two presses of Enter move from party to dh, so exactly one box lies between them.
        keyboard::press(Qt::Key_Return);
        keyboard::press(Qt::Key_Return);
        QCOMPARE(keyboard::focusName(), QString("dh"));
        // Index 2 of type maps to the negative sign, and on the receipts side its label is 销售退款.
        // Index 1 of shbj maps to Audit::Held.
        q.findChild<QComboBox*>("type")->setCurrentIndex(2);
        q.findChild<QComboBox*>("shbj")->setCurrentIndex(1);
        const Payments::Filter f = q.filter();
        QCOMPARE(f.party, QString("abc"));
        QVERIFY(f.sign == Payments::Filter::Sign::Negative);
        QVERIFY(f.audit == Payments::Filter::Audit::Held);
        // No date has been entered, so the filter's from date stays invalid.
        QVERIFY(!f.from.isValid());
        QCOMPARE(q.findChild<QComboBox*>("type")->itemText(2), QString("销售退款"));
    }
};

QTEST_MAIN(TestPaymentWindows)
#include "tst_payment_windows_ui.moc"
