/*
 * Ties the generic name-list picker and its add dialog to the movement-reason kind; the picker
 * gets its add dialog through createDialog().
 */
#include "movements/ui/TFrklx1.h"

#include "movements/MovementReasons.h"

TFrklx1::TFrklx1(AppContext& ctx, QWidget* parent)
    : NameListPicker(ctx, MovementReasons::kind(), parent), m_ctx(ctx)
{
    setObjectName("TFrklx1");
}

NameListDialog* TFrklx1::createDialog() { return new TFtjrklx1(m_ctx, this); }

TFtjrklx1::TFtjrklx1(AppContext& ctx, QWidget* parent) : NameListDialog(ctx, MovementReasons::kind(), parent)
{
    setObjectName("TFtjrklx1");
}
