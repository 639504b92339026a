#pragma once

#include "documents/DocumentLines.h"
#include "documents/StockBook.h"

// Stock side of sales posting: the quantity leaves at the unchanged unit cost (a return line
// brings it back); a goods row in category "未知" at the line's cost when the line matches none.
void salesStockOut(StockBook& stock, const DocumentLine& line);
// Un-audit: the quantity comes back.
void salesStockBack(StockBook& stock, const DocumentLine& line);
