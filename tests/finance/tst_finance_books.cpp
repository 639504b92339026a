// Payables and receivables, the income/expense book and the overall statistics.

#include "FinanceTestKit.h"

#include "finance/Debts.h"
#include "finance/FinanceMessages.h"
#include "finance/Ledger.h"
#include "finance/Overall.h"

using namespace fin;

// Tests call Debts, Ledger, Payments and Overall against a fresh TestDb; P and R select the
// payment and receipt sides, and clock is handed to kit::document.
class TestFinanceBooks : public QObject
{
    Q_OBJECT
    const MoneySide& P = MoneySide::payments();
    const MoneySide& R = MoneySide::receipts();
    FixedClock clock;

    // Renders each row as the last three characters of dh, a colon and qk, then " = total", for
    // example "001:700 001:-50 = 650".
    static QString rows(const Debts::Listing& l)
    {
        QStringList out;
        for (const auto& r : l.rows)
            out << r.dh.right(3) + ":" + r.qk.toPlain();
        return out.join(' ') + " = " + l.total.toPlain();
    }

    // Renders each entry as xm:se/ze, then " = income expense balance".
    static QString rows(const Ledger::Listing& l)
    {
        QStringList out;
        for (const auto& e : l.rows)
            out << e.xm + ":" + e.se.toPlain() + "/" + e.ze.toPlain();
        return out.join(' ') + QStringLiteral(" = %1 %2 %3").arg(l.income.toPlain(), l.expense.toPlain(),
                                                                 l.balance().toPlain());
    }

    // Every entry has 李四 as jsr and an empty last field, so refusal tests change only the field
    // they test.
    static Ledger::Draft entry(const QString& lb, const QString& xm, const QString& amount, QDate rq = {2026, 12, 12})
    {
        return {rq, lb, xm, amount, QStringLiteral("李四"), QString()};
    }

private slots:
    // Open documents only: paid off and held ones are left out; a negative debt lowers the total.
    void payables()
    {
        TestDb t;
        // Traced: 1000 − 300 = 700 stays open, the fully paid 1000 drops out, the 未审核 document
        // drops out, and 100 − 150 = −50, so the total is 700 − 50 = 650.
        header(t.db(), P, "CGD20261201001", "1000", "300", "东方建材", "已审核", "2026-12-01");
        header(t.db(), P, "CGD20261202001", "1000", "1000");
        header(t.db(), P, "CGD20261203001", "500", "0", "东方建材", "未审核");
        header(t.db(), P, "CGD20261204001", "100", "150", "西方建材", "已审核", "2026-12-04");
        QCOMPARE(rows(Debts::list(t.db(), P)), QString("001:700 001:-50 = 650"));
        Debts::Filter f;
        // Refund keeps only the negative debt and Owed only the positive one.
        f.type = Debts::Filter::Type::Refund;
        QCOMPARE(rows(Debts::list(t.db(), P, f)), QString("001:-50 = -50"));
        f.type = Debts::Filter::Type::Owed;
        QCOMPARE(rows(Debts::list(t.db(), P, f)), QString("001:700 = 700"));
        f = {};
        // A party filter of "西方" matches 西方建材 by part of the name.
        f.party = "西方";
        QCOMPARE(rows(Debts::list(t.db(), P, f)), QString("001:-50 = -50"));
        f = {};
        // From 12-02 the document of 12-01 falls outside the range, so of the open ones only the
        // −50 document of 12-04 is left.
        f.from = QDate(2026, 12, 2);
        f.to = QDate(2026, 12, 12);
        QCOMPARE(rows(Debts::list(t.db(), P, f)), QString("001:-50 = -50"));
        // The receipt side has no documents: no rows and a total of 0.
        QCOMPARE(rows(Debts::list(t.db(), R)), QString(" = 0"));
    }

