#include "widgets/Prompt.h"

#include "widgets/OwnCaption.h"

#include <QApplication>

namespace {

// A message belongs to the window it is about: without a parent it stands over the active
// window, so the window manager keeps it above that window.
QWidget* ownerOf(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// Its caption is drawn by OwnCaption: no minimise or maximise box under any window manager;
// Esc or the button answers it.
Qt::WindowFlags messageFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
}

void show(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* parent)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, ownerOf(parent), messageFlags());
    OwnCaption::install(&box);
    box.exec();
}

} // namespace

void MessageBoxPrompt::info(const QString& text, QWidget* parent)
{
    show(QMessageBox::Information, QStringLiteral("提示"), text, parent);
}

void MessageBoxPrompt::warn(const QString& text, QWidget* parent)
{
    show(QMessageBox::Warning, QStringLiteral("警告"), text, parent);
}

void MessageBoxPrompt::fatal(const QString& text, QWidget* parent)
{
    show(QMessageBox::Critical, QStringLiteral("错误"), text, parent);
}

bool MessageBoxPrompt::ask(const QString& text, Buttons buttons, QWidget* parent)
{
    const auto yes = buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const auto no = buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text, yes | no, ownerOf(parent), messageFlags());
    OwnCaption::install(&box);
    box.setDefaultButton(yes);
    return box.exec() == yes;
}

bool RecordingPrompt::ask(const QString& text, Buttons, QWidget*)
{
    record(Look::Ask, text);
    if (m_answers.empty())
        return false;
    const bool a = m_answers.front();
    m_answers.pop_front();
    return a;
}

QStringList RecordingPrompt::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}
