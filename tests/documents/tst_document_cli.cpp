/*
 * Runs the document command line against a fresh test database and checks its exit code, what it
 * prints, its last error line and the rows it leaves behind. Each test builds its own TestDb,
 * seeds parties with people() and goods with addGoods, then calls cli() with arguments. It can
 * also pass a JSON body, read from standard input when the file argument is "-", and an operator
 * name. Finish, hold, un-audit, delete and print are all driven this way. The refusal tables check
 * that a refused document leaves the document tables empty, and writeJson supplies a file path
 * where a test needs one instead of standard input.
 */
#include "DocTestKit.h"

#include "core/Operators.h"

#include <QProcess>

using namespace kit;

namespace {

// The handlers and parties the documents below name, as the pickers would offer them.
void people(Db& db)
{
    // The short names are rows of their own. The refusal tests name them so the handler and
    // supplier checks pass and the check under test is the one that refuses.
    for (const char* xm : {"李四", "李"})
        Query(db, "INSERT INTO yg (xm, xb) VALUES (?, '男')").add(QString::fromUtf8(xm)).exec();
    for (const char* mc : {"东方建材", "东方", "东"})
        Query(db, "INSERT INTO ghs (mc) VALUES (?)").add(QString::fromUtf8(mc)).exec();
    // This is the only customer seeded, so a wholesale document naming any other customer is
    // refused as not listed.
    Query(db, "INSERT INTO kh (mc) VALUES (?)").add(QStringLiteral("甲公司")).exec();
}

// Writes the bytes exactly as given, with no validation, so malformed JSON reaches the command
// unchanged. The returned path is passed as the document-file argument.
QString writeJson(const TestDb& t, const QString& name, const QByteArray& json)
{
    const QString path = t.dir() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(json);
    return path;
}

} // namespace

