#pragma once

#include "core/Db.h"
#include "finance/FinanceLists.h"
#include "core/Outcome.h"

#include <QDate>
#include <QList>
#include <optional>

// The book of other income and expense: items (szxm), unique per category, and entries (szfx),
// each one dated amount of income (se) or of expense (ze). Entries touch no other table.
namespace Ledger {

inline const QString Income = QStringLiteral("收入");
inline const QString Expense = QStringLiteral("支出");
QStringList categories(); // 收入, 支出

struct Item
{
    qint64 id = 0;
    QString lb, xm;
};

QList<Item> items(const Db& db); // id order
// The item list's statement: columns lb, xm, id, in id order.
QString itemsSql();
// 新增收支项目's 保存: trimmed, both required, the pair unique ("项目不可重复！"). detail = id.
Outcome addItem(Db& db, const QString& lb, const QString& xm);
// Entries naming the item stay as they are.
Outcome removeItem(Db& db, qint64 id);

struct Entry
{
    qint64 id = 0;
    QDate rq;
    QString lb, xm;
    Decimal4 se, ze;
    QString jsr, bz;
    Decimal4 amount() const { return lb == Income ? se : ze; }
};

struct Draft
{
    QDate rq;
    QString lb, xm;
    QString amount; // as typed; more than two decimals rounded to two
    QString jsr, bz;
};

std::optional<Entry> read(const Db& db, qint64 id);
// Checks in the entry window's order (fields "lb", "xm", "je", "jsr"); detail = the id.
Outcome add(Db& db, const Draft& draft);
Outcome edit(Db& db, qint64 id, const Draft& draft);
Outcome remove(Db& db, qint64 id);

struct Filter
{
    QDate day; // valid: that day only (the list as it opens)
    QString xm, jsr;
    QString lb; // empty: both
    QDate from, to;
    // Entries a list window added or changed meanwhile stay listed whatever the conditions.
    QList<qint64> alsoIds;
    static Filter onDay(QDate d)
    {
        Filter f;
        f.day = d;
        return f;
    }
};

// Columns rq, lb, xm, se, ze, jsr, bz, id (id hidden), in id order; totalSql gives sum(se) AS s
// and sum(ze) AS z.
using ListQuery = Finance::ListQuery;
ListQuery listQuery(const Filter& filter);

struct Listing
{
    QList<Entry> rows;
    Decimal4 income, expense;
    Decimal4 balance() const { return income - expense; }
};
Listing list(const Db& db, const Filter& filter);

struct Totals
{
    Decimal4 income, expense;
    Decimal4 balance() const { return income - expense; }
};
Totals totals(const Db& db, const Filter& filter);

} // namespace Ledger
