#pragma once

#include "masterdata/ui/NameListWindows.h"

// "异动原因设置": the list of movement reasons with 新增, 删除, 选择 and 关闭; the movement entry
// window opens it as its reason picker and takes chosenName().
class TFrklx1 : public NameListPicker
{
    Q_OBJECT
public:
    explicit TFrklx1(AppContext& ctx, QWidget* parent = nullptr);

protected:
    NameListDialog* createDialog() override;

private:
    AppContext& m_ctx;
};

// "新增异动原因": one box; each reason saved clears it for the next.
class TFtjrklx1 : public NameListDialog
{
    Q_OBJECT
public:
    explicit TFtjrklx1(AppContext& ctx, QWidget* parent = nullptr);
};
