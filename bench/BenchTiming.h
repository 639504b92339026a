#pragma once

// Timing helpers shared by the benchmarks.
#include "core/Db.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

// Median of a few runs, in milliseconds; prepare runs before each, untimed.
inline double median(const std::function<void()>& work, const std::function<void()>& prepare = {},
                     int runs = 5)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The bare statement, reading every value of every row as text, as any caller must: the
// baseline each benchmark's ratio is taken against.
inline double bareSelect(const Db& db, const QString& sql, int runs = 5)
{
    return median(
        [&] {
            Query q(db, sql);
            q.exec();
            const int n = q.raw().record().count();
            qint64 sink = 0;
            while (q.next())
                for (int c = 0; c < n; ++c)
                    sink += q.value(c).toString().size();
            if (sink < 0)
                std::puts("");
        },
        {}, runs);
}

} // namespace Bench
