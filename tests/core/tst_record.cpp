/*
 * Checks how Record and its helpers carry rows between code and the database, each test on its own
 * fresh TestDb. A Record is made for one table, and set() accepts only that table's editable
 * fields: text fields take QString, number fields take Decimal4. The rows then go through
 * insertRecord, updateRecord, readRecord and hasRecord. Number fields come back from the database
 * as integers in ten-thousandths. The last tests compare the dialog labels from Schema::label with
 * Schema::caption.
 */
#include "TestDb.h"
#include "core/Record.h"
#include "core/Schema.h"

#include <QtTest>

class TestRecord : public QObject
{
    Q_OBJECT
private slots:
    // A record holds only what its table can store: anything else is refused before any SQL.
    void unknownFieldRefused()
    {
        // Building a Record for a table the schema doesn't know throws at once.
        QVERIFY_THROWS_EXCEPTION(DbError, Record("nosuch"));
        Record r("sp");
        QVERIFY_THROWS_EXCEPTION(DbError, r.set("nosuch", "1"));
        // The row id is refused even with a well-typed value; a caller gets it only as
        // insertRecord's return value.
        QVERIFY_THROWS_EXCEPTION(DbError, r.set("id", Decimal4::fromInt(5))); // the counter
        // Kinds are never converted: text into a number field throws, and a number into a text
        // field throws too.
        QVERIFY_THROWS_EXCEPTION(DbError, r.set("jj", "12"));                // a number field
        QVERIFY_THROWS_EXCEPTION(DbError, r.set("ppgg", Decimal4::fromInt(1))); // a text field
        QVERIFY_THROWS_EXCEPTION(DbError, r.pick({"ppgg", "nosuch"}));
        // After all the refused calls the record is still empty, so a failed set or pick leaves no
        // partial value, not even the valid name in the pick list.
        QVERIFY(r.isEmpty());
        // A field name is never taken into the statement from outside the schema.
        QVERIFY_THROWS_EXCEPTION(DbError, r.set("ppgg = '' --", "x"));
    }

