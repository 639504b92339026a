/*
 * Posts a sales line's quantity to stock: out on audit, back on un-audit, through one helper that
 * either moves an existing stock row or adds a new one.
 */
#include "sales/SalesPosting.h"

namespace {

void move(StockBook& stock, const DocumentLine& line, Decimal4 sl, bool setPurchasePrice)
{
    if (auto row = stock.find(line.txm, line.ppgg, line.dw)) {
        StockBook::moveAtCost(*row, sl);
        stock.save(*row);
        return;
    }
    // With no matching row, a new row is made at the line's cost, its value rounded to two places;
    // for example, 3.5 × -4 gives -14.00.
    StockRow fresh{0, sl, line.cbjg, (line.cbjg * sl).round2()};
    stock.addUnknown(line.txm, line.ppgg, line.dw, fresh,
                     setPurchasePrice ? std::optional<Decimal4>(line.cbjg) : std::nullopt);
}

} // namespace

void salesStockOut(StockBook& stock, const DocumentLine& line) { move(stock, line, -line.sl, false); }

void salesStockBack(StockBook& stock, const DocumentLine& line) { move(stock, line, line.sl, true); }
