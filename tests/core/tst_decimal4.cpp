#include "core/Decimal4.h"

#include <QtTest>

class TestDecimal4 : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("integer") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.5" << true << qint64(125000);
        QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("trailing point") << "7." << true << qint64(70000);
        QTest::newRow("spaces") << "  3.25 " << true << qint64(32500);
        QTest::newRow("half even down") << "0.00005" << true << qint64(0);
        QTest::newRow("half even up") << "0.00015" << true << qint64(2);
        QTest::newRow("above half") << "0.000051" << true << qint64(1);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("lone minus") << "-" << false << qint64(0);
        QTest::newRow("lone point") << "." << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("comma") << "1,5" << false << qint64(0);
        QTest::newRow("full-width digit") << "１" << false << qint64(0);
        QTest::newRow("largest") << "922337203685477.5807" << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("too large") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("far too large") << "99999999999999999999999" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        QString error;
        const auto d = Decimal4::parse(text, &error);
        QCOMPARE(d.has_value(), ok);
        if (ok)
            QCOMPARE(d->raw(), raw);
        else
            QVERIFY(!error.isEmpty());
    }

    void round2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed2");
        QTest::newRow("1.005") << "1.005" << "1.01";
        QTest::newRow("-2.345") << "-2.345" << "-2.35";
        QTest::newRow("2.344") << "2.344" << "2.34";
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("tiny negative") << "-0.004" << "0.00";
        QTest::newRow("12.3456") << "12.3456" << "12.35";
        QTest::newRow("12.3449 down") << "12.3449" << "12.34";
        QTest::newRow("-7.0051 away") << "-7.0051" << "-7.01";
        QTest::newRow("whole") << "100" << "100.00";
    }
    void round2()
    {
        QFETCH(QString, text);
        QFETCH(QString, fixed2);
        const Decimal4 v = *Decimal4::parse(text);
        // The rounded value itself, not its display: no sub-cent digits may be left over.
        QCOMPARE(v.round2().raw(), Decimal4::parse(fixed2)->raw());
        QCOMPARE(v.toFixed2(), fixed2);
    }

    // Products hold four decimals, ties to even; never truncated, never half up.
    void product_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("0.0003 x 0.5 = 0.00015 up to even") << "0.0003" << "0.5" << qint64(2);
        QTest::newRow("0.0009 x 0.1 = 0.00009 up") << "0.0009" << "0.1" << qint64(1);
        QTest::newRow("0.0005 x 0.5 = 0.00025 down to even") << "0.0005" << "0.5" << qint64(2);
        QTest::newRow("0.125 x 0.01 = 0.00125 down to even") << "0.125" << "0.01" << qint64(12);
        QTest::newRow("-0.0003 x 0.5 mirrors") << "-0.0003" << "0.5" << qint64(-2);
        QTest::newRow("-0.0009 x 0.1 mirrors") << "-0.0009" << "0.1" << qint64(-1);
        QTest::newRow("3 x 2.35 exact") << "3" << "2.35" << qint64(70500);
    }
    void product()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(qint64, raw);
        QCOMPARE((*Decimal4::parse(a) * *Decimal4::parse(b)).raw(), raw);
        QCOMPARE((*Decimal4::parse(b) * *Decimal4::parse(a)).raw(), raw);
    }

    // The typed text is rounded itself: no double rounding through four decimals.
    void parseRound2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("1.005") << "1.005" << "1.01";
        QTest::newRow("1.00499999") << "1.00499999" << "1";
        QTest::newRow("-2.345") << "-2.345" << "-2.35";
        QTest::newRow("2.345") << "2.345" << "2.35";
        QTest::newRow("12.3") << "12.3" << "12.3";
    }
    void parseRound2()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(Decimal4::parseRound2(text)->toPlain(), plain);
    }

    void arithmetic()
    {
        auto d = [](const char* s) { return *Decimal4::parse(QString::fromLatin1(s)); };
        // Sums are exact where binary floating point is not.
        Decimal4 sum;
        for (int i = 0; i < 10; ++i)
            sum += d("0.1");
        QCOMPARE(sum, d("1"));
        QCOMPARE((d("160") / d("15")).toPlain(), QString("10.6667"));
        QCOMPARE((d("124") / d("12")).toPlain(), QString("10.3333"));
        QCOMPARE((d("64") / d("7")).toFixed2(), QString("9.14"));
        // Half-to-even at the fourth decimal.
        QCOMPARE((d("0.0001") / d("2")).raw(), qint64(0));
        QCOMPARE((d("0.0003") / d("2")).raw(), qint64(2));
        QCOMPARE((d("-0.0003") / d("2")).raw(), qint64(-2));
        QCOMPARE((d("-1") / d("3")).toPlain(), QString("-0.3333"));
    }

    void rangeErrors()
    {
        const Decimal4 big = Decimal4::fromRaw(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(Decimal4::RangeError, big + Decimal4::fromRaw(1));
        QVERIFY_THROWS_EXCEPTION(Decimal4::RangeError, big * Decimal4::fromInt(2));
        QVERIFY_THROWS_EXCEPTION(Decimal4::RangeError, Decimal4::fromInt(1) / Decimal4());
        QVERIFY_THROWS_EXCEPTION(Decimal4::RangeError,
                                 -Decimal4::fromRaw(std::numeric_limits<qint64>::min()));
    }

    void forms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("fixed2");
        QTest::newRow("1234.5") << "1234.50" << "1234.5" << "1234.50";
        QTest::newRow("zero") << "-0" << "0" << "0.00";
        QTest::newRow("-3") << "-3" << "-3" << "-3.00";
        QTest::newRow("four decimals") << "0.0001" << "0.0001" << "0.00";
        QTest::newRow("no separator") << "1234567.891" << "1234567.891" << "1234567.89";
    }
    void forms()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(QString, fixed2);
        const Decimal4 v = *Decimal4::parse(text);
        QCOMPARE(v.toPlain(), plain);
        QCOMPARE(v.toFixed2(), fixed2);
    }
};

QTEST_APPLESS_MAIN(TestDecimal4)
#include "tst_decimal4.moc"
