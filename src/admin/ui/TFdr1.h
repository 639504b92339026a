#pragma once

#include "admin/ui/AdminKit.h"

#include <QDialog>

class AppContext;
class QLineEdit;
namespace Import {
struct Target;
}

// The import dialog of the goods, supplier, customer and employee lists. The caller reloads its
// list after the dialog closes, whatever the outcome.
class TFdr1 : public QDialog
{
    Q_OBJECT
public:
    // table: "sp", "ghs", "kh" or "yg".
    TFdr1(AppContext& ctx, const QString& table, QWidget* parent = nullptr);

    void openTemplate(); // SpeedButton1
    void chooseFile();   // SpeedButton2
    void runImport();    // BitBtn1
    void setFileChooser(AdminKit::FileChooser chooser) { m_choose = std::move(chooser); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    const Import::Target& m_target;
    QLineEdit* m_template; // Edit1
    QLineEdit* m_source;   // Edit2
    AdminKit::FileChooser m_choose = AdminKit::askForFile;
};
