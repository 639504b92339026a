/*
 * The held-document chooser for movements, titled and captioned so that its filter reads as the
 * reason.
 */
#include "movements/ui/TFxzrk1.h"

TFxzrk1::TFxzrk1(AppContext& ctx, const QString& reasonText, QWidget* parent)
    : HeldDocumentChooser(ctx, DocumentKind::movement(), reasonText, parent)
{
    setWindowTitle(QStringLiteral("选择异动挂单（未审异动单）"));
    setFilterCaption(QStringLiteral("原因"));
}
