#include "DocTestKit.h"

#include "documents/DocStatus.h"
#include "documents/DocumentKind.h"

#include <QHostInfo>
#include <QProcess>
#include <QSet>

using namespace kit;

namespace {

constexpr int GoodsCount = 10;
constexpr int Workers = 4;
constexpr int DocumentsEach = 50;

QString code(int i) { return QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')); }

// Ten goods at a unit cost of 5.00 with 1000 in stock: purchases at 5.00 keep the average there,
// so every posting leaves kcje = kcsl × 5.00 exactly, and a lost update shows in kcsl.
void shop(Db& db)
{
    for (int i = 0; i < GoodsCount; ++i)
        addGoods(db, {code(i), QStringLiteral("商品%1").arg(i), "件", "1000", "5000", "5", "5", "8", "7"});
    Query(db, "INSERT INTO yg (xm, xb) VALUES ('李四', '男')").exec();
    Query(db, "INSERT INTO ghs (mc) VALUES ('东方建材')").exec();
    Query(db, "INSERT INTO kh (mc) VALUES ('甲公司')").exec();
}

// One worker: DocumentsEach CLI runs one after another, purchases and retail sales in turn,
// each over three goods; prints "ok NUMBER" or "failed" per run.
QString workerScript(int w)
{
    QStringList docs;
    for (int k = 0; k < DocumentsEach; ++k) {
        const bool buy = k % 2 == 0;
        QStringList lines;
        for (int j = 0; j < 3; ++j) {
            const int g = (w * 7 + k * 3 + j * 4) % GoodsCount;
            lines << QStringLiteral(R"({"txm":"%1","sl":"%2"%3})")
                         .arg(code(g))
                         .arg(1 + (w + k + j) % 4)
                         .arg(buy ? QStringLiteral(R"(,"jg":"5")") : QString());
        }
        const QString json = buy ? QStringLiteral(R"({"jsr":"李四","ghs":"东方建材","lines":[%1]})").arg(lines.join(','))
                                 : QStringLiteral(R"({"jsr":"李四","kh":"甲公司","lines":[%1]})").arg(lines.join(','));
        docs << QStringLiteral("run %1 '%2'").arg(buy ? "purchase" : "retail", json);
    }
    return QStringLiteral(R"(run() { if out=$(printf '%s' "$2" | "$CLI" --db "$DB" --user 系统管理员 --password 888 doc finish "$1" - 2>>"$ERRS"); then echo "ok $out"; else echo failed; fi; }
)") + docs.join(u'\n') + u'\n';
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { REQUIRE_CLI(); }

    // Four copies of the program finishing documents over the same goods at once: every
    // document posted under its own number, stock equal to its lines, nothing claimed that
    // is not there.
    void fourTillsOverTheSameGoods()
    {
        TestDb t;
        shop(t.db());
        QList<QProcess*> workers;
        for (int w = 0; w < Workers; ++w) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("CLI", qEnvironmentVariable("HUIZHAN_CLI"));
            env.insert("DB", t.path());
            env.insert("ERRS", t.dir() + QStringLiteral("/errors%1.txt").arg(w));
            p->setProcessEnvironment(env);
            p->start("bash", {"-c", workerScript(w)});
            workers << p;
        }
        QStringList claimed;
        int failed = 0;
        for (QProcess* p : workers) {
            QVERIFY(p->waitForFinished(200000));
            for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
                if (line.startsWith(u"ok "))
                    claimed << line.mid(3).trimmed();
                else
                    ++failed;
            }
        }
        QString errors;
        for (int w = 0; w < Workers; ++w) {
            QFile f(t.dir() + QStringLiteral("/errors%1.txt").arg(w));
            if (f.open(QIODevice::ReadOnly))
                errors += QString::fromUtf8(f.readAll());
        }
        // Every sale goes through; a number taken meanwhile only moves it on ("…已被使用…").
        QVERIFY2(failed == 0, qPrintable(errors));
        QCOMPARE(claimed.size(), Workers * DocumentsEach);
        QCOMPARE(QSet<QString>(claimed.begin(), claimed.end()).size(), claimed.size());

        Db& db = t.db();
        for (const QString& dh : claimed) {
            const DocumentKind* kind = DocumentKind::byNumber(dh);
            QVERIFY2(kind, qPrintable(dh));
            const auto h = readHeader(db, *kind, dh);
            QVERIFY2(h && h->shbj == DocStatus::Finished, qPrintable(dh));
            QCOMPARE(allLines(db, *kind, dh).size(), 3);
        }
        QCOMPARE(count(db, "SELECT count(*) FROM cgglz") + count(db, "SELECT count(*) FROM xsglz"),
                 qint64(Workers * DocumentsEach));
        // No staging left behind, nothing posted twice.
        QCOMPARE(count(db, "SELECT count(*) FROM cgglc WHERE bj<>'yz'") + count(db, "SELECT count(*) FROM xsglc WHERE bj<>'yz'"), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM cgglc"), count(db, "SELECT count(*) FROM cgfx"));
        QCOMPARE(count(db, "SELECT count(*) FROM xsglc"), count(db, "SELECT count(*) FROM xsfx"));

        for (int i = 0; i < GoodsCount; ++i) {
            const QVariantList key{code(i)};
            const Decimal4 in = Decimal4::fromRaw(count(db, "SELECT COALESCE(sum(sl), 0) FROM cgglc WHERE txm=?", key));
            const Decimal4 out = Decimal4::fromRaw(count(db, "SELECT COALESCE(sum(sl), 0) FROM xsglc WHERE txm=?", key));
            Query q(db, "SELECT kcsl, kcjg, kcje FROM sp WHERE txm=?");
            q.add(code(i)).exec();
            QVERIFY(q.next());
            const Decimal4 kcsl = q.number("kcsl");
            QCOMPARE(kcsl.toPlain(), (Decimal4::fromInt(1000) + in - out).toPlain());
            QCOMPARE(exact2(q.number("kcjg")), QStringLiteral("5.00"));
            QCOMPARE(exact2(q.number("kcje")), exact2((kcsl * Decimal4::fromInt(5)).round2()));
        }
    }

    // Two copies shown the same new number each stage lines and save: neither document holds
    // the other's lines; the second is saved under the next number and says so.
    void twoCopiesShownTheSameNumber()
    {
        TestDb t;
        shop(t.db());
        Db other;
        QCOMPARE(other.open(t.path()), Db::OpenResult::Ok);
        QVERIFY(other.owner() != t.db().owner());
        const FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        const DocumentKind& kind = DocumentKind::retail();
        const Outcome a = startDocument(t.db(), kind, clock);
        const Outcome b = startDocument(other, kind, clock);
        QVERIFY(a.ok && b.ok);
        QCOMPARE(a.detail, b.detail);
        for (const auto& [db, txm] : {std::pair<Db*, const char*>{&t.db(), "G01"}, {&other, "G02"}, {&t.db(), "G03"}}) {
            const auto g = lookupCode(*db, kind, txm);
            QVERIFY(g);
            QVERIFY(addLine(*db, kind, a.detail, {g->txm, g->ppgg, g->dw, d("1"), g->price, g->kcjg}).ok);
        }
        // Each window shows its own lines only.
        QCOMPARE(documentLines(t.db(), kind, a.detail, false).size(), 2);
        QCOMPARE(documentLines(other, kind, b.detail, false).size(), 1);

        DocumentDraft draft;
        draft.jsr = QStringLiteral("李四");
        draft.party = QStringLiteral("甲公司");
        draft.dh = b.detail;
        const Outcome savedB = saveDocument(other, kind, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(savedB.ok, qPrintable(savedB.message));
        QCOMPARE(savedB.detail, b.detail);
        draft.dh = a.detail;
        const Outcome savedA = saveDocument(t.db(), kind, draft, SaveAction::Finish, clerk(), clock);
        QVERIFY2(savedA.ok, qPrintable(savedA.message));
        QVERIFY(savedA.detail != a.detail);
        QVERIFY(!savedA.message.isEmpty());
        auto codes = [&](const QString& dh) {
            QStringList out;
            for (const DocumentLine& l : allLines(t.db(), kind, dh))
                out << l.txm;
            return out.join(u',');
        };
        QCOMPARE(codes(savedB.detail), QStringLiteral("G02"));
        QCOMPARE(codes(savedA.detail), QStringLiteral("G01,G03"));
    }

    // Lines a stopped copy left staged are cleaned when a new document starts: the number is
    // used again and shows none of them. A running copy's lines stay.
    void stagingOfAStoppedCopyIsCleaned()
    {
        TestDb t;
        shop(t.db());
        const FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        const DocumentKind& kind = DocumentKind::retail();
        const QString dh = Numbering::make(kind, clock.today(), 1);
        const QString dead = t.db().dialect() == Db::Dialect::PostgreSQL
                                 ? QStringLiteral("pg:999999:2000-01-01 00:00:00+00")
                                 : QStringLiteral("%1:999999:gone").arg(QHostInfo::localHostName());
        QVERIFY(!t.db().ownerAlive(dead));
        Query(t.db(), "INSERT INTO xsglc (dh, txm, ppgg, dw, sl, bj, owner) VALUES (?, 'G01', '商品1', '件', 10000, 'dz', ?)")
            .add(dh).add(dead).exec();
        Db other;
        QCOMPARE(other.open(t.path()), Db::OpenResult::Ok);
        QVERIFY(t.db().ownerAlive(other.owner()));
        Query(t.db(), "INSERT INTO xsglc (dh, txm, ppgg, dw, sl, bj, owner) VALUES (?, 'G02', '商品2', '件', 10000, 'dz', ?)")
            .add(Numbering::make(kind, clock.today(), 2)).add(other.owner()).exec();

        const Outcome n = startDocument(t.db(), kind, clock);
        QVERIFY(n.ok);
        QCOMPARE(n.detail, dh);
        QVERIFY(documentLines(t.db(), kind, dh, false).isEmpty());
        QCOMPARE(count(t.db(), "SELECT count(*) FROM xsglc"), 1); // the running copy's line
    }
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
