#pragma once

#include "documents/DocumentLines.h"
#include "documents/StockBook.h"

// Stock side of movement posting: the line's quantity goes in (or, negative, out) at the goods'
// unchanged unit cost, whatever price the line shows; a goods row in category "未知" with the
// line's quantity, price and amount when the line matches none.
void movementStockIn(StockBook& stock, const DocumentLine& line);
// Un-audit: the quantity taken back at the unchanged unit cost.
void movementStockBack(StockBook& stock, const DocumentLine& line);
