#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "core/RowSet.h"
#include "core/Session.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterData.h"
#include "printing/Sources.h"

#include <QStringList>
#include <optional>

// The stock list: every goods item with its stock, the totals, zeroing and unit conversion.
// Stock is corrected on the goods rows directly; nothing here writes a document or a ledger.
namespace Inventory {

// A list's statement as a grid, a print, an export and the CLI read it.
struct ListQuery
{
    QString sql;
    QVariantList args;
    QString captionTable;
};

// The list's columns, in grid order; the record number id last (hidden).
const QStringList& stockFields();
// The price columns: without the price right they are selected empty, so their values reach no
// grid, print or export.
const QStringList& stockPriceFields();

// The goods under a condition, by name. An empty filter lists every goods item.
ListDescriptor stockList(const Db& db, const MasterData::SqlFilter& filter, const Session& who);

struct StockTotals
{
    Decimal4 quantity;
    std::optional<Decimal4> value; // empty without the price right
};
StockTotals stockTotals(const Db& db, const MasterData::SqlFilter& filter, const Session& who);

// The condition of the query dialog, or everything when no box holds a condition.
MasterData::SqlFilter stockFilter(const Goods::Filter& filter);

// The ids of the goods a condition lists, in list order (for the CLI's zeroing).
QList<qint64> listedIds(const Db& db, const MasterData::SqlFilter& filter);

// 归零: stock quantity and value of exactly these goods set to 0 in one transaction; the unit
// cost stays. Needs the zeroing right.
Outcome zeroStock(Db& db, const Session& who, const QList<qint64>& ids);

// A goods item as the stock windows' code boxes show it.
struct GoodsRef
{
    qint64 id = 0;
    QString txm, ppgg, dw;
    Decimal4 kcsl;
};
// The single goods item with exactly this code; nothing when none or several have it.
std::optional<GoodsRef> goodsByCode(const Db& db, const QString& txm);
std::optional<GoodsRef> goodsById(const Db& db, qint64 id);

// 换算: `quantity` of goods `fromId` become quantity × base of the target goods (code, name
// and unit as shown).
struct Conversion
{
    qint64 fromId = 0;
    QString txm, ppgg, dw; // the target
    Decimal4 base;
    Decimal4 quantity;

    // 完成总量: base × quantity in two decimals.
    Decimal4 total() const { return (base * quantity).round2(); }
};
// Refuses, in order, with the window's messages and boxes: the price right; the current goods
// gone (NothingToConvert) or at stock 0 (field "close": the window closes); no target name
// ("Edit6"); the same unit ("Edit2"); base 0 ("Edit8"); quantity 0 ("Edit9"). Then in one
// transaction: the goods lose the quantity at their own unit cost, the target (first by id with
// that code, name and unit; else a new row in category 未知 at cost 0) gains the total.
Outcome convert(Db& db, const Session& who, const Conversion& c);
// The condition that lists the target of a conversion.
MasterData::SqlFilter targetFilter(const Conversion& c);

// 打印: with prices (TFdykcfx1, needs the price right) or without (TFdykcfx2); refused for no rows.
Outcome stockPrintJob(const Db& db, const Session& who, bool withPrices, const Print::PrintRows& rows,
                      const StockTotals& totals, Print::PrintJob* job);
QString stockTitleWord(); // 商品库存表

} // namespace Inventory
