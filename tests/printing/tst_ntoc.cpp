/*
 * Tests how amounts are turned into Chinese capital-number text, both through the library calls
 * and through the ntoc command-line subcommand. capitals takes a parsed Decimal4 and returns the
 * text for its absolute value. convertTyped validates typed input and adds a negative marker. The
 * cli rows check the same results through the process's exit code and last output line.
 */
#include "TestDb.h"
#include "printing/Ntoc.h"

#include <QProcess>
#include <QtTest>

class TestNtoc : public QObject
{
    Q_OBJECT
private slots:
    void capitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // The worked results every caller relies on.
        QTest::newRow("0") << "0" << "零";
        QTest::newRow("0.01") << "0.01" << "壹分";
        QTest::newRow("0.5") << "0.5" << "伍角整";
        QTest::newRow("1") << "1" << "壹圆整";
        QTest::newRow("10") << "10" << "壹拾圆整";
        QTest::newRow("101") << "101" << "壹佰零壹圆整";
        QTest::newRow("1.05") << "1.05" << "壹圆零伍分";
        QTest::newRow("10.5") << "10.5" << "壹拾圆伍角整";
        QTest::newRow("10010") << "10010" << "壹万零壹拾圆整";
        QTest::newRow("100000") << "100000" << "壹拾万圆整";
        QTest::newRow("100000001") << "100000001" << "壹亿零壹圆整";
        QTest::newRow("100010000") << "100010000" << "壹亿零壹万圆整";
        QTest::newRow("1234567.89") << "1234567.89" << "壹佰贰拾叁万肆仟伍佰陆拾柒圆捌角玖分";
        QTest::newRow("105.5") << "105.5" << "壹佰零伍圆伍角整";
        // Edge cases: rounding first, zero runs, the 亿 and 万亿 groups, the top of the table.
        QTest::newRow("0.00") << "0.00" << "零";
        // Amounts are rounded to cents before conversion, half away from zero, so 0.999 becomes
        // 1.00, 0.005 becomes 0.01 and 0.0049 becomes zero.
        QTest::newRow("0.999 rounds up") << "0.999" << "壹圆整";
        QTest::newRow("0.005 half away") << "0.005" << "壹分";
        QTest::newRow("0.0049 rounds to nothing") << "0.0049" << "零";
        // An inner run of zeros, as in 10001, collapses to one 零 marker, while a cents-only amount
        // such as 0.05 gets none.
        QTest::newRow("10001") << "10001" << "壹万零壹圆整";
        QTest::newRow("100000000") << "100000000" << "壹亿圆整";
        QTest::newRow("10^12") << "1000000000000" << "壹万亿圆整";
        QTest::newRow("0.1 zero cents") << "0.1" << "壹角整";
        QTest::newRow("0.05 small no 零") << "0.05" << "伍分";
        QTest::newRow("1000.01") << "1000.01" << "壹仟圆零壹分";
        QTest::newRow("20.30") << "20.30" << "贰拾圆叁角整";
        QTest::newRow("1010101010") << "1010101010" << "壹拾亿壹仟零壹拾万壹仟零壹拾圆整";
        QTest::newRow("largest") << "9999999999999.99"
                                 << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分";
        QTest::newRow("negative is its absolute value") << "-105.5" << "壹佰零伍圆伍角整";
        // Amounts from 10^13 upward lie past the largest group and give an empty string.
        QTest::newRow("beyond the table") << "10000000000000" << "";
    }
    void capitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        const auto value = Decimal4::parse(amount);
        QVERIFY(value);
        QCOMPARE(Ntoc::capitals(*value), expected);
    }

    void convertTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "105.5" << true << "壹佰零伍圆伍角整";
        QTest::newRow("negative") << "-105.5" << true << "负壹佰零伍圆伍角整";
        // A negative amount that rounds to zero gets no negative marker.
        QTest::newRow("negative rounding to zero") << "-0.001" << true << "零";
        // The typed text itself is rounded: 1.00499 stays 1.00, never 1.01 via four decimals.
        QTest::newRow("typed rounding") << "1.00499" << true << "壹圆整";
        QTest::newRow("empty") << "  " << false << "小写金额不可为空！";
        QTest::newRow("not a number") << "12a" << false << "小写金额不是有效的数字！";
        QTest::newRow("largest") << "9999999999999.99" << true
                                 << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分";
        QTest::newRow("largest negative") << "-9999999999999.99" << true
                                          << "负玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分";
        QTest::newRow("too large") << "10000000000000" << false << "小写金额不可大于9999999999999.99！";
        // The range check comes after rounding, so 9999999999999.995 rounds to 10^13 and is
        // rejected.
        QTest::newRow("rounds up past the largest") << "9999999999999.995" << false
                                                    << "小写金额不可大于9999999999999.99！";
    }
    void convertTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const Outcome r = Ntoc::convertTyped(typed);
        QCOMPARE(r.ok, ok);
        // Success puts the converted text in detail, and failure puts the error text in message.
        QCOMPARE(ok ? r.detail : r.message, text);
    }

    void cli_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("0") << "0" << 0 << "零";
        QTest::newRow("0.999") << "0.999" << 0 << "壹圆整";
        QTest::newRow("10^12") << "1000000000000" << 0 << "壹万亿圆整";
        QTest::newRow("1234567.89") << "1234567.89" << 0 << "壹佰贰拾叁万肆仟伍佰陆拾柒圆捌角玖分";
        QTest::newRow("negative") << "-10.5" << 0 << "负壹拾圆伍角整";
        QTest::newRow("largest") << "9999999999999.99" << 0
                                 << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分";
        QTest::newRow("too large") << "10000000000000" << 1 << "小写金额不可大于9999999999999.99！";
        QTest::newRow("not a number") << "abc" << 1 << "小写金额不是有效的数字！";
    }
    void cli()
    {
        QFETCH(QString, amount);
        QFETCH(int, exitCode);
        QFETCH(QString, lastLine);
        REQUIRE_CLI();
        QProcess p;
        p.start(qEnvironmentVariable("HUIZHAN_CLI"), {"ntoc", amount});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), exitCode);
        // Success writes to standard output with exit code 0, and failure writes to standard error
        // with exit code 1. Only the last non-empty line is compared, so earlier output lines are
        // ignored.
        const QByteArray out = exitCode == 0 ? p.readAllStandardOutput() : p.readAllStandardError();
        const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.last(), lastLine);
    }
};

QTEST_GUILESS_MAIN(TestNtoc)
#include "tst_ntoc.moc"
