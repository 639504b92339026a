/*
 * Runs the whole program startup against a temporary program directory and checks what the
 * operator would see: the Chinese environment, fatal messages for databases that cannot be used,
 * the splash, the login, the main window and quitting. Each test builds a Program fixture whose
 * AppContext ties a database handle, a prompt that records and answers messages, and a fixed clock
 * together, then calls Startup::run, which blocks until the program ends. Interaction is queued
 * with when() before run() is called; those steps poll from inside the program's event loop, act
 * on its windows and leave their findings in locals that are checked after run() returns.
 */
#include "core/Operators.h"
#include "KeyboardKit.h"
#include "core/Schema.h"
#include "shell/Startup.h"
#include "shell/TFdaohang1.h"
#include "shell/TFdl1.h"
#include "shell/TFmain1.h"
#include "shell/TFqd1.h"
#include "widgets/AppContext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {
// The single prompt text expected when the database file is missing, is not a database, or is a
// database this program did not make.
const QString Fatal = QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！");

// Steps still waiting belong to the test function that set them: cleanup() drops them, so none
// fires into a later test's program (and into variables that are gone).
QObject& pendingSteps()
{
    // Allocated once and never deleted, so it outlives every test; it only serves as the parent
    // that cleanup() searches for leftover timers.
    static auto* owner = new QObject;
    return *owner;
}

// Runs step once when ready() holds, polling from the event loop the program is running.
void when(std::function<bool()> ready, std::function<void()> step)
{
    // Parented to the shared owner rather than to anything in the test, so cleanup() can find and
    // delete it if the window it waits for never appears.
    auto* timer = new QTimer(&pendingSteps());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, step] {
        if (!ready())
            return;
        // Stopped before step() runs: a step that sends keys or opens a modal window spins the
        // event loop, and a still-running timer would fire again inside it and repeat the step.
        // deleteLater defers the deletion because this lambda is running inside the timer's own
        // timeout.
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}
} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

    struct Program
    {
        // Declared first so that the directory exists for dir and outlives the database handle
        // that is destroyed before it.
        QTemporaryDir root;
        QString dir;
        Db db;
        RecordingPrompt prompt;
        // A fixed time makes the clock panel's date and weekday text predictable for the full-run
        // test.
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
        // Declared after db, prompt and clock because it is built from them, and members are
        // constructed in declaration order.
        AppContext ctx{db, prompt, clock};
        explicit Program(const QString& sub = QStringLiteral("program"))
        {
            dir = root.filePath(sub);
            QDir().mkpath(dir);
            ctx.setProgramDir(dir);
        }
        QString dbPath() const { return QDir(dir).filePath("ZRQData1.mdb"); }
        // A 10 ms splash keeps most tests quick; the splash test passes TFqd1::MinimumMs to
        // measure the real minimum.
        int run(int splashMs = 10) { return Startup::run(ctx, {splashMs}); }
    };

