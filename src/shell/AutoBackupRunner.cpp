#include "shell/AutoBackupRunner.h"

#include "core/DbSettings.h"
#include "shell/Startup.h"
#include "widgets/AppContext.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

AutoBackupRunner::AutoBackupRunner(AppContext& ctx, QStatusBar* bar, QWidget* window)
    : QObject(window), m_ctx(ctx), m_window(window)
{
    qRegisterMetaType<AutoBackup::Result>();
    m_line = new QLabel(bar);
    m_line->setObjectName(QStringLiteral("AutoBackupLine"));
    m_line->hide();
    bar->addWidget(m_line, 1);
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    m_hide->setInterval(5000);
    connect(m_hide, &QTimer::timeout, m_line, &QLabel::hide);
}

AutoBackupRunner::~AutoBackupRunner()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QLabel* AutoBackupRunner::line() const { return m_line; }

// The running program's database for a connection of the run's own: the file it has open, or the
// server the settings name (the open connection does not keep the password).
QString AutoBackupRunner::location() const
{
    if (m_ctx.db().dialect() == Db::Dialect::SQLite)
        return m_ctx.db().path();
    return DbSettings::read(m_ctx.programDir(), QString::fromLatin1(Startup::DatabaseFileName)).location;
}

void AutoBackupRunner::startOfDay()
{
    if (!m_thread)
        launch(AutoBackup::When::FirstStartOfDay);
}

void AutoBackupRunner::atExit(bool copy)
{
    m_exiting = true;
    waitForRun();
    if (copy) {
        launch(AutoBackup::When::Now);
        waitForRun();
    }
}

void AutoBackupRunner::launch(AutoBackup::When when)
{
    const AutoBackup::Settings settings = AutoBackup::read(m_ctx.programDir());
    if (!settings.enabled)
        return;
    const QString where = location();
    const QDateTime now = m_ctx.clock().now();
    QPointer<AutoBackupRunner> self(this);
    m_thread = QThread::create([self, where, settings, now, when] {
        const AutoBackup::Result r = AutoBackup::run(where, settings, now, when, [self] {
            // The due check passed: the line shows from here on.
            QMetaObject::invokeMethod(self, [self] {
                if (self && self->m_line) {
                    self->m_hide->stop();
                    self->m_line->setText(self->m_exiting ? AutoBackup::Msg::RunningAtExit
                                                          : AutoBackup::Msg::Running);
                    self->m_line->show();
                }
            }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(self, [self, r] {
            if (self)
                self->ended(r);
        }, Qt::QueuedConnection);
    });
    // The operator's work comes first.
    m_thread->start(QThread::LowPriority);
}

void AutoBackupRunner::ended(const AutoBackup::Result& result)
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (!result.copy.isEmpty()) {
        m_line->setText(AutoBackup::Msg::Done.arg(QFileInfo(result.copy).fileName()));
        m_line->show();
        m_hide->start();
    } else if (result.ok()) {
        m_line->hide();
    }
    if (!result.ok()) {
        if (result.copy.isEmpty()) {
            // Stays in view: the message below is shown once a day, the line at every failure.
            m_hide->stop();
            m_line->setText(result.problem.section(u'\n', -1).section(u'。', 0, 0));
            m_line->show();
        }
        m_line->setToolTip(result.problem);
        report(result.problem);
    }
    emit finished(result);
}

void AutoBackupRunner::waitForRun()
{
    if (!m_thread)
        return;
    m_hide->stop();
    m_line->setText(AutoBackup::Msg::RunningAtExit);
    m_line->show();
    QEventLoop loop;
    connect(this, &AutoBackupRunner::finished, &loop, &QEventLoop::quit);
    // The line repaints; the operator's keys and clicks wait until the copy is whole.
    if (m_thread)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void AutoBackupRunner::report(const QString& problem)
{
    const QDate today = m_ctx.clock().today();
    if (AutoBackup::failureShownOn(m_ctx.programDir()) == today)
        return;
    // Remembered first: a message on screen when the program is cut off has been seen.
    AutoBackup::rememberFailureShown(m_ctx.programDir(), today);
    m_ctx.prompt().warn(problem, m_window);
}
