#include "sales/ui/TFxzxs1.h"

namespace {
const DocumentKind& kindOf(const QString& mode)
{
    return mode == u"tjpf" ? DocumentKind::wholesale() : DocumentKind::retail();
}
} // namespace

TFxzxs1::TFxzxs1(AppContext& ctx, const QString& mode, const QString& customerText, QWidget* parent)
    : HeldDocumentChooser(ctx, kindOf(mode), customerText, parent), m_mode(mode)
{
    setWindowTitle(QStringLiteral("选择销售挂单（未审销售单）"));
}
