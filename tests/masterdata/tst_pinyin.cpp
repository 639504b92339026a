/*
 * Checks the conversion of goods names into short letter codes, both from QString through
 * goodsCode and simpleCode and from raw GBK bytes through fromGbk. Fixed rows cover mixed text,
 * symbols, trade words and option flags. One data-driven check compares every GBK character's
 * table reading against the base reading list and the common_readings.tsv decisions, so a stale or
 * hand-edited table fails. Another walks the whole GB 2312 hanzi block to prove each has a
 * reading. The last test runs the command-line program named by HUIZHAN_CLI and checks its output
 * and exit codes.
 */
#include "TestDb.h"
#include "masterdata/HanZiSimpleCode.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace HanZiSimpleCode;

namespace {

// The base reading list the table is generated from (scripts/deps.sh installs it).
const char* const kBaseList = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go";

// Strips tone marks from a base-list reading so it can be compared with the table's toneless
// lower-case syllable. For example, "zhōng" gives "zhong" and "lǜ" gives "lv".
QString toneless(const QString& reading)
{
    // Decomposition must come first: it splits the precomposed ü, ǜ and the others into u followed
    // by U+0308 (and any tone mark), so the pair can be matched here.
    QString s = reading.normalized(QString::NormalizationForm_D);
    // Done before the mark filter below; otherwise the filter would drop the diaeresis and leave a
    // plain u, and "lǜ" would compare as "lu" instead of the table's "lv".
    s.replace(QStringLiteral("u\u0308"), QStringLiteral("v"));
    QString out;
    for (const QChar c : s)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    return out;
}

// The syllable the table gives a character, lower case; empty when it has none.
QString tableReading(char32_t cp)
{
    // Only a two-byte GBK code is looked up; any other size, such as a single ASCII byte or an
    // empty result, yields an empty string. The limit of 9 leaves room for the longest syllable,
    // six letters as in SHUANG.
    const QByteArray gbk = toGbk(cp);
    // FullSyllable asks fromGbk for the whole syllable rather than its initial; the result is
    // Latin-1 upper case, so it is lowered to match toneless().
    return gbk.size() == 2 ? QString::fromLatin1(fromGbk(gbk, FullSyllable, 9)).toLower() : QString();
}

} // namespace