    void ledgerEntries()
    {
        TestDb t;
        QVERIFY(Ledger::add(t.db(), entry("支出", "房租", "120")).ok);
        // An expense goes into ze, so income is 0 and the balance is −120.
        QCOMPARE(rows(Ledger::list(t.db(), Ledger::Filter::onDay(QDate(2026, 12, 12)))),
                 QString("房租:0/120 = 0 120 -120"));
        const Outcome income = Ledger::add(t.db(), entry("收入", "废品", "80.456", QDate(2026, 12, 11)));
        QVERIFY(income.ok);
        // 80.456 is stored as 80.46.
        QCOMPARE(Ledger::read(t.db(), income.detail.toLongLong())->se.toPlain(), QString("80.46"));
        Ledger::Filter f;
        // The balance is 80.46 − 120 = −39.54.
        QCOMPARE(rows(Ledger::list(t.db(), f)), QString("房租:0/120 废品:80.46/0 = 80.46 120 -39.54"));
        f.lb = Ledger::Income;
        QCOMPARE(rows(Ledger::list(t.db(), f)), QString("废品:80.46/0 = 80.46 0 80.46"));
        // Changing income to expense moves the amount from se to ze.
        QVERIFY(Ledger::edit(t.db(), income.detail.toLongLong(), entry("支出", "废品", "80.46")).ok);
        // After the change both entries are expenses: 120 + 80.46 = 200.46.
        QCOMPARE(rows(Ledger::list(t.db(), {})), QString("房租:0/120 废品:0/80.46 = 0 200.46 -200.46"));
        QVERIFY(Ledger::remove(t.db(), income.detail.toLongLong()).ok);
        // Removing the same id a second time returns LedgerNothingToDelete instead of success.
        QCOMPARE(Ledger::remove(t.db(), income.detail.toLongLong()).message, FinMsg::LedgerNothingToDelete);
        // A day without entries gives an empty list and three zeros.
        QCOMPARE(rows(Ledger::list(t.db(), Ledger::Filter::onDay(QDate(2026, 1, 1)))), QString(" = 0 0 0"));
    }

