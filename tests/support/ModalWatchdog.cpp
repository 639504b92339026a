/*
 * Fails any window test that gets stuck in a modal dialog no one answers. A 100 ms timer, started
 * as soon as the application object exists, looks at the active modal widget; once the same widget
 * has stayed active for GraceMs inside a nested event loop, the widget is rejected or closed and
 * the running test fails with a message built from its class, title and visible text. Dialogs
 * registered through Handling, progress dialogs and dialogs driven at loop level 0 are skipped.
 * Handling objects and the timer share only the handled() list.
 */
#include "ModalWatchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int GraceMs = 2000; // the kits answer within milliseconds, ad-hoc timers within 100

QList<QWidget*>& handled()
{
    // A list rather than a set, so nested Handling objects for the same dialog each add and remove
    // one entry.
    static QList<QWidget*> list;
    return list;
}

QString describe(QWidget* w)
{
    QStringList parts{QString::fromLatin1(w->metaObject()->className()), w->windowTitle()};
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        parts << box->text();
    } else {
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                parts << l->text();
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" | "));
}

void watch()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    auto seen = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    QObject::connect(timer, &QTimer::timeout, [seen, since] {
        // Non-widget test programs also link this, and they have no modal widgets to query.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QWidget* m = QApplication::activeModalWidget();
        // Only a dialog that blocks the test in its own event loop; one a test shows itself
        // and drives with processEvents runs at loop level 0.
        if (!m || QThread::currentThread()->loopLevel() == 0 || handled().contains(m) ||
            qobject_cast<QProgressDialog*>(m)) {
            *seen = nullptr;
            return;
        }
        // A newly seen modal widget only starts the clock; it must still be the same one on later
        // ticks, GraceMs after that.
        if (*seen != m) {
            *seen = m;
            since->start();
            return;
        }
        if (since->elapsed() < GraceMs)
            return;
        *seen = nullptr;
        const QString text = describe(m);
        // The qualified call runs QDialog's own done(), skipping any override a subclass has, so
        // the dialog is dismissed without triggering its own handling.
        if (auto* d = qobject_cast<QDialog*>(m))
            d->QDialog::done(QDialog::Rejected);
        else
            m->close();
        const QString message = QStringLiteral("unexpected modal dialog: ") + text;
        // Records the failure in the test that is running, while the rejected dialog lets its
        // blocked event loop return.
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    });
    timer->start();
}

} // namespace

// Runs watch() right after the QCoreApplication is constructed, so every test program gets the
// watchdog without calling anything.
Q_COREAPP_STARTUP_FUNCTION(watch)

namespace ModalWatchdog {
Handling::Handling(QWidget* dialog) : m_dialog(dialog) { handled().append(dialog); }
Handling::~Handling() { handled().removeOne(m_dialog); }
} // namespace ModalWatchdog
