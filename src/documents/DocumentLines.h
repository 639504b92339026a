#pragma once

#include "core/Db.h"
#include "core/RowSet.h"
#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "documents/DocumentKind.h"

#include <QList>
#include <optional>

// Lines live in the kind's line table while a document is edited, under the window's number,
// with a staging mark: "dz" added and not yet saved, "ds" a saved line deleted in this edit,
// "yz" confirmed. Every operation here touches the lines of one number only, so two entry
// windows (retail and wholesale share xsglc) never sweep each other's work.
namespace Staging {
inline const QString Added = QStringLiteral("dz");
inline const QString Deleted = QStringLiteral("ds");
inline const QString Confirmed = QStringLiteral("yz");
} // namespace Staging

struct DocumentLine
{
    qint64 id = 0;
    QString dh;
    QString txm, ppgg, dw;
    Decimal4 sl, jg, je;
    Decimal4 cbjg, cbje, maoli; // sales lines only
    QString bj;
};

struct LineTotals
{
    int count = 0;
    Decimal4 hjsl; // exact sums, shown in the shortest plain form
    Decimal4 hjje;
};

// What the code box finds: exactly one goods item with that code.
struct GoodsMatch
{
    qint64 id = 0;
    QString txm, ppgg, dw;
    Decimal4 price; // the kind's price: jj, xjls, xjpf or kcjg
    Decimal4 kcsl;
    Decimal4 kcjg;
};

// A line typed in the line input (or built by the CLI).
struct LineInput
{
    QString txm, ppgg, dw;
    Decimal4 sl, jg;
    // Sales: the goods' unit cost when the line is made (the code box's hidden cbjg). Absent:
    // read from the goods item with the line's code, name and unit.
    std::optional<Decimal4> cost;
};

// The goods of sp whose code equals txm, when exactly one matches.
std::optional<GoodsMatch> lookupCode(const Db& db, const DocumentKind& kind, const QString& txm);
std::optional<GoodsMatch> goodsById(const Db& db, const DocumentKind& kind, qint64 spId);
// The goods a line names by code and, where given, name and unit: the code alone is looked up
// like the code box (lookupCode); with a name or a unit, exactly one goods item must have them
// all. nullopt when none or several do; *several tells which.
std::optional<GoodsMatch> lookupGoods(const Db& db, const DocumentKind& kind, const QString& txm,
                                      const std::optional<QString>& ppgg, const std::optional<QString>& dw,
                                      bool* several = nullptr);

// A line as a caller without the line input gives it (the CLI, an import): the goods by code,
// name and unit, the quantity, and a price (absent: the kind's price of the goods).
struct LineRequest
{
    QString txm;
    std::optional<QString> ppgg, dw;
    Decimal4 sl;
    std::optional<Decimal4> jg;
};
// The line input of a request, or the refusal DocMsg::GoodsMissing on the kind's goods field. A
// code, name and unit that the catalogue no longer has still make a line when it is priced
// (posting files it under the kind's unknown-goods rule).
Outcome lineInputOf(const Db& db, const DocumentKind& kind, const LineRequest& request, LineInput* in);

// F10: rounds quantity and price to two decimals, refuses an empty goods name
// ("商品不可为空！") and a zero quantity ("数量不可为零！"), appends a "dz" line with
// je = sl × jg "0.00" (sales: cbjg, cbje, maoli too). detail: the new line's id.
Outcome addLine(Db& db, const DocumentKind& kind, const QString& dh, const LineInput& line);
// A choice in the goods picker: quantity 1 at the kind's price of goods spId.
Outcome addPickedGoods(Db& db, const DocumentKind& kind, const QString& dh, qint64 spId);
// The line editor's save: quantity (and price, except on movement lines) rounded to two
// decimals; the line keeps its staging mark, so abandoning the document keeps the change.
Outcome changeLine(Db& db, const DocumentKind& kind, qint64 lineId, Decimal4 sl, Decimal4 jg);
// F11: an unsaved line goes at once; a saved line is marked "ds" until save or abandon.
Outcome deleteLine(Db& db, const DocumentKind& kind, qint64 lineId);

// Which lines of a number a window shows: a new document's "dz" lines; in edit mode ("修改")
// the held document's "yz" and "dz" lines. Staged lines ("dz", "ds") carry the owner mark of
// the copy of the program that staged them (Db::owner()); a window sees only its own. A WHERE
// condition with ? placeholders and their values, so the entry window's grid and
// documentLines() apply the one rule.
struct LineFilter
{
    QString where;
    QVariantList args;
};
LineFilter shownLinesFilter(const QString& dh, bool editing, const QString& owner);
// The entry window's grid: the shown lines (编码 商品名称 单位 数量 单价 金额, id hidden) in entry order,
// of this copy's staging (owner).
ListDescriptor shownLinesList(const DocumentKind& kind, const QString& dh, bool editing, const QString& owner);

// The shown lines in entry order.
QList<DocumentLine> documentLines(const Db& db, const DocumentKind& kind, const QString& dh,
                                  bool editing = true);
// The saved lines of a document: every line but those an edit in progress has added.
QList<DocumentLine> savedLines(const Db& db, const DocumentKind& kind, const QString& dh);
// Every line of a number whatever its mark (browse windows, print, un-audit).
QList<DocumentLine> allLines(const Db& db, const DocumentKind& kind, const QString& dh);
LineTotals totalsOf(const QList<DocumentLine>& lines);

// F5 / close: drop the number's unsaved lines and bring back the ones deleted in this edit.
Outcome abandonDocument(Db& db, const DocumentKind& kind, const QString& dh);

namespace Staging {
// Part of every save: "dz" lines become "yz", "ds" lines go.
void confirm(Db& db, const DocumentKind& kind, const QString& dh);
void discard(Db& db, const DocumentKind& kind, const QString& dh);
// discard() of another owner's staging (one that has stopped running).
void discardOf(Db& db, const DocumentKind& kind, const QString& dh, const QString& owner);
// This copy's "dz" lines of number `from` move to number `to`.
void moveOwn(Db& db, const DocumentKind& kind, const QString& from, const QString& to);
// Drops the staging of copies that no longer run (a till that crashed): their "dz" lines go,
// their "ds" lines are saved lines again. Returns how many numbers were cleaned.
int cleanStale(Db& db, const DocumentKind& kind);
} // namespace Staging
