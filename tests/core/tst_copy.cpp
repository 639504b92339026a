#include "TestDb.h"

#include "core/Messages.h"
#include "core/Schema.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    int code = -1;
    QString out, err;
};

Run cli(const QStringList& args)
{
    QProcess p;
    p.start(qEnvironmentVariable("HUIZHAN_CLI"), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Every row of every table, in id (or row) order, as text.
QStringList rows(const QString& location, const Schema::Table& t)
{
    Db db;
    if (db.open(location) != Db::OpenResult::Ok)
        return {QStringLiteral("cannot open %1").arg(location)};
    Query q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(t.fieldNames().join(", "), t.name, t.hasId() ? QStringLiteral("id") : QStringLiteral("rowid")));
    q.exec();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < t.fields.size(); ++i)
            cells << q.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class TestCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_CLI(); }

    // The sample shop to the server and back (without a server: to a second file and back)
    // gives a file whose every table equals the original's, row for row.
    void sampleShopThereAndBack()
    {
        QTemporaryDir dir;
        const QString original = dir.filePath("shop.mdb");
        QCOMPARE(cli({"--db", original, "init"}).code, 0);
        const Run demo = cli({"--db", original, "--user", "系统管理员", "--password", "888", "demo", "--goods", "80", "--days", "6"});
        QVERIFY2(demo.code == 0, qPrintable(demo.err));

        QString between = dir.filePath("between.mdb");
        QString serverName;
        if (!TestDb::serverBase().isEmpty())
            between = TestDb::newServerDatabase(&serverName);
        const Run there = cli({"copy", "--from", original, "--to", between});
        QVERIFY2(there.code == 0, qPrintable(there.err));
        QVERIFY2(there.err.contains(QStringLiteral("sp: 80 行")), qPrintable(there.err)); // progress
        const QString back = dir.filePath("back.mdb");
        const Run again = cli({"copy", "--from", between, "--to", back});
        QVERIFY2(again.code == 0, qPrintable(again.err));

        for (const Schema::Table& t : Schema::tables()) {
            const QStringList before = rows(original, t);
            QCOMPARE(rows(back, t), before);
            QCOMPARE(rows(between, t), before);
        }
        // Ids go on after the copied ones on either side.
        {
            Db db;
            QCOMPARE(db.open(between), Db::OpenResult::Ok);
            const qint64 maxId = scalar(db, "SELECT max(id) FROM sp").toLongLong();
            Query ins(db, "INSERT INTO sp (ppgg) VALUES ('新商品')");
            ins.exec();
            QCOMPARE(ins.lastInsertId(), maxId + 1);
        }

        // A target that holds anything is refused and left as it was.
        const Run refused = cli({"copy", "--from", original, "--to", between});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.trimmed().endsWith(serverName.isEmpty() ? QStringLiteral("目标文件已存在，不可覆盖：%1").arg(between)
                                                                     : CommonMsg::ServerNotEmpty),
                 qPrintable(refused.err));
        QCOMPARE(rows(between, *Schema::table("sp")).size(), 81);
        if (!serverName.isEmpty())
            TestDb::dropServerDatabase(serverName);
    }
};

QTEST_GUILESS_MAIN(TestCopy)
#include "tst_copy.moc"