    void ledgerRefusals_data()
    {
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("xm");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // A category of one space counts as none; an empty amount is refused as zero. field names
        // the box the refusal points at.
        QTest::newRow("no category") << " " << "房租" << "5" << "李四" << FinMsg::NoCategory << "lb";
        QTest::newRow("no item") << "支出" << " " << "5" << "李四" << FinMsg::NoItem << "xm";
        QTest::newRow("zero") << "支出" << "房租" << "" << "李四" << FinMsg::ZeroAmount << "je";
        QTest::newRow("negative") << "支出" << "房租" << "-5" << "李四" << FinMsg::NegativeAmount << "je";
        QTest::newRow("no handler") << "收入" << "房租" << "5" << "" << FinMsg::NoHandler << "jsr";
    }
    void ledgerRefusals()
    {
        QFETCH(QString, lb);
        QFETCH(QString, xm);
        QFETCH(QString, amount);
        QFETCH(QString, jsr);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestDb t;
        Ledger::Draft dr = entry(lb, xm, amount);
        dr.jsr = jsr;
        const Outcome r = Ledger::add(t.db(), dr);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, field);
        // A refused entry writes nothing to szfx.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM szfx"), 0);
    }

    // Items are unique per category; deleting one leaves the entries that name it.
    void items()
    {
        TestDb t;
        // The padded " 房租 " counts as the same item as "房租", so the next add is refused as a
        // duplicate.
        QVERIFY(Ledger::addItem(t.db(), "支出", " 房租 ").ok);
        const Outcome dup = Ledger::addItem(t.db(), "支出", "房租");
        QCOMPARE(dup.message, FinMsg::DuplicateItem);
        QCOMPARE(dup.field, QString("xm"));
        // The same name is allowed under the other category.
        QVERIFY(Ledger::addItem(t.db(), "收入", "房租").ok);
        QCOMPARE(Ledger::addItem(t.db(), "收入", "").message, FinMsg::NoItem);
        QVERIFY(Ledger::add(t.db(), entry("支出", "房租", "10")).ok);
        const auto list = Ledger::items(t.db());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].xm, QString("房租"));
        QVERIFY(Ledger::removeItem(t.db(), list[0].id).ok);
        QCOMPARE(Ledger::items(t.db()).size(), 1);
        // The entry that names 房租 survives the deletion of the item.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM szfx WHERE xm='房租'"), 1);
    }

    void overallEmpty()
    {
        TestDb t;
        for (const Decimal4& v : Overall::compute(t.db()).inOrder())
            QCOMPARE(v.toPlain(), QString("0"));
        // inOrder() returns 17 figures, with or without a date range.
        QCOMPARE(Overall::compute(t.db(), {QDate(2026, 1, 1), QDate(2026, 12, 31)}).inOrder().size(), 17);
        QVERIFY(Overall::daily(t.db()).days.isEmpty());
    }

    // Payable 1000 with a later payment of 300, then its 反审; a held purchase adds nothing to
    // boxes 9-11; a range moves the dated boxes only.
    void overallFigures()
    {
        TestDb t;
        Db& db = t.db();
        kit::addGoods(db, {"SN425", "水泥425", "包", "0", "0", "0", "10", "20", "15"});
        // Finished purchase: 100 × 10 = 1000, with 0 paid on the document.
        const Outcome buy = kit::document(db, DocumentKind::purchase(), clock, {{"SN425", "100", "10"}},
                                          SaveAction::Finish, "东方建材", d("0"));
        QVERIFY2(buy.ok, qPrintable(buy.message));
        // The held purchase of 7 is not counted: cgsl and kcsl stay at 100.
        QVERIFY(kit::document(db, DocumentKind::purchase(), clock, {{"SN425", "7", "10"}}, SaveAction::Hold).ok);
        // Paying 300 makes sfe 300, cgqk 1000 − 300 = 700 and fk 300.
        const qint64 id = pay(db, P, buy.detail, "300");
        // The expense of 120 is dated in 2025, far from the documents, and still shows in qtsz as
        // −120.
        QVERIFY(Ledger::add(db, entry("支出", "房租", "120", QDate(2025, 1, 1))).ok);
        auto fig = Overall::compute(db);
        QCOMPARE(fig.cgsl.toPlain(), QString("100"));
        QCOMPARE(fig.cgje.toPlain(), QString("1000"));
        QCOMPARE(fig.kcsl.toPlain(), QString("100"));
        QCOMPARE(fig.yfe.toPlain() + " " + fig.sfe.toPlain() + " " + fig.cgqk.toPlain() + " " + fig.fk.toPlain(),
                 QString("1000 300 700 300"));
        QCOMPARE(fig.qtsz.toPlain(), QString("-120"));
        // Unauditing the payment takes its 300 back out: paid 0 and owed 1000.
        QVERIFY(Payments::unaudit(db, P, id).ok);
        fig = Overall::compute(db);
        QCOMPARE(fig.yfe.toPlain() + " " + fig.sfe.toPlain() + " " + fig.cgqk.toPlain() + " " + fig.fk.toPlain(),
                 QString("1000 0 1000 0"));
        // A range before every document: dated boxes 0, stock and other income/expense stay.
        fig = Overall::compute(db, {QDate(2026, 1, 1), QDate(2026, 1, 31)});
        // The purchase figures drop to 0 for a January range, while stock (100) and qtsz (−120)
        // are not limited by the range.
        QCOMPARE(fig.cgsl.toPlain() + " " + fig.yfe.toPlain() + " " + fig.kcsl.toPlain() + " " + fig.qtsz.toPlain(),
                 QString("0 0 100 -120"));
    }

    // The chart's days: sales, gross profit, purchases, audited receipts and payments by rq.
    void dailySeries()
    {
        TestDb t;
        Db& db = t.db();
        kit::addGoods(db, {"SN425", "水泥425", "包", "100", "1000", "10", "10", "20", "15"});
        // The sale is 3 × 20 = 60, all paid, so receipts are also 60. Gross profit 30 equals 60
        // less 3 × 10.
        QVERIFY(kit::document(db, DocumentKind::retail(), clock, {{"SN425", "3", "20"}}, SaveAction::Finish, "张三",
                              d("60"), {}, QDate(2026, 12, 10)).ok);
        // The purchase on 12-11 is 2 × 10 = 20.
        QVERIFY(kit::document(db, DocumentKind::purchase(), clock, {{"SN425", "2", "10"}}, SaveAction::Finish,
                              "东方建材", d("0"), {}, QDate(2026, 12, 11)).ok);
        const auto all = Overall::daily(db);
        // Without a range, from and to are the first and last days that have data.
        QCOMPARE(all.from, QDate(2026, 12, 10));
        QCOMPARE(all.to, QDate(2026, 12, 11));
        const Overall::Day sale = all.days.value(QDate(2026, 12, 10));
        QCOMPARE(sale.sales.toPlain() + " " + sale.grossProfit.toPlain() + " " + sale.receipts.toPlain(),
                 QString("60 30 60"));
        QCOMPARE(all.days.value(QDate(2026, 12, 11)).purchases.toPlain(), QString("20"));
        const auto ranged = Overall::daily(db, {QDate(2026, 12, 11), QDate(2026, 12, 20)});
        QCOMPARE(ranged.from, QDate(2026, 12, 11));
        QCOMPARE(ranged.to, QDate(2026, 12, 20));
        // With a range, from and to are the range itself, but days holds only dates that have data
        // inside it.
        QCOMPARE(ranged.days.keys(), QList<QDate>{QDate(2026, 12, 11)});
    }
};

QTEST_GUILESS_MAIN(TestFinanceBooks)
#include "tst_finance_books.moc"
