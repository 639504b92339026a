#include "../shell/UiFixture.h"
#include "KeyboardKit.h"
#include "admin/AutoBackup.h"
#include "core/Operators.h"
#include "shell/AutoBackupRunner.h"
#include "shell/Startup.h"
#include "shell/TFdl1.h"
#include "shell/TFmain1.h"
#include "shell/TFqd1.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Every text the status line was seen with on screen.
class LineWatch : public QObject
{
public:
    explicit LineWatch(QLabel* line) : m_line(line) { line->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Paint) && (seen.isEmpty() || seen.last() != m_line->text()))
            seen << m_line->text();
        return false;
    }

private:
    QLabel* m_line;
};

QString folderOf(const QString& programDir) { return AutoBackup::read(programDir).folder; }

QStringList copyNames(const QString& programDir)
{
    QStringList out;
    for (const AutoBackup::Copy& c : AutoBackup::copies(folderOf(programDir)))
        out << QFileInfo(c.path).fileName();
    return out;
}

void writeIni(const QString& dir, const QString& text)
{
    QFile f(QDir(dir).filePath("汇栈.ini"));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    f.write(text.toUtf8());
}

// The main window after the login, its first copy of the day finished.
struct Shown
{
    UiFixture f;
    std::unique_ptr<TFmain1> w;
    std::unique_ptr<LineWatch> watch;
    explicit Shown(const QString& ini = {})
    {
        if (!ini.isEmpty())
            writeIni(f.t.dir(), ini);
        f.loginAs(QStringLiteral("小王"), {});
    }
    // Shows the window; true once the start's run has ended (or none was started).
    bool show()
    {
        w = std::make_unique<TFmain1>(f.ctx);
        watch = std::make_unique<LineWatch>(w->autoBackup()->line());
        QSignalSpy ended(w->autoBackup(), &AutoBackupRunner::finished);
        w->show();
        QTest::qWait(50);
        return !w->autoBackup()->running() || ended.wait(60000);
    }
    // OK to the exit question, `backup` to the backup question; the backup window that a yes
    // opens is closed with Esc.
    bool exit(bool backup)
    {
        QTimer esc;
        QObject::connect(&esc, &QTimer::timeout, [] {
            if (QApplication::activeModalWidget() && QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        esc.start(50);
        f.prompt.answer(true);
        f.prompt.answer(backup);
        return w->close();
    }
    ~Shown()
    {
        if (w && w->isVisible())
            exit(false);
    }
};

} // namespace

class TstAutoBackupUi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Startup::installChineseEnvironment(*qApp); }

    // After the login the day's first copy is written, its line in the status bar while it
    // runs; a second start that day writes none and shows no line.
    void copyAfterLogin()
    {
        Shown s;
        QVERIFY(copyNames(s.f.t.dir()).isEmpty());
        QVERIFY(s.show());
        QCOMPARE(copyNames(s.f.t.dir()), QStringList{"ZRQ20261212-090000.bak"});
        QCOMPARE(s.watch->seen.value(0), AutoBackup::Msg::Running);
        QCOMPARE(s.w->autoBackup()->line()->text(), AutoBackup::Msg::Done.arg("ZRQ20261212-090000.bak"));
        QVERIFY(s.w->autoBackup()->line()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!s.w->autoBackup()->line()->isVisible(), 8000);
        QVERIFY(s.f.prompt.shown().isEmpty());

        s.f.clock.set(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
        QVERIFY(s.exit(true)); // a yes opens the backup window: no automatic copy
        QVERIFY(s.show());
        QVERIFY(s.watch->seen.isEmpty());
        QCOMPARE(copyNames(s.f.t.dir()), QStringList{"ZRQ20261212-090000.bak"});
    }

    // A no to the backup question writes a copy, and the program ends only once it is whole;
    // a yes leaves it to the backup window; switched off, nothing is written.
    void copyAtExit_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QStringList>("copies");
        QTest::newRow("no: copy written")
            << "" << false << QStringList{"ZRQ20261212-180000.bak", "ZRQ20261212-090000.bak"};
        QTest::newRow("yes: the backup window instead") << "" << true << QStringList{"ZRQ20261212-090000.bak"};
        QTest::newRow("switched off") << "[autobackup]\nenabled=false\n" << false << QStringList{};
    }

