#include "TestDb.h"
#include "core/RowSet.h"
#include "core/TextSearch.h"

#include <QtTest>

namespace {

// Goods whose names and stock repeat, so sorts meet ties; inserted out of name order.
void fillGoods(Db& db, int n)
{
    WriteTransaction tx(db);
    for (int i = 0; i < n; ++i) {
        Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, kcsl) VALUES (?, ?, ?, ?, ?)");
        q.add(QStringLiteral("类%1").arg(i % 3))
            .add(QStringLiteral("%1").arg((i * 7919) % n, 6, 10, QChar(u'0')))
            .add(QStringLiteral("瓷砖%1").arg((i * 31) % 97))
            .add(QStringLiteral("块"))
            .add(Decimal4::fromInt((i * 13) % 50 - 10))
            .exec();
    }
    tx.commit();
}

ListDescriptor goodsList(const Db& db)
{
    ListDescriptor d;
    d.select = "txm, ppgg, kcsl, id";
    d.from = "sp";
    d.orderBy = db.nameOrder("ppgg") + ", id";
    d.captionTable = "sp";
    return d;
}

QStringList column(RowSet& rows, const QString& field)
{
    QStringList out;
    const int c = rows.columnOf(field);
    for (int r = 0; rows.reach(r); ++r)
        out << rows.text(r, c);
    return out;
}

QStringList streamed(RowSet& rows, const QString& field)
{
    QStringList out;
    const int c = rows.columnOf(field);
    rows.forEach([&](const QStringList& cells) {
        out << cells.at(c);
        return true;
    });
    return out;
}

} // namespace