    // Each row pairs text as typed with what must come back. Only outer whitespace may change;
    // quotes, %, _, backslashes and statement-like text are kept byte for byte.
    void storedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quote") << "O'Brien阀" << "O'Brien阀";
        QTest::newRow("percent") << "100%纯铜" << "100%纯铜";
        QTest::newRow("backslash") << R"(C:\a\b)" << R"(C:\a\b)";
        QTest::newRow("underscore") << "瓷砖_白" << "瓷砖_白";
        QTest::newRow("statement") << "x'); DROP TABLE sp; --" << "x'); DROP TABLE sp; --";
        QTest::newRow("question mark") << "?" << "?";
        // Leading spaces and the trailing tab go, but the inner space stays.
        QTest::newRow("trimmed") << "  PVC管 20mm \t" << "PVC管 20mm";
    }
    void storedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestDb t;
        // With the percent row, a pattern match on "100%纯铜" would also hit "100a纯铜" here. That
        // would make hasRecord or the final count of 2 come out wrong.
        Record other("sp");
        other.set("ppgg", "100a纯铜").set("txm", R"(C:\a\b)");
        insertRecord(t.db(), other);

        Record r("sp");
        r.set("ppgg", typed).set("ms", typed).set("jj", Decimal4::of("12.3456"));
        const qint64 id = insertRecord(t.db(), r);
        QVERIFY(id > 0);
        Query q(t.db(), "SELECT ppgg, ms, jj, lb, kcsl FROM sp WHERE id = ?");
        q.add(id).exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("ppgg"), stored);
        QCOMPARE(q.text("ms"), stored);
        // 12.3456 is stored as 123456, the value times 10000.
        QCOMPARE(q.value("jj").toLongLong(), qint64(123456)); // ten-thousandths
        // A field the record never set takes the column default: empty text here, and zero for
        // kcsl.
        QCOMPARE(q.text("lb"), QString());                    // not given: the default
        QCOMPARE(q.value("kcsl").toLongLong(), qint64(0));

        // The key is compared for equality, never as a pattern.
        Record key("sp");
        key.set("ppgg", typed);
        QVERIFY(hasRecord(t.db(), key));
        // Appending one character must stop the match, so the key is not taken as a prefix either.
        key.set("ppgg", typed + "x");
        QVERIFY(!hasRecord(t.db(), key));
        // Two rows: the other one and this test's. hasRecord wrote nothing.
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 2);
    }

    // A password is stored exactly; every other text is trimmed.
    void spacesKeptWhereTheSchemaSays()
    {
        TestDb t;
        Record r("yhsz");
        r.set("yhmc", " 张三 ").set("yhmm", " a b ");
        // Trimming happens in set(), so text() shows it before any insert.
        QCOMPARE(r.text("yhmc"), QString("张三"));
        QCOMPARE(r.text("yhmm"), QString(" a b "));
        insertRecord(t.db(), r);
        QCOMPARE(scalar(t.db(), "SELECT yhmm FROM yhsz WHERE yhmc = '张三'").toString(),
                 QString(" a b "));
    }

    void onlyGivenFieldsUpdated()
    {
        TestDb t;
        Record full("sp");
        full.set("lb", "管材").set("ppgg", "镀锌管").set("txm", "DXG").set("dw", "根");
        // A negative stock (-3) must round-trip unchanged.
        full.set("jj", Decimal4::of("10")).set("kcsl", Decimal4::of("-3")).set("ms", "4分");
        const qint64 id = insertRecord(t.db(), full);
        const qint64 second = insertRecord(t.db(), full);

        Record change("sp");
        // Only ms and xjls are in the change; ms is trimmed to "6'分%" on set, keeping the
        // apostrophe and percent.
        change.set("ms", " 6'分% ").set("xjls", Decimal4::of("15.56"));
        QVERIFY(updateRecord(t.db(), id, change));

        const std::optional<Record> after = readRecord(t.db(), "sp", id);
        QVERIFY(after);
        QCOMPARE(after->text("ms"), QString("6'分%"));
        // toPlain drops trailing zeros: 15.56 stays "15.56" and 10 gives "10".
        QCOMPARE(after->number("xjls").toPlain(), QString("15.56"));
        for (const char* f : {"lb", "ppgg", "txm", "dw"})
            QCOMPARE(after->text(f), full.text(f));
        QCOMPARE(after->number("jj").toPlain(), QString("10"));
        QCOMPARE(after->number("kcsl").toPlain(), QString("-3"));
        // The other row is untouched.
        QCOMPARE(readRecord(t.db(), "sp", second)->text("ms"), QString("4分"));

        // updateRecord reports false for a missing id, and readRecord then gives an empty
        // optional.
        QVERIFY(!updateRecord(t.db(), 999, change));
        QVERIFY(!readRecord(t.db(), "sp", 999));
        // True means the row exists, not that a value changed; the same empty change on a missing
        // id gives false.
        QVERIFY(updateRecord(t.db(), id, Record("sp"))); // nothing to change, the row exists
        QVERIFY(!updateRecord(t.db(), 999, Record("sp")));
    }

    // Reading gives the stored texts as they are, so an edit writes back only what it changes.
    void readKeepsStoredTexts()
    {
        TestDb t;
        // Raw SQL skips Record, so the untrimmed name is stored. The pay of 30000000
        // ten-thousandths reads back as 3000.
        t.db().exec("INSERT INTO yg (xm, xb, jbgz) VALUES (' 导入 ', '男', 30000000)");
        const qint64 id = scalar(t.db(), "SELECT id FROM yg").toLongLong();
        const std::optional<Record> r = readRecord(t.db(), "yg", id);
        QVERIFY(r);
        QCOMPARE(r->text("xm"), QString(" 导入 "));
        QCOMPARE(r->number("jbgz").toPlain(), QString("3000"));
        // readRecord returns the form fields only, without id, in the schema's form order.
        QVERIFY(!r->contains("id"));
        QCOMPARE(r->fields(), Schema::table("yg")->formFields());
    }

    // The record dialogs' labels: the schema's label where it differs from the grid caption.
    void dialogLabels_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("goods") << "sp"
                               << QStringList{"商品类别", "商品名称", "商品编码", "计量单位",
                                              "采购单价", "批发单价", "零售单价", "数量提成",
                                              "金额提成", "库存数量", "库存单价", "商品描述",
                                              "备注说明"};
        // Suppliers and customers share one list of labels.
        const QStringList party{"名称",     "联系人",   "联系电话", "联系地址", "传真号码",
                                "邮政编码", "开户银行", "银行帐号", "备注说明"};
        QTest::newRow("suppliers") << "ghs" << party;
        QTest::newRow("customers") << "kh" << party;
        QTest::newRow("employees") << "yg"
                                   << QStringList{"姓名",     "性别",     "职务",
                                                  "部门",     "联系电话", "联系住址",
                                                  "基本工资", "身份证号", "备注说明"};
        QTest::newRow("categories") << "lb" << QStringList{"商品类别"};
        QTest::newRow("units") << "dw" << QStringList{"计量单位"};
    }
    void dialogLabels()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const QString& f : Schema::table(table)->formFields())
            shown << Schema::label(table, f);
        QCOMPARE(shown, labels);
        // The grid keeps its own caption.
        QCOMPARE(Schema::caption("sp", "bz"), QString("备注"));
    }
};

// Runs without widgets; only the database and schema are used.
QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
