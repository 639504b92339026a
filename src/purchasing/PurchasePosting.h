#pragma once

#include "documents/DocumentLines.h"
#include "documents/StockBook.h"

// Stock side of purchase posting: the line's quantity and amount into the goods item, the unit
// cost as the moving average; a goods row in category "未知" when the line matches none.
void purchaseStockIn(StockBook& stock, const DocumentLine& line);
// Un-audit: the same rules with the line taken back out.
void purchaseStockBack(StockBook& stock, const DocumentLine& line);
