#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "inventory/StockList.h"
#include "printing/Sources.h"

#include <QDate>

// 商品进销存统计: per code, name and unit, what the purchase, sales and movement ledgers record,
// and the balance purchases − sales + movements. A query returning rows; nothing is stored.
namespace Statistics {

struct Filter
{
    QString goods;       // 编码或品名: a part of the code or of the name
    bool ranged = false; // 日期范围
    QDate from, to;      // both ends included
};

// Result fields, in grid order (the captions of kctj).
const QStringList& fields();
// A ledger row counts when (its name contains the text and its date lies in the range) or (its
// code contains the text and its date lies in the range). Rows by code; empty sums are 0.
Inventory::ListQuery list(const Filter& filter);

struct Totals
{
    Decimal4 ysl, yje;
};

// 打印 through TFdykctj1 with the totals of the status bar.
Outcome printJob(const Db& db, const Print::PrintRows& rows, const Totals& totals, Print::PrintJob* job);
QString titleWord(); // 商品进销存统计表

} // namespace Statistics
