/*
 * Runs Startup::run on a program folder whose database file has been damaged, with automatic
 * copies in the folder that AutoBackup::read reports, and checks the offer made through the
 * recording prompt, the exit code and which files change. Each test builds a fresh Program and
 * queues the prompt's answer before the run. The clock is fixed, so the name given to the kept
 * damaged file is known in advance. A 20 ms timer watches for the login window and cancels it,
 * which both shows that startup went on and lets run return.
 */
#include "HealthKit.h"
#include "admin/HealthCheck.h"
#include "shell/Startup.h"
#include "shell/TFdl1.h"
#include "shell/TFmain1.h"
#include "widgets/AppContext.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace health;

namespace {

// Returns the first visible top-level TFdl1, or null while none is up; the poll timers use it to
// notice that startup reached the login.
TFdl1* visibleLogin()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TFdl1*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Opens its own connection and lists xsglz.dh in order. A file that will not open yields one
// marker entry rather than an empty list, so "no documents" stays distinct from "cannot open".
QStringList documents(const QString& path)
{
    Db db;
    if (db.open(path) != Db::OpenResult::Ok)
        return {"(does not open)"};
    QStringList out;
    Query q(db, "SELECT dh FROM xsglz ORDER BY dh");
    q.exec();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// Starting the program on a damaged database file, with automatic copies beside it.
class TestHealthUi : public QObject
{
    Q_OBJECT

    struct Program
    {
        QTemporaryDir root;
        // Members initialise in declaration order, so dir can use root's path, and ctx below is
        // built after db, prompt and clock.
        QString dir = root.filePath("program");
        Db db;
        RecordingPrompt prompt;
        // This fixed time is the source of the 20261212-090005 stamp expected in the kept file's
        // name.
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0, 5))};
        AppContext ctx{db, prompt, clock};
        Program()
        {
            // The folder is created before setProgramDir, and both the database and AutoBackup's
            // folder are resolved from it.
            QDir().mkpath(dir);
            ctx.setProgramDir(dir);
        }
        QString dbPath() const { return QDir(dir).filePath("ZRQData1.mdb"); }
        // The copies go wherever AutoBackup::read says for this folder, so the test follows the
        // program's own idea of their place.
        QString copies() const { return AutoBackup::read(dir).folder; }
    };

