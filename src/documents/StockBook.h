#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "documents/DocumentLines.h"

#include <optional>

// The stock record of one goods item, as posting reads and writes it.
struct StockRow
{
    qint64 id = 0;
    Decimal4 kcsl; // quantity
    Decimal4 kcjg; // unit cost, two decimals
    Decimal4 kcje; // value
};

// Prepared statements over sp for one posting run. Call only inside a WriteTransaction: a row
// is read and written back within it, never from a value read before.
class StockBook
{
public:
    explicit StockBook(Db& db);

    // Posting of one line under its kind's stock rule; a goods row in category "未知" when the
    // line matches none, its unit cost as the kind says.
    void post(const DocumentKind& kind, const DocumentLine& line);
    // Un-posting: the same rule with the line taken back. A goods row made here also takes the
    // unit cost as its purchase price.
    void takeBack(const DocumentKind& kind, const DocumentLine& line);

    // The goods item of a line: code, name and unit all equal; the first by id when several do.
    std::optional<StockRow> find(const QString& txm, const QString& ppgg, const QString& dw);
    void save(const StockRow& row);
    // A goods row in category "未知" for a line whose goods no longer match any row.
    void addUnknown(const QString& txm, const QString& ppgg, const QString& dw, const StockRow& stock,
                    std::optional<Decimal4> jj = std::nullopt);

    // Purchases: quantity and value move; the unit cost follows as the moving average.
    static void moveAtAverage(StockRow& row, Decimal4 sl, Decimal4 je);
    // Sales and movements: quantity moves at the unchanged unit cost.
    static void moveAtCost(StockRow& row, Decimal4 sl);

private:
    void move(const DocumentKind& kind, const DocumentLine& line, bool back);

    Query m_find;
    Query m_save;
    Query m_add;
};
