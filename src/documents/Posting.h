#pragma once

#include "core/Db.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentLines.h"

#include <QDate>
#include <functional>

// What posting reads from the saved header.
struct PostingDocument
{
    QString dh;
    QDate rq;
    QString party; // ghs, kh or lx
    QString jsr;
    Decimal4 paid; // sfe / sse; a payment or receipt row is written when not zero
};

// Posting of a finished document: per line a ledger row and the stock change, then the payment
// or receipt. Call inside the WriteTransaction of the save; throws DbError on failure.
void postDocument(Db& db, const DocumentKind& kind, const PostingDocument& doc,
                  const QList<DocumentLine>& lines);
// The reverse of un-audit: stock of every line of dh back, its ledger rows and every payment or
// receipt of it deleted. Inside a WriteTransaction.
void unpostDocument(Db& db, const DocumentKind& kind, const QString& dh);

// Inside a WriteTransaction: holds the goods rows the lines name (by name, code and unit) until
// commit, all at once and in id order, so two tills posting over the same goods never wait on
// each other in a circle and neither loses the other's stock or average cost. Anything else that
// changes sp's stock from what it read (zeroing, assembly) calls this, or Db::lockRows("sp", ids),
// first.
void lockGoods(Db& db, const QList<DocumentLine>& lines);

// Tests stop a posting between two steps to prove that nothing of a failed save lands. The hook
// is called with "header", "ledger", "stock", "payment", "staging" as each step is written; it
// may throw DbError. Empty in the program.
namespace PostingTestHook {
void set(std::function<void(const QString& step)> hook);
void reach(const QString& step);
} // namespace PostingTestHook
