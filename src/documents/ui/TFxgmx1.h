#pragma once

#include "documents/DocumentKind.h"
#include "documents/DocumentLines.h"
#include "documents/ui/DocumentKindUi.h"

#include <QDialog>

class AppContext;
class NumberEdit;
class QLineEdit;

// The line editor of purchase and sales lines (kind codes "cgmx", "xsmx", "pfmx"): price and
// quantity of the current line, its amount following them; "保存" changes the line in place.
// Movement lines (TFxgmx2, "rkmx") use it with the price read-only.
class TFxgmx1 : public QDialog
{
    Q_OBJECT

public:
    TFxgmx1(AppContext& ctx, const DocumentKind& kind, const DocumentLine& line, QWidget* parent = nullptr);

    QString kindCode() const { return DocumentKindUi::of(m_kind).lineEditorCode; }
    void save();

private:
    void updateAmount();

    AppContext& m_ctx;
    const DocumentKind& m_kind;
    qint64 m_lineId;
    NumberEdit* m_jg;
    NumberEdit* m_sl;
    QLineEdit* m_je;
};
