#pragma once

#include "core/Db.h"
#include "finance/FinanceLists.h"
#include "finance/MoneySide.h"

#include <QDate>
#include <QList>

// The payables and receivables lists: audited documents whose debt is not zero, document by
// document. They only read.
namespace Debts {

struct Row
{
    qint64 id = 0;
    QDate rq;
    QString dh, party;
    Decimal4 due, paid, qk;
    QString jsr, bz;
};

struct Filter
{
    QString party, jsr, dh;
    QDate from, to; // the range when both are valid
    enum class Type { Open, Owed, Refund } type = Type::Open; // qk<>0, qk>0, qk<0
};

// Columns rq, dh, party, due, paid, qk, jsr, bz, id (id hidden), in id order; totalSql sums qk.
using ListQuery = Finance::ListQuery;
ListQuery listQuery(const MoneySide& side, const Filter& filter = {});

struct Listing
{
    QList<Row> rows; // in id order
    Decimal4 total;  // sum of qk
};

// With a default Filter: every open document (the list as it opens).
Listing list(const Db& db, const MoneySide& side, const Filter& filter = {});
Decimal4 total(const Db& db, const MoneySide& side, const Filter& filter = {});

} // namespace Debts
