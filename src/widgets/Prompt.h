#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>

// The only way the program shows a message. Tests install RecordingPrompt, which answers from a
// script and remembers what was shown, so no test blocks on a real message box.
class Prompt
{
public:
    enum class Look { Info, Warn, Ask, Fatal };
    enum class Buttons { OkCancel, YesNo };

    virtual ~Prompt() = default;
    virtual void info(const QString& text, QWidget* parent = nullptr) = 0;  // "提示", information
    virtual void warn(const QString& text, QWidget* parent = nullptr) = 0;  // "警告", warning
    virtual void fatal(const QString& text, QWidget* parent = nullptr) = 0; // "错误", critical
    // "提示" with a question; true only for OK / Yes.
    virtual bool ask(const QString& text, Buttons buttons = Buttons::OkCancel,
                     QWidget* parent = nullptr) = 0;
};

class MessageBoxPrompt final : public Prompt
{
public:
    void info(const QString& text, QWidget* parent = nullptr) override;
    void warn(const QString& text, QWidget* parent = nullptr) override;
    void fatal(const QString& text, QWidget* parent = nullptr) override;
    bool ask(const QString& text, Buttons buttons = Buttons::OkCancel,
             QWidget* parent = nullptr) override;
};

class RecordingPrompt final : public Prompt
{
public:
    struct Shown
    {
        Look look;
        QString text;
    };

    void info(const QString& text, QWidget* = nullptr) override { record(Look::Info, text); }
    void warn(const QString& text, QWidget* = nullptr) override { record(Look::Warn, text); }
    void fatal(const QString& text, QWidget* = nullptr) override { record(Look::Fatal, text); }
    bool ask(const QString& text, Buttons = Buttons::OkCancel, QWidget* = nullptr) override;

    // Answers for the next questions, in order; an unscripted question is answered "no".
    void answer(bool yes) { m_answers.push_back(yes); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }

private:
    void record(Look look, const QString& text) { m_shown.append({look, text}); }
    QList<Shown> m_shown;
    std::deque<bool> m_answers;
};
