#pragma once

#include <QString>

class AppContext;
class QWidget;

// Says that the function behind a menu item or button is not built yet. Every place that would
// open a window that does not exist calls this, so a search for the name shows what is left.
void notYetAvailable(QWidget* parent, AppContext& ctx, const QString& caption);
