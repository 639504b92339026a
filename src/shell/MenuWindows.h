#pragma once

#include "widgets/ChildWindows.h"

#include <QList>
#include <QString>
#include <functional>

class AppContext;
class QWidget;

// How choosing a menu item opens its window.
struct MenuAction
{
    enum class Kind { Child, Modal };
    using Factory = std::function<QWidget*(AppContext&)>;

    Kind kind = Kind::Modal;
    QString key;    // Child: at most one open window per key
    Factory create; // Child, Modal
};

// An MDI child, one at most per class: child<TFsp1>().
template <class T>
MenuAction child()
{
    return {MenuAction::Kind::Child, ChildWindows::keyOf<T>(),
            [](AppContext& c) -> QWidget* { return new T(c); }};
}
// An MDI child built by a function (e.g. one class serving several kinds): the key names it.
inline MenuAction child(const QString& key, MenuAction::Factory create)
{
    return {MenuAction::Kind::Child, key, std::move(create)};
}
// A dialog created for one use, shown modally over the main window, then destroyed.
template <class T>
MenuAction modal()
{
    return {MenuAction::Kind::Modal, {}, [](AppContext& c) -> QWidget* { return new T(c); }};
}
inline MenuAction modal(MenuAction::Factory create)
{
    return {MenuAction::Kind::Modal, {}, std::move(create)};
}

struct MenuEntry
{
    QString item; // the menu item's objectName
    MenuAction action;

    MenuEntry(const char* item, MenuAction action) : item(QString::fromLatin1(item)), action(std::move(action)) {}
};

// Every menu item that opens a window (the others — quit, calculator, help, chart — belong to
// the main window itself).
const QList<MenuEntry>& menuEntries();
const MenuEntry* menuEntry(const QString& item);
