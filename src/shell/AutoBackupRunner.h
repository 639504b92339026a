#pragma once

#include "admin/AutoBackup.h"

#include <QObject>
#include <QPointer>

class AppContext;
class QLabel;
class QStatusBar;
class QThread;
class QTimer;
class QWidget;

// The automatic backup of the running program: each run on a thread and a connection of its
// own, so the operator keeps working; a line in the status bar while it writes; a failure (or
// settings that cannot be used) shown once a day, never passed over in silence.
class AutoBackupRunner : public QObject
{
    Q_OBJECT
public:
    // The line goes into `bar`; messages are shown over `window`.
    AutoBackupRunner(AppContext& ctx, QStatusBar* bar, QWidget* window);
    ~AutoBackupRunner() override; // waits for a run in progress: nothing is left half-written

    // After the login: a copy unless the day has one already.
    void startOfDay();
    // The program ends. `copy`: the operator declined the backup question, so a copy is written
    // now. Either way returns only when no run is in progress, the line showing meanwhile.
    void atExit(bool copy);

    bool running() const { return m_thread != nullptr; }
    QLabel* line() const;

signals:
    void finished(const AutoBackup::Result& result);

private:
    void launch(AutoBackup::When when);
    void ended(const AutoBackup::Result& result);
    void waitForRun();
    void report(const QString& problem);
    QString location() const;

    AppContext& m_ctx;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_line;
    QTimer* m_hide = nullptr;
    QThread* m_thread = nullptr;
    bool m_exiting = false;
};
