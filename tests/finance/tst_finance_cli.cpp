/*
 * Drives the finance command-line tool end to end through kit::cli, with a fresh TestDb in each
 * slot, and checks exit codes, the last error message, standard output and the document's money
 * afterwards. Each slot first seeds document headers or payments with the header and pay helpers,
 * then issues commands. It reads the result back with money(), which shows the paid figure and the
 * remaining figure separated by a space. Exit code 0 means success, 1 a refused command and 2 a
 * command with missing arguments. The last slot repeats several commands as an operator without
 * the finance right and confirms that nothing changed.
 */
#include "FinanceTestKit.h"

#include "finance/FinanceMessages.h"

#include "core/Operators.h"

#include <QFile>

using namespace fin;
using kit::cli;

class TestFinanceCli : public QObject
{
    Q_OBJECT
    const MoneySide& P = MoneySide::payments();
    // Shorthand for the two money sides passed to header, pay and money: P is the payments side
    // and R the receipts side.
    const MoneySide& R = MoneySide::receipts();

private slots:
    // Runs once before any slot; every slot below launches the command-line binary.
    void initTestCase() { REQUIRE_CLI(); }

    // The must-hold story through the CLI: pay, refuse, 反审, refuse an audited edit, edit, delete.
    void paymentCommands()
    {
        // Each slot owns its database, so rows from one story never reach another.
        TestDb t;
        // Payable 1000 with nothing paid, so money starts at "0 1000".
        header(t.db(), P, "CGD20261212001", "1000");
        // On success the CLI prints the new payment's id on stdout; the id is kept for the edit,
        // unaudit and delete commands below.
        kit::Run r = cli(t, {"pay", "CGD20261212001", "300", "jsr=李四"});
        QCOMPARE(r.code, 0);
        const QString id = r.out;
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("300 700"));
        // A zero amount is a refusal, exit code 1, and it carries the side's own wording.
        r = cli(t, {"pay", "CGD20261212001", "0", "jsr=李四"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("本次付款不可为零！"));
        // A fresh payment is audited, so it cannot be edited until it has been un-audited.
        r = cli(t, {"payment", "edit", id, "250"});
        QCOMPARE(r.lastError, FinMsg::AuditedNoEdit);
        // 反审 takes the 300 back out of the document, returning it to paid 0 and remaining 1000.
        QCOMPARE(cli(t, {"payment", "unaudit", id}).code, 0);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        // Editing the un-audited payment to 250 counts it again, so money becomes 250 paid and 750
        // remaining.
        QCOMPARE(cli(t, {"payment", "edit", id, "250"}).code, 0);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("250 750"));
        r = cli(t, {"report", "payments"});
        QCOMPARE(r.code, 0);
        // The final report line is the total over the listed payments, here only the edited 250.
        QCOMPARE(r.out.split('\n').last(), QString("总计\t\t250"));
        // Deleting the audited payment takes its 250 back first, so the document returns to "0
        // 1000".
        QCOMPARE(cli(t, {"payment", "delete", id}).code, 0);
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        QCOMPARE(cli(t, {"pay", "CGD20261212001", "x1", "jsr=李四"}).lastError, FinMsg::BadAmount);
        // A pay command without an amount is a usage error, exit code 2, kept apart from the
        // refusal code 1.
        QCOMPARE(cli(t, {"pay", "CGD20261212001"}).code, 2);
    }

    void receiptsAndDebts()
    {
        TestDb t;
        // Payable 500 with 200 already received, plus a second document of 100 with nothing
        // received.
        header(t.db(), R, "XSD20261212001", "500", "200", "张三");
        header(t.db(), R, "PFD20261212001", "100", "0", "李五");
        // A negative receipt is a refund: it lowers the 200 received to 170, so 330 remains.
        QCOMPARE(cli(t, {"receive", "XSD20261212001", "-30", "jsr=李四"}).code, 0);
        const kit::Run r = cli(t, {"report", "receivables", "--type", "in"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n');
        QCOMPARE(lines.first(), QString("rq\tdh\tkh\tyse\tsse\tqk\tjsr\tbz"));
        // Four lines: the header, one row for each of the two documents, and the total row.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(1).contains("XSD20261212001\t张三\t500\t170\t330"));
        // The total of the remaining column is 330 + 100 = 430.
        QCOMPARE(lines.last(), QString("总计\t\t430\t\t默认显示全部数据"));
        // A purchase number is not a receipts document, so receive refuses it with NoDocument.
        QCOMPARE(cli(t, {"receive", "CGD20261212001", "5", "jsr=李四"}).lastError, FinMsg::NoDocument);
    }

    void ledgerAndItems()
    {
        TestDb t;
        QCOMPARE(cli(t, {"add", "szxm", "lb=支出", "xm=房租"}).code, 0);
        // The same category and item pair a second time is refused as DuplicateItem.
        QCOMPARE(cli(t, {"add", "szxm", "lb=支出", "xm=房租"}).lastError, FinMsg::DuplicateItem);
        QCOMPARE(cli(t, {"ledger", "add", "支出", "房租", "120", "jsr=李四"}).code, 0);
        // Three decimals round to 80.46. An explicit rq places this entry inside the reported
        // range.
        QCOMPARE(cli(t, {"ledger", "add", "收入", "废品", "80.456", "jsr=李四", "rq=2026-12-01"}).code, 0);
        const kit::Run r = cli(t, {"report", "ledger", "--from", "2026-12-01", "--to", "2026-12-31"});
        // The last column of the total is the first sum less the second: 80.46 − 120 = −39.54.
        QCOMPARE(r.out.split('\n').last(), QString("总计\t\t80.46\t120\t-39.54"));
        QCOMPARE(cli(t, {"ledger", "add", "支出", "房租", "0", "jsr=李四"}).lastError, FinMsg::ZeroAmount);
    }

    // Figures one a line as the print form labels them; --chart writes an SVG with the five series.
    void overallWithChart()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        // This header of 400 is unaudited and stays out of the purchase figures below, which show
        // only the audited 1000.
        header(t.db(), P, "CGD20261212002", "400", "0", "东方建材", "未审核");
        // 300 paid on the 1000 yields the lines for paid 300 and owed 700.
        pay(t.db(), P, "CGD20261212001", "300");
        const QString svg = t.dir() + "/chart.svg";
        const kit::Run r = cli(t, {"report", "overall", "--chart", svg});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n');
        // The overall report has a fixed shape of 17 lines, so the figures are checked by
        // position.
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.at(8), QString("采购应付：\t1000"));
        QCOMPARE(lines.at(9), QString("采购实付：\t300"));
        QCOMPARE(lines.at(10), QString("采购欠款：\t700"));
        QCOMPARE(lines.at(14), QString("营业付款：\t300"));
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // Each of the five series names must appear somewhere in the SVG text.
        for (const QString& name : {"销售金额", "销售毛利", "采购金额", "营业收款", "营业付款"})
            QVERIFY2(text.contains(name), qPrintable(name));
        // A chart path whose directory does not exist makes the whole command fail with code 1.
        QCOMPARE(cli(t, {"report", "overall", "--chart", t.dir() + "/no/such/dir/c.svg"}).code, 1);
    }

    // The voucher of a refund prints "(退)" after the capitals; the overall print carries the
    // chart on a page of its own.
    void printing()
    {
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        // A payment of −50 is a refund, so its voucher must print the capitals followed by "(退)".
        const qint64 id = pay(t.db(), P, "CGD20261212001", "-50");
        const QString pdf = t.dir() + "/v.pdf";
        QCOMPARE(cli(t, {"print", "payment", QString::number(id), "--pdf", pdf}).code, 0);
        QProcess text;
        // The external tool pdftotext turns the PDF back into text so that the printed words can
        // be searched.
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains("伍拾圆整(退)"), qPrintable(out));
        QVERIFY(out.contains("付款单"));
        const QString overall = t.dir() + "/o.pdf";
        QCOMPARE(cli(t, {"print", "report", "overall", "--pdf", overall}).code, 0);
        QProcess info;
        info.start("pdfinfo", {overall});
        QVERIFY(info.waitForFinished());
        // Two pages: the figures on one page and the chart on a page of its own.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));
        QCOMPARE(cli(t, {"export", "report", "payables", "--xlsx", t.dir() + "/x.xlsx"}).code, 0);
        QVERIFY(QFile::exists(t.dir() + "/x.xlsx"));
    }

    // Without 财务管理 the finance commands are refused and change nothing.
    void needsFinanceRight_data()
    {
        // One row for each finance command group: paying, reports, ledger and printing.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("pay") << QStringList{"pay", "CGD20261212001", "5", "jsr=李四"};
        QTest::newRow("report") << QStringList{"report", "payables"};
        QTest::newRow("ledger") << QStringList{"ledger", "add", "支出", "房租", "5", "jsr=李四"};
        QTest::newRow("print") << QStringList{"print", "report", "overall", "--pdf", "o.pdf"};
    }
    void needsFinanceRight()
    {
        QFETCH(QStringList, args);
        TestDb t;
        header(t.db(), P, "CGD20261212001", "1000");
        // cli runs as this operator; the test expects it to lack the 财务管理 right.
        Operators::addOperator(t.db(), "仓管", "888");
        const kit::Run r = cli(t, args, {}, "仓管");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("当前操作员没有“财务管理”权限！"));
        // A refused pay leaves the document untouched at "0 1000".
        QCOMPARE(money(t.db(), P, "CGD20261212001"), QString("0 1000"));
        // A refused ledger add leaves szfx empty.
        QCOMPARE(kit::count(t.db(), "SELECT count(*) FROM szfx"), 0);
    }
};

// Runs without a GUI application object; the tests only launch processes and read files.
QTEST_GUILESS_MAIN(TestFinanceCli)
#include "tst_finance_cli.moc"
