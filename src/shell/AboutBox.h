#pragma once

#include <QDialog>

class AppContext;

// "关于本软件": product name and version; its button or Esc closes it.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(AppContext& ctx, QWidget* parent = nullptr);
};
