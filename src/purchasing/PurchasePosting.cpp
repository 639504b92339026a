/*
 * Posts a purchase line to stock: a matching goods row is moved at average cost and saved;
 * otherwise a row is added through addUnknown.
 */
#include "purchasing/PurchasePosting.h"

void purchaseStockIn(StockBook& stock, const DocumentLine& line)
{
    if (auto row = stock.find(line.txm, line.ppgg, line.dw)) {
        StockBook::moveAtAverage(*row, line.sl, line.je);
        stock.save(*row);
        return;
    }
    stock.addUnknown(line.txm, line.ppgg, line.dw, StockRow{0, line.sl, line.jg, line.je});
}

void purchaseStockBack(StockBook& stock, const DocumentLine& line)
{
    if (auto row = stock.find(line.txm, line.ppgg, line.dw)) {
        // Taking a line back negates its quantity and amount, while the unit price stays positive.
        StockBook::moveAtAverage(*row, -line.sl, -line.je);
        stock.save(*row);
        return;
    }
    stock.addUnknown(line.txm, line.ppgg, line.dw, StockRow{0, -line.sl, line.jg, -line.je}, line.jg);
}
