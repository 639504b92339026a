/*
 * A HeldDocumentChooser for the purchase kind, given its own window title.
 */
#include "purchasing/ui/TFxzcg1.h"

TFxzcg1::TFxzcg1(AppContext& ctx, const QString& supplierText, QWidget* parent)
    : HeldDocumentChooser(ctx, DocumentKind::purchase(), supplierText, parent)
{
    setWindowTitle(QStringLiteral("选择采购挂单（未审采购单）"));
}