class TestDocumentCli : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before any test function, so REQUIRE_CLI is evaluated once for the
    // whole class.
    void initTestCase() { REQUIRE_CLI(); }

    void purchaseWorkedExample()
    {
        TestDb t;
        people(t.db());
        // SN425 starts at 10 in stock worth 100 at cost 10, and a purchase line with no price
        // takes 12. Buying 5 makes 15 in stock, worth 100 + 5 × 12 = 160, and 160 / 15 = 10.67.
        addGoods(t.db(), {"SN425", "水泥425", "包", "10", "100", "10", "12"});
        const QString buy = writeJson(t, "buy.json",
                                      R"({"jsr":"李四","ghs":"东方建材","lines":[{"txm":"SN425","sl":"5"}]})");
        // The command prints the new document's number; the next purchase on the same day ends in
        // 002.
        Run r = cli(t, {"doc", "finish", "purchase", buy});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("CGD20261212001"));
        QCOMPARE(stock(t.db(), "SN425"), QString("15 160.00 10.67"));
        // Numbers in JSON work as typed text; "sfe" absent means paid in full.
        r = cli(t, {"doc", "finish", "purchase", "-"},
                R"({"jsr":"李四","ghs":"东方建材","rq":"2026-12-11","lines":[{"txm":"SN425","sl":-3,"jg":12}]})");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("CGD20261212002"));
        // The return takes 3 at 12 out: 15 − 3 = 12 in stock, 160 − 36 = 124 in value, and 124 /
        // 12 = 10.33.
        QCOMPARE(stock(t.db(), "SN425"), QString("12 124.00 10.33"));
        // Amounts are stored as integers of ten-thousandths. The refund's payment row of −36 is
        // therefore −360000, and it is dated by the JSON's rq rather than by the clock.
        QCOMPARE(count(t.db(), "SELECT je FROM fkfx WHERE dh='CGD20261212002' AND rq='2026-12-11'"), -360000);
        r = cli(t, {"doc", "unaudit", "CGD20261212001"});
        QCOMPARE(r.code, 0);
        // Un-auditing the first purchase takes its 5 at 12 back out: 12 − 5 = 7, 124 − 60 = 64,
        // and 64 / 7 = 9.14.
        QCOMPARE(stock(t.db(), "SN425"), QString("7 64.00 9.14"));
        r = cli(t, {"doc", "finish", "purchase", "-"},
                R"({"jsr":"李四","ghs":"东方建材","lines":[{"txm":"SN425","sl":"-7","jg":"10"}]})");
        QCOMPARE(r.code, 0);
        // Returning all 7 at 10 would leave 64 − 70 = −6 in value. Yet the expected row shows
        // 0.00, with the unit cost kept at 9.14 once the quantity reaches zero.
        QCOMPARE(stock(t.db(), "SN425"), QString("0 0.00 9.14"));
        // A second un-audit of the same number fails with exit code 1 and the already-un-audited
        // message.
        r = cli(t, {"doc", "unaudit", "CGD20261212001"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("本单据已经反审！"));
    }

    void salesAndReceipts()
    {
        TestDb t;
        people(t.db());
        // G1 has 10 in stock worth 50 at cost 5. The retail lines carry no jg and are priced at 8,
        // as the amount owed below shows.
        addGoods(t.db(), {"G1", "水泥", "包", "10", "50", "5", "4", "8", "7"});
        Run r = cli(t, {"doc", "finish", "retail", "-"},
                    R"({"jsr":"李四","kh":"散客","sse":"0","lines":[{"txm":"G1","sl":"3"},{"txm":"G1","sl":"-1"}]})");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("XSD20261212001"));
        // The sale of 3 and the return of 1 move stock at cost 5: 10 − 3 + 1 = 8, worth 40. Each
        // line becomes its own xsfx row.
        QCOMPARE(stock(t.db(), "G1"), QString("8 40.00 5.00"));
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsfx"), 2);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM skfx"), 0);
        // With sse at 0 nothing is received, so no skfx row is written and the whole 2 × 8 = 16
        // stays owed as qk 160000.
        QCOMPARE(count(t.db(), "SELECT qk FROM xsglz"), 160000);
        // The keys may come in any order; here sse follows lines. The −30 received on this
        // wholesale return is written as a receipt carrying the kind's remark.
        r = cli(t, {"doc", "finish", "wholesale", "-"},
                R"({"jsr":"李四","kh":"甲公司","lines":[{"txm":"G1","sl":"-3","jg":"10"}],"sse":"-30"})");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("PFD20261212001"));
        QCOMPARE(count(t.db(), "SELECT je FROM skfx WHERE bz='批发业务'"), -300000);
        const QString pdf = t.dir() + "/doc.pdf";
        // Only the PDF's existence and a size above 1000 bytes are checked, not its content.
        r = cli(t, {"print", "document", "XSD20261212001", "--pdf", pdf});
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    // Hold, then finish the held document by its number: same number, the file's lines replace
    // the held ones.
    void holdThenFinish()
    {
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"A", "水泥", "包", "0", "0", "0", "10"});
        addGoods(t.db(), {"B", "砂子", "吨", "0", "0", "0", "80"});
        // Hold prints the number it gave the held document. A later finish that names that dh in
        // its JSON reuses the number.
        Run r = cli(t, {"doc", "hold", "purchase", "-"},
                    R"({"jsr":"李四","ghs":"东方","lines":[{"txm":"A","sl":"1"}]})");
        QCOMPARE(r.code, 0);
        const QString dh = r.out;
        r = cli(t, {"doc", "finish", "purchase", "-"},
                QString(R"({"dh":"%1","jsr":"李四","ghs":"东方","lines":[{"txm":"B","sl":"2","jg":"75.5"}]})")
                    .arg(dh).toUtf8());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, dh);
        // A's held line was replaced, so A stays at zero. B is bought at the given 75.5: 2 × 75.5
        // = 151.
        QCOMPARE(stock(t.db(), "A"), QString("0 0.00 0.00"));
        QCOMPARE(stock(t.db(), "B"), QString("2 151.00 75.50"));
        // One line remains and exactly one header is audited, so the hold and the finish made a
        // single document.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglc"), 1);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz WHERE shbj='已审核'"), 1);
    }

    // Movements through the CLI, then the management window's delete: stock stays as posted.
    void movementAndDelete()
    {
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"G1", "钢管", "根", "10", "80", "8"});
        Run r = cli(t, {"doc", "finish", "movement", "-"},
                    R"({"jsr":"李四","lx":"报损","lines":[{"txm":"G1","sl":"-3"}]})");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("YDD20261212001"));
        // The loss of 3 goes out at the stock cost of 8: 10 − 3 = 7 and 80 − 24 = 56.
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        QCOMPARE(count(t.db(), "SELECT jg FROM rkglc"), 80000); // priced at the stock cost
        // Without lx, which carries the movement's reason, the finish is refused.
        r = cli(t, {"doc", "finish", "movement", "-"}, R"({"jsr":"李四","lines":[{"txm":"G1","sl":"1"}]})");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("异动原因不可为空！"));
        // Delete removes the header, lines and ledger rows, but the stock stays as posted at 7
        // worth 56.
        r = cli(t, {"doc", "delete", "YDD20261212001"});
        QCOMPARE(r.code, 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglz"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkglc"), 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM rkfx"), 0);
        QCOMPARE(stock(t.db(), "G1"), QString("7 56.00 8.00"));
        // Deleting the same number again finds nothing and exits with 1.
        r = cli(t, {"doc", "delete", "YDD20261212001"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lastError, QString("没有单据可删除！"));
    }

    // Each row holds the arguments, the body sent on standard input, the expected exit code and
    // the expected last error. An empty message means only the code is compared.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList finishP{"doc", "finish", "purchase", "-"};
        // refusals() seeds B twice, once per unit, so a code that names two goods rows is refused
        // like an unknown code.
        QTest::newRow("shared code") << finishP << QByteArray(R"({"jsr":"李","ghs":"东","lines":[{"txm":"B","sl":"1"}]})")
                                     << 1 << "商品不可为空！";
        QTest::newRow("unknown code") << finishP << QByteArray(R"({"jsr":"李","ghs":"东","lines":[{"txm":"Z","sl":"1"}]})")
                                      << 1 << "商品不可为空！";
        QTest::newRow("no handler") << finishP << QByteArray(R"({"ghs":"东","lines":[{"txm":"A","sl":"1"}]})") << 1
                                    << "经办人不可为空！";
        // 0.001 is expected to fail with the zero-quantity message rather than be taken as a tiny
        // quantity.
        QTest::newRow("zero quantity") << finishP << QByteArray(R"({"jsr":"李","ghs":"东","lines":[{"txm":"A","sl":"0.001"}]})")
                                       << 1 << "数量不可为零！";
        // A is priced 10, so returning 10 makes −100. With −0.5 written off, the payable is −100 −
        // (−0.5) = −99.5, and −120 paid is below it.
        QTest::newRow("refund paid -120")
            << finishP << QByteArray(R"({"jsr":"李","ghs":"东","yhe":"-0.5","sfe":"-120","lines":[{"txm":"A","sl":"-10"}]})")
            << 1 << "退款单据，实付额不可小于应付额！";
        // Retail receives money, and a negative write-off is refused for it at finish.
        QTest::newRow("retail write-off at finish")
            << QStringList{"doc", "finish", "retail", "-"}
            << QByteArray(R"({"jsr":"李","kh":"散客","yhe":"-1","lines":[{"txm":"A","sl":"1"}]})") << 1
            << "收款单据， 抹零额不可为负数！";
        QTest::newRow("no lines") << finishP << QByteArray(R"({"jsr":"李","ghs":"东"})") << 1 << "明细不可为空！";
        // An unknown kind exits with 2, unlike every other refusal here, which exits with 1.
        QTest::newRow("bad kind") << QStringList{"doc", "finish", "refund", "-"} << QByteArray("{}") << 2 << "";
        // Truncated JSON still exits with 1; its message is not compared in this table.
        QTest::newRow("not json") << finishP << QByteArray("[1,2") << 1 << "";
        QTest::newRow("unaudit unknown") << QStringList{"doc", "unaudit", "CGD20991231001"} << QByteArray() << 1
                                         << "没有单据可反审，请先查询！";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, json);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"A", "水泥", "包", "0", "0", "0", "10", "12"});
        addGoods(t.db(), {"B", "砂子", "吨", "0", "0", "0", "80"});
        addGoods(t.db(), {"B", "砂子", "袋", "0", "0", "0", "8"});
        const Run r = cli(t, args, json);
        QCOMPARE(r.code, code);
        // Rows with no message, such as the bad kind and the broken JSON, are checked by exit code
        // alone before the table check.
        if (!message.isEmpty())
            QCOMPARE(r.lastError, message);
        // Nothing of a refused document stays behind, staged lines included.
        for (const char* table : {"cgglz", "cgglc", "xsglz", "xsglc", "cgfx", "fkfx"})
            QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(table)), 0);
    }

    // The file is read as the window's boxes would hold it: names only from the pickers' lists,
    // numbers only as a number box takes them, values of the wrong JSON type refused (never
    // replaced by a default), control characters taken out before the empty checks, and every
    // refusal a Chinese sentence with nothing written.
    void inputRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // doc() wraps a header fragment around one valid line of A, so its rows test only the
        // header. withLine() wraps a valid header around one custom line, so its rows test only
        // that line.
        const QByteArray line = R"("lines":[{"txm":"A","sl":"1"}])";
        auto doc = [&](const char* header) { return "{" + QByteArray(header) + "," + line + "}"; };
        auto withLine = [](const char* l) { return R"({"jsr":"李","ghs":"东","lines":[)" + QByteArray(l) + "]}"; };
        QTest::newRow("handler not an employee") << "purchase" << doc(R"("jsr":"不存在","ghs":"东方建材")")
                                                 << "没有员工可选择！";
        QTest::newRow("supplier not listed") << "purchase" << doc(R"("jsr":"李四","ghs":"无此厂商")")
                                             << "没有厂商可选择！";
        QTest::newRow("wholesale customer not listed") << "wholesale" << doc(R"("jsr":"李四","kh":"乙公司")")
                                                       << "没有客户可选择！";
        // The empty-handler check comes before the supplier lookup, so the unknown supplier is not
        // the message reported.
        QTest::newRow("empty handler before unknown supplier") << "purchase" << doc(R"("ghs":"无此厂商")")
                                                               << "经办人不可为空！";
        QTest::newRow("price true") << "purchase" << withLine(R"({"txm":"A","sl":"1","jg":true})")
                                    << "单价“true”不是有效的数字！";
        QTest::newRow("price null") << "purchase" << withLine(R"({"txm":"A","sl":"1","jg":null})")
                                    << "单价“null”不是有效的数字！";
        QTest::newRow("quantity true") << "purchase" << withLine(R"({"txm":"A","sl":true})")
                                       << "数量“true”不是有效的数字！";
        QTest::newRow("quantity array") << "purchase" << withLine(R"({"txm":"A","sl":[]})")
                                        << "数量“[]”不是有效的数字！";
        QTest::newRow("quantity object") << "purchase" << withLine(R"({"txm":"A","sl":{}})")
                                         << "数量“{}”不是有效的数字！";
        QTest::newRow("quantity null") << "purchase" << withLine(R"({"txm":"A","sl":null})")
                                       << "数量“null”不是有效的数字！";
        // Text numbers must be bare. A leading plus or surrounding spaces are refused, and the
        // value is quoted back exactly as sent.
        QTest::newRow("quantity plus") << "purchase" << withLine(R"({"txm":"A","sl":"+5"})")
                                       << "数量“+5”不是有效的数字！";
        QTest::newRow("quantity spaces") << "purchase" << withLine(R"({"txm":"A","sl":" 5 "})")
                                         << "数量“ 5 ”不是有效的数字！";
        // A lone minus sign is read as zero and so reaches the zero-quantity check instead of the
        // invalid-number one.
        QTest::newRow("quantity lone minus is zero") << "purchase" << withLine(R"({"txm":"A","sl":"-"})")
                                                     << "数量不可为零！";
        QTest::newRow("handler true") << "purchase" << doc(R"("jsr":true,"ghs":"东")") << "经办人“true”不是文字！";
        QTest::newRow("write-off false") << "purchase" << doc(R"("jsr":"李","ghs":"东","yhe":false)")
                                         << "抹零额“false”不是有效的数字！";
        // Unknown keys are refused by name rather than ignored.
        QTest::newRow("misspelt price") << "purchase" << withLine(R"({"txm":"A","sl":"1","jq":"5"})")
                                        << "没有字段：jq";
        QTest::newRow("lines an object") << "purchase" << QByteArray(R"({"jsr":"李","ghs":"东","lines":{}})")
                                         << "明细“lines”应是一个JSON数组（[…]）！";
        QTest::newRow("line a number") << "purchase" << QByteArray(R"({"jsr":"李","ghs":"东","lines":[1]})")
                                       << "第1条明细应是一个JSON对象（{…}）！";
        // Control characters, tab and DEL included, are stripped first, which leaves these names
        // empty.
        QTest::newRow("handler only NUL") << "purchase" << doc(R"("jsr":"\u0000","ghs":"东")") << "经办人不可为空！";
        QTest::newRow("supplier only controls") << "purchase" << doc(R"("jsr":"李","ghs":"\u0001\t\u007f")")
                                                << "厂商不可为空！";
        QTest::newRow("array document") << "purchase" << QByteArray("[1,2]")
                                        << "单据文件应是一个JSON对象（{…}），不是数组！";
        // Parse errors report a byte position within the file and a reason in Chinese.
        QTest::newRow("unterminated string") << "purchase" << QByteArray("{\"jsr\":\"李}")
                                             << "单据文件不是有效的JSON：第14个字节处字符串缺少右引号！";
        QTest::newRow("missing colon") << "purchase" << QByteArray(R"({"jsr" "李"})")
                                       << "单据文件不是有效的JSON：第9个字节处字段名后缺少“:”！";
        // An empty file fails at its first byte.
        QTest::newRow("empty file") << "purchase" << QByteArray("") << "单据文件不是有效的JSON：第1个字节处值不正确！";
    }
    void inputRules()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"A", "水泥", "包", "0", "0", "0", "10", "12", "11"});
        // Unlike refusals(), the body reaches the command as a file path written by writeJson.
        const Run r = cli(t, {"doc", "finish", kind, writeJson(t, "doc.json", json)});
        // The message is compared first, so a failing row shows the text the command printed.
        QCOMPARE(r.lastError, message);
        QCOMPARE(r.code, 1);
        for (const char* table : {"cgglz", "cgglc", "xsglz", "xsglc", "cgfx", "fkfx"})
            QCOMPARE(count(t.db(), QString("SELECT count(*) FROM %1").arg(table)), 0);
    }

    // Control characters go before anything is stored; a name with one still names its row.
    void controlCharactersAreNotStored()
    {
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"A", "水泥", "包", "0", "0", "0", "10"});
        // The NUL after the handler and the BEL inside the supplier vanish, so both names match
        // their rows. The ESC and the trailing newline leave the remark as ab.
        const Run r = cli(t, {"doc", "finish", "purchase", "-"},
                          R"({"jsr":"李四\u0000","ghs":"东方\u0007建材","bz":"a\u001bb\n","lines":[{"txm":"A\u0000","sl":"2"}]})");
        QCOMPARE(r.lastError, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgglz WHERE jsr='李四' AND ghs='东方建材' AND bz='ab'"), 1);
        // The ledger row carries the cleaned code A and the same cleaned names.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM cgfx WHERE txm='A' AND jsr='李四' AND ghs='东方建材'"), 1);
    }

    void rights()
    {
        TestDb t;
        people(t.db());
        addGoods(t.db(), {"A", "水泥", "包", "0", "0", "0", "10", "12"});
        Operators::addOperator(t.db(), "收银员", "888");
        // The operator holds only the retail entry right.
        Operators::setRights(t.db(), "收银员", {Rights::RetailEntry});
        Run r = cli(t, {"doc", "finish", "purchase", "-"},
                    R"({"jsr":"李","ghs":"东","lines":[{"txm":"A","sl":"1"}]})", "收银员");
        QCOMPARE(r.code, 1);
        // The refusal names the missing right, purchase entry, and exits with 1.
        QCOMPARE(r.lastError, QString("当前操作员没有“采购开单”权限！"));
        r = cli(t, {"doc", "finish", "retail", "-"}, R"({"jsr":"李","kh":"散客","lines":[{"txm":"A","sl":"1"}]})",
                "收银员");
        QCOMPARE(r.code, 0);
        // zhidan records the operator named on the command line.
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsglz WHERE zhidan='收银员'"), 1);
        // The sales documents window opens for either sales right.
        r = cli(t, {"doc", "unaudit", "XSD20261212001"}, {}, "收银员");
        QCOMPARE(r.code, 0);
    }
};

QTEST_GUILESS_MAIN(TestDocumentCli)
#include "tst_document_cli.moc"
