#pragma once

#include "core/Session.h"

#include <QString>
#include <QStringList>

// Which right opens which main-menu item. An item listed here is enabled when the operator holds
// any one of its rights; every other item is always enabled.
namespace MenuRights {

struct Gate
{
    QStringList items;
    QStringList anyOf; // rights, one of which suffices
};

// In the order the main window applies them at its first show.
const QList<Gate>& gates();
// The rights of an item; empty for an item every operator may use.
QStringList rightsFor(const QString& item);
bool allows(const Session& session, const QString& item);

} // namespace MenuRights
