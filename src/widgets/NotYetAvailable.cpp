/*
 * Shows an information prompt naming the caption, over the given parent.
 */
#include "widgets/NotYetAvailable.h"

#include "widgets/AppContext.h"

void notYetAvailable(QWidget* parent, AppContext& ctx, const QString& caption)
{
    ctx.prompt().info(QStringLiteral("“%1”功能尚未提供，敬请期待。").arg(caption), parent);
}
