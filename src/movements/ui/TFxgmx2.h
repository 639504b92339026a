#pragma once

#include "documents/ui/TFxgmx1.h"

// "修改异动明细": a movement line's quantity; its price is the stock cost and stays.
class TFxgmx2 : public TFxgmx1
{
    Q_OBJECT
public:
    TFxgmx2(AppContext& ctx, const DocumentLine& line, QWidget* parent = nullptr);
};