class TestRowSet : public QObject
{
    Q_OBJECT
private slots:
    // A large list still being read is sorted by the database; the order must be the one the
    // same click gives on the list read to its end (in memory), ties in the list's own order.
    void sortInSqlAgreesWithSortInMemory_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::newRow("number ascending") << "kcsl" << false;
        QTest::newRow("number descending") << "kcsl" << true;
        QTest::newRow("name ascending") << "ppgg" << false;
        QTest::newRow("name descending") << "ppgg" << true;
        QTest::newRow("code") << "txm" << false;
    }
    void sortInSqlAgreesWithSortInMemory()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        TestDb t;
        fillGoods(t.db(), 1500);

        RowSet fresh(t.db(), goodsList(t.db()));
        QVERIFY(fresh.open());
        QVERIFY(!fresh.isComplete());
        fresh.sort(fresh.columnOf(field), order);
        QVERIFY2(fresh.loaded() < 1500, "the sort read every row first");
        QCOMPARE(fresh.sortField(), field);

        RowSet read(t.db(), goodsList(t.db()));
        QVERIFY(read.open());
        read.fetchAll();
        read.sort(read.columnOf(field), order);

        QCOMPARE(column(fresh, "id"), column(read, "id"));
        // A reload keeps the sort.
        QVERIFY(read.reopen());
        QCOMPARE(column(read, "id"), column(fresh, "id"));
    }

    // Counting does not read the rows; prints and exports stream them in the shown order.
    void countAndStream()
    {
        TestDb t;
        fillGoods(t.db(), 1200);
        ListDescriptor d = goodsList(t.db());
        d.where = "kcsl > ?";
        d.args = {QVariant::fromValue(Decimal4::fromInt(0))};
        RowSet rows(t.db(), d);
        QVERIFY(rows.open());
        const int expected = int(scalar(t.db(), "SELECT count(*) FROM sp WHERE kcsl > 0").toLongLong());
        QCOMPARE(rows.count(), expected);
        QVERIFY(rows.loaded() < expected);
        rows.sort(rows.columnOf("kcsl"), Qt::DescendingOrder);
        const QStringList stream = streamed(rows, "id");
        QCOMPARE(stream.size(), expected);
        QCOMPARE(stream, column(rows, "id"));
        QCOMPARE(rows.count(), expected);
        // Numbers stream as the grid shows them.
        QStringList shown;
        const int k = rows.columnOf("kcsl");
        for (int r = 0; r < 3; ++r)
            shown << rows.displayText(r, k);
        QCOMPARE(streamed(rows, "kcsl").mid(0, 3), shown);
        QCOMPARE(shown.first(), QStringLiteral("39"));
    }

    void rawStatementCountedWithoutItsOrder()
    {
        TestDb t;
        fillGoods(t.db(), 500);
        RowSet rows(t.db(), ListDescriptor::fromSql("SELECT ppgg, kcsl FROM sp WHERE kcsl < ? ORDER BY kcsl DESC, id",
                                                    {QVariant::fromValue(Decimal4::fromInt(5))}, "sp"));
        QVERIFY(rows.open());
        QCOMPARE(rows.count(), int(scalar(t.db(), "SELECT count(*) FROM sp WHERE kcsl < 50000").toLongLong()));
        RowSet bad(t.db(), ListDescriptor::fromSql("SELECT nosuch FROM sp"));
        QVERIFY(!bad.open());
        QVERIFY(!bad.lastError().isEmpty());
        QCOMPARE(bad.count(), 0);
    }

    // The substring search finds exactly what LIKE finds, typed characters taken as they are,
    // through the trigram index and the triggers that keep it in step with the goods.
    void searchAgreesWithLike_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("any");
        QTest::newRow("three") << "瓷砖1" << true;
        QTest::newRow("two") << "瓷砖" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("code") << "0001" << true;
        QTest::newRow("category") << "类2" << true;
        QTest::newRow("percent") << "100%" << true;
        QTest::newRow("underscore") << "a_b" << true;
        QTest::newRow("quote") << "O\"Bri" << true;
        QTest::newRow("apostrophe") << "O'Br" << true;
        QTest::newRow("backslash") << "C:\\x" << true;
        QTest::newRow("case") << "pvc管" << true;
        QTest::newRow("nothing") << "没有这种货" << false;
    }
    void searchAgreesWithLike()
    {
        QFETCH(QString, typed);
        QFETCH(bool, any);
        TestDb t;
        fillGoods(t.db(), 300);
        for (const QString& name : {"100%纯铜", "a_b阀", "axb阀", "O\"Brien", "O'Brien", "C:\\x\\y", "PVC管"}) {
            Query q(t.db(), "INSERT INTO sp (ppgg, txm, lb) VALUES (?, '', '')");
            q.add(name).exec();
        }
        // Changed and deleted goods: the index follows.
        t.db().exec("UPDATE sp SET ppgg = 'PVC管 20' WHERE ppgg = 'PVC管'");
        t.db().exec("DELETE FROM sp WHERE ppgg = 'axb阀'");
        t.db().exec("UPDATE sp SET kcsl = 10000 WHERE id = 1"); // not an indexed field

        auto found = [&](const TextSearch::Condition& c) {
            Query q(t.db(), "SELECT id FROM " + c.from + " WHERE " + c.where + " ORDER BY id");
            for (const QVariant& a : c.args)
                q.add(a);
            q.exec();
            QList<qint64> ids;
            while (q.next())
                ids << q.integer("id");
            return ids;
        };
        const QString p = Query::likePattern(typed);
        const QList<qint64> like = found({"sp", "ppgg LIKE ? ESCAPE '\\' OR txm LIKE ? ESCAPE '\\' OR lb LIKE ? ESCAPE '\\'", {p, p, p}});
        const TextSearch::Condition c = TextSearch::containsAny(t.db(), "sp", {"ppgg", "txm", "lb"}, typed);
        // The substring index is the file's (FTS5); the server matches by LIKE alone.
        QCOMPARE(c.where.contains("MATCH"), !t.onServer() && typed.toUcs4().size() >= 3);
        QCOMPARE(found(c), like);
        QCOMPARE(!like.isEmpty(), any);
    }
};

QTEST_GUILESS_MAIN(TestRowSet)
#include "tst_rowset.moc"
