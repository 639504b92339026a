/*
 * Checks that sample-shop generation is reproducible for a given seed, builds consistent goods and
 * master data, refuses a database that already holds data, and runs registered day hooks in key
 * order inside one all-or-nothing run. It also checks that its random generator spreads evenly and
 * repeats exactly. Each test builds fresh TestDb databases and a FixedClock and generates as an
 * admin session. Tables are compared by dumping their rows as text.
 */
#include "TestDb.h"
#include "demo/SampleShop.h"
#include "masterdata/HanZiSimpleCode.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// Every row of a table as one text, for comparing two shops.
QStringList dump(Db& db, const QString& table)
{
    // Ordering by id lines two dumps up row for row, so the same generated content compares equal.
    Query q(db, "SELECT * FROM " + table + " ORDER BY id");
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.raw().record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// Only the operator name is set; every generate call in these tests runs as this session.
Session admin()
{
    Session s;
    s.operatorName = "系统管理员";
    return s;
}

} // namespace

class TestSampleShop : public QObject
{
    Q_OBJECT
private slots:
    void sameSeedSameShop()
    {
        FixedClock clock;
        TestDb a, b, c;
        SampleShop::Options o;
        o.goods = 120;
        // No simulated days, so only master data and goods are generated.
        o.days = 0;
        QVERIFY(SampleShop::generate(a.db(), o, admin(), clock).ok);
        QVERIFY(SampleShop::generate(b.db(), o, admin(), clock).ok);
        // Only c gets the new seed: a and b must match table by table, while c's goods must
        // differ, so the seed drives the content.
        o.seed = 2;
        QVERIFY(SampleShop::generate(c.db(), o, admin(), clock).ok);
        for (const char* t : {"sp", "lb", "dw", "ghs", "kh", "yg"})
            QCOMPARE(dump(a.db(), t), dump(b.db(), t));
        QVERIFY(dump(a.db(), "sp") != dump(c.db(), "sp"));
        QCOMPARE(scalar(a.db(), "SELECT count(*) FROM sp").toInt(), 120);
    }

    void goodsAreConsistent()
    {
        FixedClock clock;
        TestDb t;
        SampleShop::Options o;
        o.goods = 700; // more than the plain combinations: brands take over
        o.days = 0;
        const Outcome r = SampleShop::generate(t.db(), o, admin(), clock);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 700);
        // No two articles share name, code and unit; every category and unit is in its list.
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM (SELECT DISTINCT ppgg, txm, dw FROM sp) AS g")
                     .toInt(),
                 700);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp WHERE lb NOT IN (SELECT lb FROM lb) "
                                "OR dw NOT IN (SELECT dw FROM dw)")
                     .toInt(),
                 0);
        Query q(t.db(), "SELECT * FROM sp");
        q.exec();
        while (q.next()) {
            // The code must be the one HanZiSimpleCode derives from the goods name.
            QCOMPARE(q.text("txm"), HanZiSimpleCode::goodsCode(q.text("ppgg")));
            // Stock value is quantity times unit cost rounded to two decimals, e.g. 3 × 1.2345 =
            // 3.7035 → 3.70.
            QCOMPARE(q.number("kcje"), (q.number("kcsl") * q.number("kcjg")).round2());
            // Prices climb in order: cost above zero, wholesale at least cost, retail at least
            // wholesale.
            QVERIFY(q.number("jj") > Decimal4{});
            QVERIFY(q.number("xjpf") >= q.number("jj"));
            QVERIFY(q.number("xjls") >= q.number("xjpf"));
        }
        QVERIFY(scalar(t.db(), "SELECT count(*) FROM ghs").toInt() >= 5);
        QVERIFY(scalar(t.db(), "SELECT count(*) FROM kh").toInt() >= 5);
        QVERIFY(scalar(t.db(), "SELECT count(*) FROM yg").toInt() >= 3);
    }

    void refusesANonEmptyDatabase()
    {
        FixedClock clock;
        TestDb t;
        // A single customer row makes the database count as non-empty.
        t.db().exec("INSERT INTO kh (mc) VALUES ('老客户')");
        const Outcome r = SampleShop::generate(t.db(), {}, admin(), clock);
        QCOMPARE(r.message, SampleShop::NotEmpty);
        // Refusal happens before anything is written.
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 0);
    }

    // Day hooks run once a day, in key order, over the days ending today; a failing hook leaves
    // nothing behind.
    void dayHooks()
    {
        // Static locals can be used inside the captureless hook lambdas; the second run reuses
        // them.
        static QStringList calls;
        static bool failOnLastDay = false;
        // Registered before "zz-test-first", yet the expected calls show it running second: hooks
        // run in key order, not registration order.
        SampleShop::registerDayHook("zz-test-second", [](SampleShop::Day& d) {
            calls << "second " + d.date.toString(Qt::ISODate);
            if (failOnLastDay && d.index == 2)
                return Outcome::refused("故意失败");
            return Outcome::done();
        });
        SampleShop::registerDayHook("zz-test-first", [](SampleShop::Day& d) {
            calls << "first " + d.date.toString(Qt::ISODate);
            // Master data must already exist when the day hooks run.
            if (d.shop.goodsIds.isEmpty() || d.shop.customers.isEmpty())
                return Outcome::refused("no master data");
            return Outcome::done();
        });
        FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        SampleShop::Options o;
        o.goods = 10;
        o.days = 3;
        {
            TestDb t;
            QVERIFY(SampleShop::generate(t.db(), o, admin(), clock).ok);
        }
        QCOMPARE(calls, (QStringList{"first 2026-02-28", "second 2026-02-28", "first 2026-03-01",
                                    "second 2026-03-01", "first 2026-03-02",
                                    "second 2026-03-02"}));
        calls.clear();
        // The second run must fail and roll back everything, the categories and goods generated
        // before the days included.
        failOnLastDay = true;
        TestDb t;
        const Outcome r = SampleShop::generate(t.db(), o, admin(), clock);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("故意失败"));
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 0);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM lb").toInt(), 0);
    }

    void randomIsUniformEnoughAndStable()
    {
        SampleShop::Random r(42);
        QList<int> counts(6, 0);
        for (int i = 0; i < 6000; ++i)
            ++counts[r.below(6)];
        for (int c : counts)
            QVERIFY(c > 850 && c < 1150);
        // The same seed gives the same sequence on every platform.
        SampleShop::Random a(7), b(7);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(a.next(), b.next());
        // Pins the first value for seed 0, so any change to the generator's algorithm fails here.
        QCOMPARE(SampleShop::Random(0).next(), quint64(0xE220A8397B1DCDAFULL));
    }
};

QTEST_GUILESS_MAIN(TestSampleShop)
#include "tst_sampleshop.moc"
