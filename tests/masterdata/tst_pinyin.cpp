#include "TestDb.h"
#include "masterdata/HanZiSimpleCode.h"

#include <QProcess>
#include <QtTest>

using namespace HanZiSimpleCode;

class TestPinyin : public QObject
{
    Q_OBJECT
private slots:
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
        QTest::newRow("GBK extension hanzi") << "堃" << "K";
        QTest::newRow("last GB 2312 hanzi") << "齄" << "Z";
        QTest::newRow("first GB 2312 hanzi") << "啊" << "A";
        QTest::newRow("first GBK code 0x8140") << "丂" << "K";
    }
    void codes()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(goodsCode(name), code);
    }

    void lengthLimit()
    {
        QCOMPARE(goodsCode(QString(300, u'x')), QString(255, u'X'));
        QCOMPARE(goodsCode(QString(200, u'管')).size(), 200);
        QCOMPARE(goodsCode(QString(300, u'管')).size(), 255);
        QCOMPARE(simpleCode("中国建材", KeepAll, 2), QString("ZG"));
    }

    void options_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("code");
        QTest::newRow("full syllable") << "中国" << int(FullSyllable | KeepAll) << "ZHONGGUO";
        QTest::newRow("six letters") << "双" << int(FullSyllable) << "SHUANG";
        QTest::newRow("ü as v") << "绿" << int(FullSyllable) << "LV";
        QTest::newRow("mark missing outside GBK") << "a😀b" << int(MarkMissing) << "A?B";
        QTest::newRow("no mark without option") << "a😀b" << 0 << "AB";
        QTest::newRow("without keep all drops space and dot") << "PVC管 2.5" << 0 << "PVCG25";
        QTest::newRow("without keep all drops full-width bracket") << "（Ａ）" << 0 << "A";
        QTest::newRow("negative options") << "中国" << -1 << "";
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
        QTest::newRow("lone lead byte at end kept under keep all")
            << QByteArray("A\x81", 2) << int(KeepAll) << QByteArray("A\x81", 2);
        QTest::newRow("lone lead byte dropped otherwise") << QByteArray("A\x81", 2) << 0
                                                         << QByteArray("A");
        QTest::newRow("row A2 trail below A1 marked") << QByteArray("\xA2\x50") << int(MarkMissing)
                                                      << QByteArray("?");
        QTest::newRow("row A2 empty places give nothing")
            << QByteArray("\xA2\xAB") << int(MarkMissing) << QByteArray("");
        QTest::newRow("other row A6 character has no entry")
            << QByteArray("\xA6\xE0") << int(MarkMissing) << QByteArray("?");
        QTest::newRow("trail 0xFF has no entry") << QByteArray("\xFE\xFF") << int(MarkMissing)
                                                 << QByteArray("?");
        QTest::newRow("lead 0xFF has no entry") << QByteArray("\xFF\xA1") << int(MarkMissing)
                                                << QByteArray("?");
        QTest::newRow("first double-byte code 0x8140") << QByteArray("\x81\x40") << 0 << QByteArray("K");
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
        for (int lead = 0xB0; lead <= 0xF7; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                if (lead == 0xD7 && trail >= 0xFA)
                    continue;
                const char pair[2] = {char(lead), char(trail)};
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
        const QString cli = qEnvironmentVariable("HUIZHAN_CLI");
        QProcess p;
        p.start(cli, {"--db", "/nonexistent/none.mdb", "pinyin", "PVC管 20mm"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString("PVCG 20MM\n"));
        QProcess u;
        u.start(cli, {"pinyin"});
        QVERIFY(u.waitForFinished(10000));
        QCOMPARE(u.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
