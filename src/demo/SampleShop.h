#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "core/Session.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

// A believable building-materials shop for newcomers and benchmarks: categories, units, goods
// with their pinyin codes, suppliers, customers and employees, then whatever the document kinds
// add day by day. Deterministic: the same seed and options give the same shop.
namespace SampleShop {

// splitmix64: small, fast, and the same on every platform (no std::rand, no distributions
// whose output differs between standard libraries).
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next();
    // 0 <= n < bound (bound > 0).
    int below(int bound);
    // lo <= n <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // A value in [lo, hi] with two decimals.
    Decimal4 money(Decimal4 lo, Decimal4 hi);
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

    // An independent stream for a named part of the generation, so adding one part never changes
    // what another produces.
    static Random stream(quint64 seed, const QString& part, qint64 index = 0);

private:
    quint64 m_state;
};

struct Options
{
    int goods = 500;
    int days = 30;
    quint64 seed = 1;
};

// What the master data came out as, for the day hooks to build documents from.
struct Shop
{
    QList<qint64> goodsIds;
    QStringList suppliers;
    QStringList customers;
    QStringList employees;
};

struct Day
{
    Db& db;
    QDate date;
    int index;       // 0 for the first day
    const Shop& shop;
    const Session& who;
    Random& random;  // this hook's own stream for this day
};

// A document kind's part of a day: post the day's documents through its domain operations.
using DayHook = std::function<Outcome(Day&)>;

// Hooks run each day in the order of their keys (registration order across source files is not
// fixed, the shop must be). Register from a static initialiser in the document kind's own file.
bool registerDayHook(const QString& key, DayHook hook);

// Fills an empty database; refuses one that already holds master data or documents. All or
// nothing: one transaction. On success detail is a one-line summary.
Outcome generate(Db& db, const Options& options, const Session& who, const Clock& clock);

inline const QString NotEmpty =
    QStringLiteral("数据库中已有资料，示例数据只能填入空数据库！");

} // namespace SampleShop
