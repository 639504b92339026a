/*
 * Unit tests of the Payments API on both money sides. Each slot builds a fresh TestDb, seeds
 * document headers with header() and posts with pay() or Payments::add. It then reads the result
 * back through money() as "paid remaining", through chooser(), and through Payments::read and
 * list. The slots cover paying down and past the payable, the rule that only un-audited payments
 * may be edited, moving a payment between documents, two-decimal rounding, each refusal with its
 * message and field, deletes that take audited payments back, and the list and chooser filters.
 * Each data-driven slot pairs with a _data function of the same name.
 */
#include "FinanceTestKit.h"

#include "finance/FinanceMessages.h"

using namespace fin;

class TestPayments : public QObject
{
    Q_OBJECT
    const MoneySide& P = MoneySide::payments();
    const MoneySide& R = MoneySide::receipts();

    // byCode returns a pointer that is dereferenced directly, so the code must be one the data
    // rows supply: "payment" or "receipt".
    const MoneySide& side(const QString& code) { return *MoneySide::byCode(code); }
    // Any code other than "payment" maps to the sales document.
    QString docOf(const QString& code) { return code == "payment" ? "CGD20261212001" : "XSD20261212001"; }

private slots:
    void payingDownAndPast_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("payment") << "payment";
        QTest::newRow("receipt") << "receipt";
    }
    // Payable 1000, paid 0: 300 keeps it open; 700 closes it (out of chooser and look-up).
    void payingDownAndPast()
    {
        QFETCH(QString, code);
        const MoneySide& s = side(code);
        const QString dh = docOf(code);
        TestDb t;
        header(t.db(), s, dh, "1000");
        QVERIFY(pay(t.db(), s, dh, "300"));
        QCOMPARE(money(t.db(), s, dh), QString("300 700"));
        // 300 of 1000 leaves 700 owed, so the document is still listed as open.
        QCOMPARE(chooser(t.db(), s), QStringList{dh});
        QVERIFY(Payments::lookUpOpen(t.db(), s, dh));
        QVERIFY(pay(t.db(), s, dh, "700"));
        // Exactly paid off: "1000 0". It leaves both the chooser and lookUpOpen.
        QCOMPARE(money(t.db(), s, dh), QString("1000 0"));
        QCOMPARE(chooser(t.db(), s), QStringList{});
        QVERIFY(!Payments::lookUpOpen(t.db(), s, dh));
        // A paid-off document can no longer be paid.
        const Outcome closed = Payments::add(t.db(), s, draft(dh, "10"));
        QCOMPARE(closed.message, FinMsg::NoDebt);
        QCOMPARE(money(t.db(), s, dh), QString("1000 0"));
        // A refund raises the debt of another open document; overpaying leaves it below zero.
        const QString other = dh.left(11) + "002";
        header(t.db(), s, other, "1000");
        QVERIFY(pay(t.db(), s, other, "-50"));
        // The refund of 50 raises the remaining amount from 1000 to 1050.
        QCOMPARE(money(t.db(), s, other), QString("-50 1050"));
        QVERIFY(pay(t.db(), s, other, "1200"));
        // A further 1200 brings paid to 1150 and the remaining amount to −150.
        QCOMPARE(money(t.db(), s, other), QString("1150 -150"));
        // Four audited rows: 300, 700, −50 and 1200. The refused 10 wrote nothing.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM " + s.table + " WHERE shbj='已审核'"), 4);
    }

    void overpayingLeavesNegativeDebt()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        QVERIFY(pay(t.db(), P, "CGD20261212001", "1200"));
        // 1200 on a payable of 1000 leaves remaining at −200 rather than stopping at zero.
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("1200 -200"));
        // A negative debt is still open: the chooser lists it.
        QCOMPARE(chooser(t.db(), P), QStringList{"CGD20261212001"});
    }

    // 反审 of 300 restores the debt; 修改 to 250 leaves it 250 lower than before the payment.
    void unauditAndEdit()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        const qint64 id = pay(t.db(), P, "CGD20261212001", "300");
        // Payments start out audited, so the first edit is refused.
        const Outcome audited = Payments::edit(t.db(), P, id, draft("CGD20261212001", "250"));
        QCOMPARE(audited.message, FinMsg::AuditedNoEdit);
        QVERIFY(Payments::unaudit(t.db(), P, id).ok);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        QCOMPARE(Payments::read(t.db(), P, id)->shbj, QString("未审核"));
        // A second 反审 is refused and leaves the money unchanged.
        QCOMPARE(Payments::unaudit(t.db(), P, id).message, FinMsg::AlreadyUnaudited);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        const Outcome edited = Payments::edit(t.db(), P, id, draft("CGD20261212001", "250"));
        QVERIFY2(edited.ok, qPrintable(edited.message));
        // The edit counts the payment again at 250, so 750 remains.
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("250 750"));
        const auto p = Payments::read(t.db(), P, id);
        QVERIFY(p->audited());
        QCOMPARE(p->je.toPlain(), QString("250"));
    }

    // An un-audited payment moved to another document lands there only.
    void editMovesToAnotherDocument()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        header(t.db(), P, "CGD20261212002", "500", "0", "西方建材");
        const qint64 id = pay(t.db(), P, "CGD20261212001", "300");
        QVERIFY(Payments::unaudit(t.db(), P, id).ok);
        QVERIFY(Payments::edit(t.db(), P, id, draft("CGD20261212002", "100")).ok);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        QCOMPARE(money(t.db(), P, "CGD20261212002"), QString("100 400"));
        // The payment takes its party from the document it was moved to.
        QCOMPARE(Payments::read(t.db(), P, id)->party, QString("西方建材"));
    }

    void amountRounding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // Three decimals are rounded to two, half away from zero: 1.005 gives 1.01 and −2.345
        // gives −2.35.
        QTest::newRow("three decimals") << "12.346" << "12.35";
        QTest::newRow("half away") << "1.005" << "1.01";
        QTest::newRow("negative") << "-2.345" << "-2.35";
        // toPlain drops trailing zeros, so 7.5 stays "7.5" rather than "7.50".
        QTest::newRow("two decimals kept") << "7.5" << "7.5";
    }
    void amountRounding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        TestDb t;
        header(t.db(), R, "XSD20261212001", "1000");
        const qint64 id = pay(t.db(), R, "XSD20261212001", typed);
        QVERIFY(id);
        QCOMPARE(Payments::read(t.db(), R, id)->je.toPlain(), saved);
        // The first space-separated figure of money is the paid amount, which equals the single
        // rounded payment.
        QCOMPARE(money(t.db(), R, "XSD20261212001").section(' ', 0, 0), saved);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dh");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // Every row names the message and the input field held at fault.
        QTest::newRow("no document") << "payment" << "CGD20991212001" << "5" << "李四" << FinMsg::NoDocument << "dh";
        // An unaudited document is refused exactly like one that does not exist.
        QTest::newRow("held document") << "payment" << "CGD20261212002" << "5" << "李四" << FinMsg::NoDocument << "dh";
        // Already paid 1000 of 1000, so there is no debt left to pay.
        QTest::newRow("paid off") << "payment" << "CGD20261212003" << "5" << "李四" << FinMsg::NoDebt << "qk";
        QTest::newRow("zero payment") << "payment" << "CGD20261212001" << "0" << "李四" << "本次付款不可为零！" << "je";
        // A lone minus sign counts as zero, not as a malformed amount.
        QTest::newRow("lone minus") << "payment" << "CGD20261212001" << "-" << "李四" << "本次付款不可为零！" << "je";
        // 0.004 rounds to zero and is refused the same way as a typed 0.
        QTest::newRow("rounds to zero") << "payment" << "CGD20261212001" << "0.004" << "李四" << "本次付款不可为零！" << "je";
        QTest::newRow("zero receipt") << "receipt" << "XSD20261212001" << "" << "李四" << "本次收款不可为零！" << "je";
        // A handler of spaces only counts as missing.
        QTest::newRow("no handler") << "receipt" << "XSD20261212001" << "5" << "  " << FinMsg::NoHandler << "jsr";
        // Exponent notation is not accepted as a number.
        QTest::newRow("not a number") << "payment" << "CGD20261212001" << "1e3" << "李四" << FinMsg::BadAmount << "je";
        // A purchase number is no receipt's document.
        QTest::newRow("other side") << "receipt" << "CGD20261212001" << "5" << "李四" << FinMsg::NoDocument << "dh";
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, dh);
        QFETCH(QString, amount);
        QFETCH(QString, jsr);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        // The fixtures are an open purchase, a held purchase, a paid-off purchase and an open
        // sale.
        header(t.db(), P, "CGD20261212001", "1000");
        header(t.db(), P, "CGD20261212002", "1000", "0", "东方建材", "未审核");
        header(t.db(), P, "CGD20261212003", "1000", "1000");
        header(t.db(), R, "XSD20261212001", "1000");
        const Outcome r = Payments::add(t.db(), side(code), draft(dh, amount, jsr));
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        // No refusal may leave a row in either payment table.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM fkfx") + kit::count(t.db(), "SELECT count(*) FROM skfx"), 0);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        QCOMPARE(money(t.db(), P, "CGD20261212002"), QString("0 1000"));
    }

    // Deleting an audited payment takes it back first; an un-audited one leaves the document.
    void deleteTakesBack()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        const qint64 a = pay(t.db(), P, "CGD20261212001", "300");
        const qint64 b = pay(t.db(), P, "CGD20261212001", "200");
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("500 500"));
        // Removing audited payment a takes its 300 back: "200 800".
        QVERIFY(Payments::remove(t.db(), P, a).ok);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("200 800"));
        // b is un-audited first, which already returns its 200; the remove that follows leaves the
        // document as it is.
        QVERIFY(Payments::unaudit(t.db(), P, b).ok);
        QVERIFY(Payments::remove(t.db(), P, b).ok);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        // A second remove of the same id finds nothing to delete.
        QCOMPARE(Payments::remove(t.db(), P, b).message, FinMsg::NothingToDelete);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
    }

    // A payment whose document was deleted meanwhile: 反审 and 删除 touch no other document.
    void documentGone()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        header(t.db(), P, "CGD20261212002", "800");
        const qint64 id = pay(t.db(), P, "CGD20261212001", "300");
        // The header is removed behind the API's back, so the payment now points at no document.
        t.db().exec("DELETE FROM cgglz WHERE dh='CGD20261212001'");
        QVERIFY(Payments::unaudit(t.db(), P, id).ok);
        QVERIFY(Payments::remove(t.db(), P, id).ok);
        // The other purchase must stay at "0 800".
        QCOMPARE(money(t.db(), P, "CGD20261212002"), QString("0 800"));
    }

    // The list opens on today's rows; the query narrows by text (typed wildcards match
    // themselves), audit mark, sign and range; the total is over the listed rows.
    void listing()
    {
        TestDb t;
        header(t.db(), P, "CGD20261210001", "1000", "0", "东方建材", "已审核", "2026-12-10");
        header(t.db(), P, "CGD20261212001", "1000", "0", "100%建材");
        auto payOn = [&](const QString& dh, const QString& amount, QDate rq) {
            return Payments::add(t.db(), P, draft(dh, amount, "李四", rq)).detail.toLongLong();
        };
        payOn("CGD20261210001", "100", QDate(2026, 12, 10));
        // This refund is un-audited below, so it shows as a held row in the listings.
        const qint64 held = payOn("CGD20261210001", "-30", QDate(2026, 12, 11));
        payOn("CGD20261212001", "40", QDate(2026, 12, 12));
        payOn("CGD20261212001", "-5", QDate(2026, 12, 12));
        QVERIFY(Payments::unaudit(t.db(), P, held).ok);

        auto ids = [](const Payments::Listing& l) {
            QStringList out;
            for (const auto& p : l.rows)
                out << p.je.toPlain();
            return out.join(' ') + " = " + l.total.toPlain();
        };
        // onDay keeps only that day's rows: 40 − 5 = 35.
        QCOMPARE(ids(Payments::list(t.db(), P, Payments::Filter::onDay(QDate(2026, 12, 12)))), QString("40 -5 = 35"));
        Payments::Filter f;
        // An empty filter lists all four rows, totalling 105.
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString("100 -30 40 -5 = 105"));
        f.sign = Payments::Filter::Sign::Negative;
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString("-30 -5 = -35"));
        f.audit = Payments::Filter::Audit::Audited;
        // Combined with the negative sign, the audit filter drops the held −30 and keeps −5.
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString("-5 = -5"));
        f = {};
        // "0%" is matched literally, so only the party whose name contains a percent sign is
        // found.
        f.party = "0%";
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString("40 -5 = 35"));
        f = {};
        f.from = QDate(2026, 12, 11);
        f.to = QDate(2026, 12, 11);
        // A one-day range on both ends selects only the held refund.
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString("-30 = -30"));
        f = {};
        f.dh = "nothing";
        // No match gives no rows and a total of 0.
        QCOMPARE(ids(Payments::list(t.db(), P, f)), QString(" = 0"));
    }

    // The chooser: party contains the text, range on rq, audited with a debt, id order.
    void chooserConditions()
    {
        TestDb t;
        header(t.db(), R, "PFD20261201001", "100", "0", "张三", "已审核", "2026-12-01");
        header(t.db(), R, "XSD20261205001", "100", "0", "张三丰", "已审核", "2026-12-05");
        header(t.db(), R, "XSD20261206001", "100", "0", "张三", "未审核", "2026-12-06");
        header(t.db(), R, "XSD20261207001", "100", "100", "张三", "已审核", "2026-12-07");
        header(t.db(), R, "XSD20261208001", "100", "150", "李四", "已审核", "2026-12-08");
        // The party matches by containment, so a longer name holding the text is also listed. The
        // unaudited and paid-off documents are left out.
        QCOMPARE(chooser(t.db(), R, "张三"), (QStringList{"PFD20261201001", "XSD20261205001"}));
        // With no text, the overpaid document (150 received of 100) is listed too, because its
        // negative debt is still open.
        QCOMPARE(chooser(t.db(), R), (QStringList{"PFD20261201001", "XSD20261205001", "XSD20261208001"}));
        QStringList ranged;
        // The range drops the first document, which lies before its start, and keeps the one on
        // its end day.
        for (const auto& doc : Payments::openDocuments(t.db(), R, "", QDate(2026, 12, 2), QDate(2026, 12, 8)))
            ranged << doc.dh;
        QCOMPARE(ranged, (QStringList{"XSD20261205001", "XSD20261208001"}));
    }
};

QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
