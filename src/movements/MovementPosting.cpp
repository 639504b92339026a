/*
 * Posts one document line to the stock book, in or back, finding the goods row by code, name and
 * unit.
 */
#include "movements/MovementPosting.h"

void movementStockIn(StockBook& stock, const DocumentLine& line)
{
    if (auto row = stock.find(line.txm, line.ppgg, line.dw)) {
        StockBook::moveAtCost(*row, line.sl); // the line's price plays no part
        stock.save(*row);
        return;
    }
    stock.addUnknown(line.txm, line.ppgg, line.dw, StockRow{0, line.sl, line.jg, line.je});
}

void movementStockBack(StockBook& stock, const DocumentLine& line)
{
    if (auto row = stock.find(line.txm, line.ppgg, line.dw)) {
        StockBook::moveAtCost(*row, -line.sl);
        stock.save(*row);
        return;
    }
    // An unmatched line taken back is added with negated quantity and amount, and the line's price
    // is passed once more.
    stock.addUnknown(line.txm, line.ppgg, line.dw, StockRow{0, -line.sl, line.jg, -line.je}, line.jg);
}
