#pragma once

#include <QWidget>

// Every window test runs with a watchdog (linked in by tests/CMakeLists.txt): a modal dialog that
// blocks the test in its event loop and that no one answers within two seconds fails the running
// test with the dialog's text and is closed, instead of hanging until the ctest timeout.
namespace ModalWatchdog {

// While one lives, the test is working on this dialog (the kits' onModal / whenModal): the
// watchdog leaves it alone however long that takes. Dialogs it opens in turn are watched.
class Handling
{
public:
    explicit Handling(QWidget* dialog);
    ~Handling();
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

private:
    QWidget* m_dialog;
};

} // namespace ModalWatchdog
