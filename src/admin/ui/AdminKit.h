#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>

// Small pieces the administration windows share.
namespace AdminKit {

inline QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

inline QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A box that shows one "*" per character.
inline QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    QLineEdit* e = edit(parent, name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return e;
}

// How a window asks for a file: the desktop's file dialog, replaced in tests. Returns the chosen
// path, or empty when the operator cancelled.
struct FileRequest
{
    QString title;
    QString folder;
    QString suggested; // a save dialog's proposed name
    QString filter;
    bool save = false;
};
using FileChooser = std::function<QString(QWidget* parent, const FileRequest& request)>;

inline QString askForFile(QWidget* parent, const FileRequest& r)
{
    const QString start = r.suggested.isEmpty() ? r.folder : r.folder + u'/' + r.suggested;
    return r.save ? QFileDialog::getSaveFileName(parent, r.title, start, r.filter)
                  : QFileDialog::getOpenFileName(parent, r.title, start, r.filter);
}

} // namespace AdminKit