class TestPinyin : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a name with the code goodsCode must give. ASCII letters are raised, but a
    // full-width small letter only loses its width and stays small. Numbered symbols become their
    // digits, Greek letters become two letters, and characters outside GBK are dropped without a
    // mark.
    void codes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("hanzi") << "中国建材" << "ZGJC";
        QTest::newRow("mixed keeps space and digits") << "PVC管 20mm" << "PVCG 20MM";
        QTest::newRow("full-width capitals") << "ＰＶＣ" << "PVC";
        QTest::newRow("full-width small stays small") << "ａ" << "a";
        QTest::newRow("ascii small raised") << "a" << "A";
        QTest::newRow("circled one") << "①" << "1";
        QTest::newRow("parenthesised ten") << "⑽" << "10";
        QTest::newRow("dotted twenty") << "⒛" << "20";
        QTest::newRow("capital roman twelve") << "Ⅻ" << "12";
        QTest::newRow("galvanised pipe") << "镀锌管" << "DXG";
        QTest::newRow("tiles") << "瓷砖" << "CZ";
        QTest::newRow("cement grade") << "水泥P.O42.5" << "SNP.O42.5";
        QTest::newRow("greek capital") << "Φ20钢筋" << "PH20GJ";
        QTest::newRow("greek small") << "θ" << "TH";
        QTest::newRow("punctuation kept") << "角阀(4分)" << "JF(4F)";
        QTest::newRow("full-width punctuation of row A3 kept") << "（Ａ）" << "(A)";
        QTest::newRow("outside GBK leaves no trace") << "钢😀材" << "GC";
        QTest::newRow("empty") << "" << "";
        // These four rows probe the edges of the range: a character from the GBK extension, the
        // first and last hanzi of GB 2312, and the first double-byte GBK code.
        QTest::newRow("GBK extension hanzi") << "堃" << "K";
        QTest::newRow("last GB 2312 hanzi") << "齄" << "Z";
        QTest::newRow("first GB 2312 hanzi") << "啊" << "A";
        QTest::newRow("first GBK code 0x8140") << "丂" << "K";
    }
    void codes()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        // goodsCode is compared as a whole, so a missing separator or a wrong case fails the row.
        QCOMPARE(goodsCode(name), code);
    }

    // Names as an operator says them: the common reading of each character gives the initial
    // typed, polyphonic characters of the trade included.
    void tradeWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // Each row holds a UTF-8 name and its ASCII code. The name bytes also serve as the row's
        // test name, so every row must be distinct.
        const char* const rows[][2] = {
            // reported by operators
            {"长城瓷砖", "CCCZ"}, {"弹簧合页", "THHY"}, {"调和漆", "THQ"}, {"粘合剂", "NHJ"},
            {"长度", "CD"}, {"弹性", "TX"}, {"茄子", "QZ"}, {"泊车", "BC"}, {"伺服", "SF"},
            // polyphonic characters that keep their reading
            {"栅栏", "ZL"}, {"重型货架", "ZXHJ"}, {"钢卷尺", "GJC"}, {"单把龙头", "DBLT"},
            {"落水管", "LSG"}, {"钥匙", "YS"}, {"十字镐", "SZG"}, {"游标卡尺", "YBKC"},
            {"刹车片", "SCP"}, {"门樘", "MT"},
            // tiles and stone
            {"抛光砖", "PGZ"}, {"仿古砖", "FGZ"}, {"釉面砖", "YMZ"}, {"马赛克", "MSK"},
            {"大理石", "DLS"}, {"花岗岩", "HGY"}, {"踢脚线", "TJX"}, {"瓷砖胶", "CZJ"},
            {"美缝剂", "MFJ"}, {"填缝剂", "TFJ"}, {"岩板", "YB"}, {"腰线", "YX"},
            // pipes and fittings
            {"PPR给水管", "PPRJSG"}, {"给排水管件", "JPSGJ"}, {"PVC排水管", "PVCPSG"},
            {"无缝钢管", "WFGG"}, {"铝塑管", "LSG"}, {"波纹管", "BWG"}, {"内丝弯头", "NSWT"},
            {"外丝直接", "WSZJ"}, {"异径三通", "YJST"}, {"活接", "HJ"}, {"管卡", "GK"},
            {"法兰盘", "FLP"}, {"球阀", "QF"}, {"闸阀", "ZF"}, {"止回阀", "ZHF"},
            {"截止阀", "JZF"}, {"生料带", "SLD"}, {"热熔器", "RRQ"}, {"存水弯", "CSW"},
            {"地漏", "DL"}, {"窨井盖", "YJG"}, {"检查口", "JCK"}, {"伸缩节", "SSJ"},
            {"雨水斗", "YSD"}, {"不锈钢水咀", "BXGSZ"},
            // paint, glue and sealants
            {"乳胶漆", "RJQ"}, {"防锈漆", "FXQ"}, {"环氧地坪漆", "HYDPQ"}, {"稀释剂", "XSJ"},
            {"腻子粉", "NZF"}, {"石膏粉", "SGF"}, {"真石漆", "ZSQ"}, {"防水涂料", "FSTL"},
            {"固化剂", "GHJ"}, {"界面剂", "JMJ"}, {"玻璃胶", "BLJ"}, {"发泡胶", "FPJ"},
            {"结构胶", "JGJ"}, {"云石胶", "YSJ"}, {"白乳胶", "BRJ"}, {"滚筒刷", "GTS"},
            {"砂纸", "SZ"}, {"粘钩", "NG"},
            // hardware and steel
            {"合页", "HY"}, {"拉手", "LS"}, {"锁芯", "SX"}, {"铰链", "JL"}, {"抽屉滑轨", "CTHG"},
            {"膨胀螺栓", "PZLS"}, {"自攻螺丝", "ZGLS"}, {"铆钉", "MD"}, {"射钉", "SD"},
            {"螺母", "LM"}, {"门吸", "MX"}, {"插销", "CX"}, {"冷轧钢板", "LZGB"},
            {"热轧带肋钢筋", "RZDLGJ"}, {"角钢", "JG"}, {"槽钢", "CG"}, {"扎丝", "ZS"},
            {"铁丝网", "TSW"}, {"钢丝绳", "GSS"}, {"乙炔瓶", "YQP"},
            // sanitary ware
            {"坐便器", "ZBQ"}, {"蹲便器", "DBQ"}, {"水龙头", "SLT"}, {"花洒", "HS"},
            {"淋浴房", "LYF"}, {"浴缸", "YG"}, {"台盆", "TP"}, {"浴室柜", "YSG"},
            {"小便斗", "XBD"}, {"拖把池", "TBC"}, {"编织软管", "BZRG"}, {"三角阀", "SJF"},
            {"马桶盖", "MTG"}, {"下水器", "XSQ"},
            // tools
            {"电钻", "DZ"}, {"冲击钻", "CJZ"}, {"电锤", "DC"}, {"角磨机", "JMJ"},
            {"切割机", "QGJ"}, {"电刨", "DB"}, {"手锯", "SJ"}, {"铁锹", "TQ"}, {"钉耙", "DP"},
            {"水平仪", "SPY"}, {"活动扳手", "HDBS"}, {"管钳", "GQ"}, {"老虎钳", "LHQ"},
            {"螺丝刀", "LSD"}, {"美工刀", "MGD"}, {"打胶枪", "DJQ"}, {"抹泥刀", "MND"},
            {"人字梯", "RZT"}, {"安全帽", "AQM"}, {"墨斗", "MD"}, {"伺服电机", "SFDJ"},
            // boards, walls and roofs
            {"水泥", "SN"}, {"砂浆", "SJ"}, {"石膏板", "SGB"}, {"轻钢龙骨", "QGLG"},
            {"细木工板", "XMGB"}, {"刨花板", "BHB"}, {"密度板", "MDB"}, {"卷帘门", "JLM"},
            {"彩钢瓦", "CGW"}, {"岩棉板", "YMB"}, {"挤塑板", "JSB"}, {"防水卷材", "FSJC"},
            {"沥青", "LQ"}, {"钢化玻璃", "GHBL"}, {"中空玻璃", "ZKBL"},
            {"铝合金型材", "LHJXC"}, {"塑钢门窗", "SGMC"}, {"护栏", "HL"}, {"混凝土", "HNT"},
            {"加气砌块", "JQQK"},
            // traditional forms read as their simplified form
            {"長度", "CD"}, {"彈簧", "TH"}, {"調和漆", "THQ"}, {"柵欄", "ZL"}, {"鉚釘", "MD"},
            {"冷軋", "LZ"},
        };
        // The code column is pure ASCII, so fromLatin1 is enough; the name needs fromUtf8 because
        // it holds hanzi.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1]);
    }
    void tradeWords()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(goodsCode(name), code);
    }

    // Where the table reads a character otherwise than the base list's first reading, the
    // decisions file says so with that reading; and every decision is what the table gives.
    // Catches a table not regenerated after the decisions changed, and a hand edit of either.
    void decisionsExplainEveryChange()
    {
        // The path joins the PINYIN_TOOLS_DIR literal with the file name by string-literal
        // concatenation, so that macro must expand to a string literal.
        QFile decisionsFile(QStringLiteral(PINYIN_TOOLS_DIR "/common_readings.tsv"));
        QVERIFY2(decisionsFile.open(QIODevice::ReadOnly), qPrintable(decisionsFile.fileName()));
        QHash<char32_t, QString> decided;
        // Each non-comment line is tab-separated into exactly three fields. The first field must
        // be a single code point, the second is the reading the table must give, and the third is
        // not read.
        for (const QByteArray& raw : decisionsFile.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList fields = line.split(u'\t');
            QCOMPARE(fields.size(), 3);
            const QList<uint> ucs = fields[0].toUcs4();
            QCOMPARE(ucs.size(), 1);
            // A character decided twice fails here, with the offending line shown.
            QVERIFY2(!decided.contains(ucs[0]), qPrintable(line));
            decided.insert(ucs[0], fields[1]);
        }
        // Guards against a file that opened but yielded nothing usable, which would let every
        // later comparison pass vacuously.
        QVERIFY(decided.contains(U'长'));

        QFile baseFile(QString::fromLatin1(kBaseList));
        QVERIFY2(baseFile.open(QIODevice::ReadOnly),
                 "base reading list missing: run scripts/deps.sh");
        // Matches a line such as `0x4E2D: "zhōng,zhòng"`, capturing the hex code point and only
        // the first reading, since the class stops at a comma or quote.
        const QRegularExpression entry(QStringLiteral("^\\s*0x([0-9A-Fa-f]+):\\s*\"([^\",]+)"));
        QStringList unexplained;
        int compared = 0;
        for (const QByteArray& raw : baseFile.readAll().split('\n')) {
            const QRegularExpressionMatch m = entry.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            // A code point the table cannot encode as two GBK bytes is skipped below, so the
            // comparison only covers characters the table can hold.
            const char32_t cp = m.captured(1).toUInt(nullptr, 16);
            const QString table = tableReading(cp);
            if (table.isEmpty())
                continue; // outside GBK
            ++compared;
            const QString base = toneless(m.captured(2).trimmed());
            // A difference is allowed only when the decisions file names exactly the table's
            // reading. A decision naming some other reading still counts as unexplained.
            if (table != base && decided.value(cp) != table)
                unexplained << QString::fromUcs4(&cp, 1) + u' ' + base + u'>' + table;
        }
        // A floor on matched entries, so a changed base-list format that the regex no longer
        // matches fails instead of passing with nothing compared.
        QVERIFY(compared > 20000);
        // Only the first 20 differences go into the failure message to keep it readable.
        QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.mid(0, 20).join(u", ")));

        // The reverse check: each decision must be what the table now gives, which catches a
        // decision added without regenerating the table.
        for (auto it = decided.cbegin(); it != decided.cend(); ++it)
            QVERIFY2(tableReading(it.key()) == it.value(),
                     qPrintable(QString::fromUcs4(&it.key(), 1) + u' ' + it.value()));
    }

    void lengthLimit()
    {
        // Output is capped at 255 characters: 300 ASCII letters give 255 raised letters.
        QCOMPARE(goodsCode(QString(300, u'x')), QString(255, u'X'));
        // Each hanzi contributes one initial letter, so 200 hanzi stay at 200 below the cap, while
        // 300 are cut to 255.
        QCOMPARE(goodsCode(QString(200, u'管')).size(), 200);
        QCOMPARE(goodsCode(QString(300, u'管')).size(), 255);
        // The third argument is the same cap, here cutting "ZGJC" to its first two letters.
        QCOMPARE(simpleCode("中国建材", KeepAll, 2), QString("ZG"));
    }

    void options_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("code");
        // Rows combine option flags. FullSyllable gives whole syllables with ü written as v,
        // MarkMissing puts '?' for an unencodable character, and without KeepAll spaces, dots and
        // brackets are dropped.
        QTest::newRow("full syllable") << "中国" << int(FullSyllable | KeepAll) << "ZHONGGUO";
        QTest::newRow("six letters") << "双" << int(FullSyllable) << "SHUANG";
        QTest::newRow("ü as v") << "绿" << int(FullSyllable) << "LV";
        QTest::newRow("mark missing outside GBK") << "a😀b" << int(MarkMissing) << "A?B";
        QTest::newRow("no mark without option") << "a😀b" << 0 << "AB";
        QTest::newRow("without keep all drops space and dot") << "PVC管 2.5" << 0 << "PVCG25";
        QTest::newRow("without keep all drops full-width bracket") << "（Ａ）" << 0 << "A";
        // A negative options value gives an empty code.
        QTest::newRow("negative options") << "中国" << -1 << "";
        // Under MarkMissing, ⅰ still becomes 1 while the euro sign becomes '?'.
        QTest::newRow("mark missing row A2 gap") << "ⅰ€" << int(MarkMissing) << "1?";
    }
    void options()
    {
        QFETCH(QString, text);
        QFETCH(int, options);
        QFETCH(QString, code);
        QCOMPARE(simpleCode(text, options, 255), code);
    }

    // The byte walk on raw GBK, for sequences no QString conversion produces.
    void bytes_data()
    {
        QTest::addColumn<QByteArray>("gbk");
        QTest::addColumn<int>("options");
        QTest::addColumn<QByteArray>("code");
        // Raw byte rows reach fromGbk paths that a QString conversion never produces: a lead byte
        // with no trail at the end of input, trail or lead 0xFF, and unassigned places.
        QTest::newRow("lone lead byte at end kept under keep all")
            << QByteArray("A\x81", 2) << int(KeepAll) << QByteArray("A\x81", 2);
        QTest::newRow("lone lead byte dropped otherwise") << QByteArray("A\x81", 2) << 0
                                                         << QByteArray("A");
        QTest::newRow("row A2 trail below A1 marked") << QByteArray("\xA2\x50") << int(MarkMissing)
                                                      << QByteArray("?");
        // This place gives nothing even under MarkMissing, unlike the rows around it that give
        // '?'.
        QTest::newRow("row A2 empty places give nothing")
            << QByteArray("\xA2\xAB") << int(MarkMissing) << QByteArray("");
        QTest::newRow("other row A6 character has no entry")
            << QByteArray("\xA6\xE0") << int(MarkMissing) << QByteArray("?");
        QTest::newRow("trail 0xFF has no entry") << QByteArray("\xFE\xFF") << int(MarkMissing)
                                                 << QByteArray("?");
        QTest::newRow("lead 0xFF has no entry") << QByteArray("\xFF\xA1") << int(MarkMissing)
                                                << QByteArray("?");
        QTest::newRow("first double-byte code 0x8140") << QByteArray("\x81\x40") << 0 << QByteArray("K");
        // The four bytes are the GBK codes of 中 and 国; KeepAll does not stop hanzi from giving
        // their initials.
        QTest::newRow("zhong guo") << QByteArray("\xD6\xD0\xB9\xFA") << int(KeepAll)
                                   << QByteArray("ZG");
    }
    void bytes()
    {
        QFETCH(QByteArray, gbk);
        QFETCH(int, options);
        QFETCH(QByteArray, code);
        QCOMPARE(fromGbk(gbk, options, 255), code);
    }

    // Every hanzi of GB 2312 has a reading.
    void everyGb2312HanziHasAReading()
    {
        int checked = 0;
        // Walks the GB 2312 hanzi block, with leads B0 to F7 (72 rows) and trails A1 to FE (94
        // places): 72 × 94 = 6768 places.
        for (int lead = 0xB0; lead <= 0xF7; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                // Row D7 ends at F9, so its five places D7FA to D7FE are skipped, which leaves
                // 6768 − 5 = 6763.
                if (lead == 0xD7 && trail >= 0xFA)
                    continue;
                const char pair[2] = {char(lead), char(trail)};
                // Without FullSyllable each hanzi must give exactly one letter from A to Z; under
                // MarkMissing, a hanzi without a reading would show up as '?' instead.
                const QByteArray code = fromGbk(QByteArray(pair, 2), MarkMissing, 9);
                QVERIFY2(code.size() == 1 && code.at(0) >= 'A' && code.at(0) <= 'Z',
                         qPrintable(QString::number(lead * 256 + trail, 16)));
                ++checked;
            }
        QCOMPARE(checked, 6763);
    }

    void cli()
    {
        REQUIRE_CLI();
        // The program's path comes from HUIZHAN_CLI. The pinyin command must succeed even with a
        // database path that does not exist, printing the code followed by a newline.
        const QString cli = qEnvironmentVariable("HUIZHAN_CLI");
        QProcess p;
        p.start(cli, {"--db", "/nonexistent/none.mdb", "pinyin", "PVC管 20mm"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString("PVCG 20MM\n"));
        QProcess u;
        // pinyin without its text argument must exit with code 2.
        u.start(cli, {"pinyin"});
        QVERIFY(u.waitForFinished(10000));
        QCOMPARE(u.exitCode(), 2);
    }
};

// The guiless main is enough here, as no widget is created.
QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