    void copyAtExit()
    {
        QFETCH(QString, ini);
        QFETCH(bool, backup);
        QFETCH(QStringList, copies);
        Shown s(ini);
        QVERIFY(s.show());
        s.f.clock.set(QDateTime(QDate(2026, 12, 12), QTime(18, 0)));
        QVERIFY(s.exit(backup));
        // Closing returned: the copy is there and whole, nothing else beside it.
        QCOMPARE(copyNames(s.f.t.dir()), copies);
        const QString folder = folderOf(s.f.t.dir());
        if (!copies.isEmpty()) {
            QVERIFY(AutoBackup::verify(QDir(folder).filePath(copies.first())).ok);
            QCOMPARE(QDir(folder).entryList(QDir::Files), [&] {
                QStringList sorted = copies;
                sorted.sort();
                return sorted;
            }());
        }
        if (!backup && !copies.isEmpty())
            QVERIFY2(s.watch->seen.contains(AutoBackup::Msg::RunningAtExit), qPrintable(s.watch->seen.join('|')));
        QCOMPARE(s.f.prompt.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
    }

    // A failure, or settings that cannot be used, is a message once a day: the start shows it,
    // the exit the same day does not (its line does), the next day's start shows it again.
    void failureOncePerDay_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("copies");
        const QString missing = QDir::cleanPath(QDir::tempPath() + "/汇栈-没有这个文件夹");
        QTest::newRow("folder missing")
            << "[autobackup]\nfolder=" + missing + "\n"
            << "自动备份失败：备份文件夹不存在：" + missing + "。请检查备份文件夹，或用“备份数据库”手动备份。" << 0;
        QTest::newRow("settings in doubt")
            << "[autobackup]\ndaily=abc\n"
            << "自动备份设置有误：汇栈.ini 的 daily“abc”不是 0 到 10000 之间的整数，旧副本一个也没有删除。" << 3;
    }

    void failureOncePerDay()
    {
        QFETCH(QString, ini);
        QFETCH(QString, message);
        QFETCH(int, copies);
        Shown s(ini);
        QVERIFY(s.show());
        QCOMPARE(s.f.prompt.texts(), QStringList{message});
        QCOMPARE(s.f.prompt.shown().first().look, Prompt::Look::Warn);
        QVERIFY(s.w->autoBackup()->line()->isVisible());

        s.f.prompt.clear();
        s.f.clock.set(QDateTime(QDate(2026, 12, 12), QTime(18, 0)));
        QVERIFY(s.exit(false));
        QCOMPARE(s.f.prompt.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));

        s.f.prompt.clear();
        s.f.clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        QVERIFY(s.show());
        QCOMPARE(s.f.prompt.texts(), QStringList{message});
        if (copies > 0)
            QCOMPARE(copyNames(s.f.t.dir()).size(), copies);
        else
            QVERIFY(!QFileInfo::exists(folderOf(s.f.t.dir())));
    }

    // Started for real: the login window comes before any copy is begun, the copy follows the
    // login, and a no at exit adds the exit copy before the program ends.
    void startLoginExit()
    {
        QTemporaryDir root;
        const QString dir = root.filePath("program");
        QDir().mkpath(dir);
        Db db;
        RecordingPrompt prompt;
        FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
        AppContext ctx{db, prompt, clock};
        ctx.setProgramDir(dir);
        QVERIFY(Operators::initDatabase(QDir(dir).filePath(Startup::DatabaseFileName)).ok);

        QString problem;
        bool loggedIn = false;
        bool exited = false;
        QTimer step;
        step.setInterval(20);
        QObject::connect(&step, &QTimer::timeout, [&] {
            // The login takes keys once it has the focus.
            if (!loggedIn && keyboard::visibleTopLevel<TFdl1>() && QApplication::focusWidget()) {
                loggedIn = true;
                if (!copyNames(dir).isEmpty())
                    problem = "a copy was begun before the login";
                if (auto* main = qobject_cast<TFmain1*>(
                        [] {
                            for (QWidget* w : QApplication::topLevelWidgets())
                                if (qobject_cast<TFmain1*>(w))
                                    return w;
                            return static_cast<QWidget*>(nullptr);
                        }());
                    main && main->autoBackup()->running())
                    problem = "the backup runs while the login window shows";
                QWidget* names = QApplication::focusWidget();
                if (auto* box = qobject_cast<QComboBox*>(names))
                    box->setCurrentIndex(box->findText("系统管理员"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                for (const char* key : {"8", "8", "8"})
                    QTest::keyClicks(QApplication::focusWidget(), key);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                return;
            }
            TFmain1* main = keyboard::visibleTopLevel<TFmain1>();
            if (!loggedIn || exited || !main || main->autoBackup()->running() || copyNames(dir).isEmpty())
                return;
            exited = true;
            clock.set(QDateTime(QDate(2026, 12, 12), QTime(18, 30)));
            prompt.answer(true);
            prompt.answer(false);
            main->close();
        });
        step.start();
        QCOMPARE(Startup::run(ctx, {10}), 0);
        step.stop();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(exited);
        QCOMPARE(copyNames(dir), (QStringList{"ZRQ20261212-183000.bak", "ZRQ20261212-090000.bak"}));
        QCOMPARE(prompt.texts(), (QStringList{"确定要退出本系统吗？", "退出时需要备份数据吗？"}));
    }
};

QTEST_MAIN(TstAutoBackupUi)
#include "tst_autobackup_ui.moc"
