/*
 * The shared line editor, bound to the movement document kind.
 */
#include "movements/ui/TFxgmx2.h"

TFxgmx2::TFxgmx2(AppContext& ctx, const DocumentLine& line, QWidget* parent)
    : TFxgmx1(ctx, DocumentKind::movement(), line, parent)
{
}