private slots:
    void initTestCase() { Startup::installChineseEnvironment(*qApp); }

    void damagedFileAtStart_data()
    {
        QTest::addColumn<bool>("newestDamaged");
        QTest::addColumn<bool>("olderDamaged");
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted: the newest copy comes back") << false << false << true;
        QTest::newRow("declined: nothing changes") << false << false << false;
        QTest::newRow("the newest copy damaged: the older one comes back") << true << false << true;
        // With both copies damaged no offer is made, so the queued answer is never read.
        QTest::newRow("no good copy") << true << true << false;
    }
    void damagedFileAtStart()
    {
        QFETCH(bool, newestDamaged);
        QFETCH(bool, olderDamaged);
        QFETCH(bool, accept);
        Program p;
        const QString older = makeCopy(p.copies(), QDateTime(QDate(2026, 12, 10), QTime(18, 0)), {"XSD5"});
        const QString newest = makeCopy(p.copies(), QDateTime(QDate(2026, 12, 11), QTime(18, 30)), {"XSD1", "XSD2"});
        // Since the newest copy: XSD2 deleted, XSD3 and XSD4 entered.
        makeShop(p.dbPath(), {"XSD1", "XSD3", "XSD4"});
        // The shop file is damaged only after it has been written, so its bytes captured below are
        // the damaged ones.
        damage(p.dbPath());
        if (newestDamaged)
            damage(newest);
        if (olderDamaged)
            damage(older);
        const QByteArray damaged = bytes(p.dbPath());
        // Taken after all damage is done: the decline path must leave every file under root
        // exactly as here, and the copies are checked against it too.
        const auto before = snapshot(p.root.path());
        // Queued before run, because run asks its question synchronously and reads the answer
        // then.
        p.prompt.answer(accept);
        bool loginSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (TFdl1* login = visibleLogin()) {
                loginSeen = true;
                login->cancel();
            }
        });
        poll.start(20);

        // Blocks until startup either stops or the poll cancels the login.
        const int code = Startup::run(p.ctx, {10});
        poll.stop();
        const QString kept = QDir(p.dir).filePath("ZRQData1-20261212-090005损坏.mdb");
        // Both copies damaged: a single fatal message and exit code 1, with no question asked.
        if (olderDamaged) {
            QCOMPARE(code, 1);
            QCOMPARE(p.prompt.texts(), QStringList{HealthCheck::Msg::DamagedNoCopy});
            QCOMPARE(p.prompt.shown().first().look, Prompt::Look::Fatal);
        } else {
            QVERIFY2(!p.prompt.shown().isEmpty(), "no offer");
            QCOMPARE(p.prompt.shown().first().look, Prompt::Look::Ask);
            const QString offer = p.prompt.shown().first().text;
            // The offer must start with the Damaged message, name the copy it would use by its
            // time (the older one when the newest is damaged), and name the file the damaged one
            // will be kept as.
            QVERIFY2(offer.startsWith(HealthCheck::Msg::Damaged), qPrintable(offer));
            QVERIFY2(offer.contains(newestDamaged ? "2026年12月10日 18:00的自动备份" : "2026年12月11日 18:30的自动备份"),
                     qPrintable(offer));
            QVERIFY2(offer.contains(newestDamaged ? "其中有单据 3 张" : "其中有单据 2 张"), qPrintable(offer));
            QVERIFY2(offer.contains("ZRQData1-20261212-090005损坏.mdb"), qPrintable(offer));
        }
        if (!accept) {
            // When both copies are damaged, the code and message count were already checked above.
            if (!olderDamaged) {
                QCOMPARE(code, 1);
                QCOMPARE(p.prompt.shown().size(), 1);
            }
            QVERIFY(!loginSeen);
            QCOMPARE(snapshot(p.root.path()), before);
            return;
        }
        // Startup returns 0 here only because the poll cancelled the login window.
        QCOMPARE(code, 0); // the login was cancelled
        QVERIFY(loginSeen);
        QCOMPARE(p.prompt.texts().mid(1), QStringList{Backup::Msg::RestoreDone});
        // The test's connection is closed before documents reads the restored file from a fresh
        // one.
        p.db.close();
        // The restored file holds just the chosen copy's documents; XSD3 and XSD4, entered after
        // the newest copy, are gone.
        QCOMPARE(documents(p.dbPath()), (newestDamaged ? QStringList{"XSD5"} : QStringList{"XSD1", "XSD2"}));
        // The damaged file is not discarded: it is kept byte for byte under the stamped name.
        QCOMPARE(bytes(kept), damaged);
        // The copies themselves stay as they were.
        QCOMPARE(bytes(newest), before.value(QDir(p.root.path()).relativeFilePath(newest)));
        QCOMPARE(bytes(older), before.value(QDir(p.root.path()).relativeFilePath(older)));
    }

    // A sound file goes straight on to the login, its copies untouched.
    void soundFileGoesOn()
    {
        Program p;
        makeCopy(p.copies(), QDateTime(QDate(2026, 12, 11), QTime(18, 30)), {"XSD1"});
        makeShop(p.dbPath(), {"XSD1", "XSD2"});
        bool loginSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (TFdl1* login = visibleLogin()) {
                loginSeen = true;
                login->cancel();
            }
        });
        poll.start(20);
        // A sound file raises no prompt at all, and run returns 0 once the login is cancelled.
        QCOMPARE(Startup::run(p.ctx, {10}), 0);
        QVERIFY(loginSeen);
        QCOMPARE(p.prompt.texts(), QStringList());
        p.db.close();
        // The file still holds its own documents and not the copy's single one.
        QCOMPARE(documents(p.dbPath()), (QStringList{"XSD1", "XSD2"}));
    }
};

QTEST_MAIN(TestHealthUi)
#include "tst_health_ui.moc"