private slots:
    void initTestCase()
    {
        // Installed once for the whole run, before any test builds a widget, so that translated
        // button texts and font substitutes are already in place.
        Startup::installChineseEnvironment(*qApp);
    }
    // Deleting a timer also disconnects its lambda, whose captures refer to locals of the test
    // that has just ended.
    void cleanup() { qDeleteAll(pendingSteps().findChildren<QTimer*>()); }

    void qtDialogsSpeakChinese()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        // QFontInfo reports the family that was actually resolved, so these lines check the
        // substitutes the Chinese environment installed rather than the requested names.
        QCOMPARE(QFontInfo(QFont("宋体")).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(QFontInfo(QFont("黑体")).family(), QStringLiteral("WenQuanYi Zen Hei"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("汇栈软件建材行业版"));
    }

    void unusableDatabaseIsFatal_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        // The explicit length keeps the bytes after the embedded NUL; built from the literal
        // alone, the array would end there.
        QTest::newRow("not a database") << QByteArray("Standard Jet DB\0 this is not ours", 34);
    }
    void unusableDatabaseIsFatal()
    {
        QFETCH(QByteArray, content);
        Program p;
        // The empty row writes no file, which covers the missing-database case.
        if (!content.isEmpty()) {
            QFile f(p.dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        bool loginSeen = false;
        // Registered before run() so that a login window would be seen; the step cancels it so
        // run() still returns, and loginSeen records the failure.
        when([] { return keyboard::visibleTopLevel<TFdl1>() != nullptr; }, [&] {
            loginSeen = true;
            keyboard::visibleTopLevel<TFdl1>()->cancel();
        });
        QCOMPARE(p.run(), 1);
        QVERIFY(!loginSeen);
        QCOMPARE(p.prompt.texts(), QStringList{Fatal});
        QCOMPARE(p.prompt.shown().first().look, Prompt::Look::Fatal);
        QVERIFY(!keyboard::visibleTopLevel<TFqd1>());
        QVERIFY(!keyboard::visibleTopLevel<TFmain1>());
        // A refused file must be left byte for byte as it was, and a missing one must not be
        // created by the attempt to open it.
        if (!content.isEmpty()) { // left as it was
            QFile f(p.dbPath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        } else {
            QVERIFY(!QFile::exists(p.dbPath())); // nothing created
        }
    }

    void foreignSqliteFileIsFatal()
    {
        Program p;
        {
            // A real SQLite database, but one with a single unrelated table, so it must be refused
            // like the garbage file. The inner scope ends the QSqlDatabase handle before
            // removeDatabase, which Qt expects.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            other.setDatabaseName(p.dbPath());
            QVERIFY(other.open());
            QSqlQuery(other).exec("CREATE TABLE danwei (mczc TEXT)");
            other.close();
        }
        QSqlDatabase::removeDatabase("foreign");
        QCOMPARE(p.run(), 1);
        QCOMPARE(p.prompt.texts(), QStringList{Fatal});
    }

    void databaseOfALaterVersionIsFatal()
    {
        Program p;
        QVERIFY(Operators::initDatabase(p.dbPath()).ok);
        {
            QSqlDatabase later = QSqlDatabase::addDatabase("QSQLITE", "later");
            later.setDatabaseName(p.dbPath());
            QVERIFY(later.open());
            // A correct schema whose stored version is one past Schema::version(), e.g. 8 when the
            // program knows 7; this must give the version message, not the missing-file one.
            QSqlQuery(later).exec(
                QStringLiteral("PRAGMA user_version=%1").arg(Schema::version() + 1));
            later.close();
        }
        QSqlDatabase::removeDatabase("later");
        QCOMPARE(p.run(), 1);
        QCOMPARE(p.prompt.texts(),
                 QStringList{QStringLiteral("数据库文件的版本比本软件新，请使用新版本的软件打开！")});
        QCOMPARE(p.prompt.shown().first().look, Prompt::Look::Fatal);
        QVERIFY(!keyboard::visibleTopLevel<TFmain1>());
    }

    void splashStaysAtLeastOneSecond()
    {
        Program p;
        QElapsedTimer t;
        t.start();
        bool splashShown = false;
        when([] { return keyboard::visibleTopLevel<TFqd1>() != nullptr; }, [&] {
            auto* s = keyboard::visibleTopLevel<TFqd1>();
            splashShown = s->size() == QSize(498, 356) &&
                          s->findChild<QLabel*>("Label1")->text() == QStringLiteral("正在启动程序，请稍候");
        });
        // The elapsed time includes the whole run; with no database the program ends right after
        // the splash, so it is the splash that must account for at least a second.
        QCOMPARE(p.run(TFqd1::MinimumMs), 1); // no database: ends after the splash
        QVERIFY(t.elapsed() >= 1000);
        QVERIFY(splashShown);
    }

    // The whole way: splash, login with the default password, the maximised main window with
    // the chart, the operator and the clock; then quitting. The program directory has spaces and
    // Chinese characters in its path, and another copy of the program has the database open.
    void startLoginWorkQuit()
    {
        Program p(QStringLiteral("汇栈 软件/程序 目录"));
        QVERIFY(Operators::initDatabase(p.dbPath()).ok);
        // Holding a second connection open proves that startup does not need exclusive access to
        // the file.
        Db otherCopy; // another copy of the program has the file open
        QCOMPARE(otherCopy.open(p.dbPath()), Db::OpenResult::Ok);
        QString problem;
        // A login that comes up while the splash or the main window is still visible is recorded
        // in problem rather than asserted, since QVERIFY cannot abort from inside the step.
        when([] { return keyboard::visibleTopLevel<TFdl1>() != nullptr; }, [&] {
            if (keyboard::visibleTopLevel<TFqd1>())
                problem = "splash still shown at login";
            if (keyboard::visibleTopLevel<TFmain1>())
                problem = "main window shown before login";
            auto* login = keyboard::visibleTopLevel<TFdl1>();
            auto* names = login->findChild<QComboBox*>("ComboBox1");
            if (names->findText("系统管理员") < 0)
                problem = "administrator not listed";
            names->setCurrentIndex(names->findText("系统管理员"));
            // Return in the name box moves on to the password field, as an operator would use it.
            QTest::keyClick(names, Qt::Key_Return);
            QTest::keyClicks(login->findChild<QLineEdit*>("Edit1"), "888");
            QTest::keyClick(login->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
        });
        // The main window settles after it appears: wait for the whole state (ten seconds at
        // most), then name each part that does not hold.
        using Part = std::pair<const char*, std::function<bool(TFmain1*)>>;
        // Each part is named so that a failure reports exactly which conditions of the main window
        // were not met.
        const QList<Part> parts{
            {"maximised", [](TFmain1* m) { return m->isMaximized(); }},
            {"chart shown", [](TFmain1* m) { return m->chart() && m->chart()->isVisible(); }},
            {"operator", [](TFmain1* m) { return m->operatorName() == QStringLiteral("系统管理员"); }},
            {"operator panel",
             [](TFmain1* m) {
                 return m->findChild<QLabel*>("StatusPanel0")->text() ==
                        QStringLiteral("操作员：系统管理员");
             }},
            {"clock panel",
             [](TFmain1* m) {
                 return m->findChild<QLabel*>("StatusPanel1")->text().startsWith(
                     QStringLiteral("现在时刻：2026年12月12日 星期六"));
             }},
            {"caption",
             [](TFmain1* m) {
                 return m->windowTitle().endsWith(QStringLiteral("［使用单位：汇栈建材商行］"));
             }},
        };
        auto unmetParts = [&parts](TFmain1* m) {
            QStringList out;
            for (const Part& part : parts)
                if (!part.second(m))
                    out << QString::fromLatin1(part.first);
            return out;
        };
        // Started on the first poll that finds the main window, so the ten seconds count from its
        // appearance rather than from login.
        QElapsedTimer sinceShown;
        bool mainSeen = false;
        QStringList unmet;
        when(
            [&] {
                TFmain1* m = keyboard::visibleTopLevel<TFmain1>();
                if (!m)
                    return false;
                if (!sinceShown.isValid())
                    sinceShown.start();
                // Ready either when every part holds or once ten seconds have passed, e.g. still
                // not maximised at 10 001 ms, so the step always runs and reports the unmet parts
                // instead of the test hanging.
                return unmetParts(m).isEmpty() || sinceShown.elapsed() > 10000;
            },
            [&] {
                TFmain1* main = keyboard::visibleTopLevel<TFmain1>();
                mainSeen = true;
                unmet = unmetParts(main);
                // Answers are queued before close() because closing asks both questions at once;
                // they are consumed in order, yes to quit and no to the backup.
                p.prompt.answer(true);  // exit
                p.prompt.answer(false); // no backup
                main->close();
            });
        // A normal quit returns 0, while every fatal database case returns 1.
        QCOMPARE(p.run(), 0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(mainSeen, "the main window never showed");
        QVERIFY2(unmet.isEmpty(), qPrintable("main window not as expected: " + unmet.join(", ")));
        QCOMPARE(p.prompt.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
    }

    void cancelledLoginEndsTheProgram()
    {
        Program p;
        QVERIFY(Operators::initDatabase(p.dbPath()).ok);
        // Escape in the name box cancels the login: the program ends with 0, shows no prompt, and
        // never opens a main window.
        when([] { return keyboard::visibleTopLevel<TFdl1>() != nullptr; },
             [] { QTest::keyClick(keyboard::visibleTopLevel<TFdl1>()->findChild<QComboBox*>("ComboBox1"), Qt::Key_Escape); });
        QCOMPARE(p.run(), 0);
        QVERIFY(!keyboard::visibleTopLevel<TFmain1>());
        QVERIFY(p.prompt.shown().isEmpty());
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup_ui.moc"
