#pragma once

#include "core/RowSet.h"

#include <QDate>
#include <optional>

struct DocumentKind;

// The lists and reports over saved documents, one descriptor per list for the three families
// (purchase; sales, retail and wholesale together; stock movement): the document list with its
// query, the ledger's detail list and its summary with the drill-down from a summary row. Each
// is a query returning rows; nothing is written to a scratch table, so two counters reporting at
// once never see each other's results.
namespace DocumentReports {

enum class Family { Purchase, Sales, Movement };

// The kind whose tables a family's lists read (sales: the retail kind, whose tables wholesale
// shares).
const DocumentKind& kindOf(Family family);
// "purchase", "sales", "movement"; nullptr-free lookup for the CLI.
std::optional<Family> familyByCode(const QString& code);

enum class Status { All, Held, Audited };

// The document list's query dialog; queried = false is the list as first opened (held
// documents by number).
struct DocFilter
{
    bool queried = false;
    std::optional<QDate> from, to; // both or neither
    QString party; // the party text: supplier, customer, or the movement's reason
    QString handler;
    QString dh;
    Status status = Status::All;
    bool debtOnly = false; // ignored for movements, which carry no debt
};

ListDescriptor documents(Family family, const DocFilter& filter);
// The status bar's sums, in panel order.
QStringList documentTotals(Family family);

// The detail list's and the summary's query dialog.
struct LedgerFilter
{
    std::optional<QDate> from, to;
    int sign = 0; // 0: every line; 1: quantity > 0; -1: quantity < 0
    QString party, handler, txm, ppgg, dh;
};

enum class Grouping { None, Party, Handler };

// Cost and gross profit are shown only to the built-in administrator: for anyone else they are
// not selected at all, so no grid, print or export can show them.
ListDescriptor detail(Family family, const LedgerFilter& filter, bool withCost);
// The detail list as first opened: today's rows.
ListDescriptor detailOfDay(Family family, QDate day, bool withCost);
ListDescriptor summary(Family family, const LedgerFilter& filter, Grouping grouping, bool withCost);

// A summary row's lines: same goods (code, name, unit), the row's group when grouped, within the
// date range the summary's dialog last had ticked.
struct DrillDown
{
    QString txm, ppgg, dw;
    Grouping grouping = Grouping::None;
    QString group;
    std::optional<QDate> from, to;
};
ListDescriptor drillDown(Family family, const DrillDown& row, bool withCost);

QStringList detailTotals(Family family, bool withCost);
QStringList summaryTotals(Family family, bool withCost);
// The group column's title: "厂商"/"客户"/"异动原因" or "经办人".
QString groupTitle(Family family, Grouping grouping);
// What a list prints and exports under: "采购单据汇总表", "采购明细表", "采购统计表", ...
QString documentsTitle(Family family);
QString detailTitle(Family family);
QString summaryTitle(Family family);
// The legend over the ledger grids: "数量＜0：采购退货", ...
QString negativeLegend(Family family);

// The saved lines of a document as the browse window lists them (编码 商品名称 单位 数量 单价 金额,
// id hidden), in entry order; lines an edit in progress has added are not part of it.
ListDescriptor savedLinesList(Family family, const QString& dh);

// The sums of a list's totals fields over all its rows, computed by the database (a grouped
// list: over its result rows), in the order of list.totals. Throws DbError.
QList<Decimal4> sumsOf(const Db& db, const ListDescriptor& list);

} // namespace DocumentReports

struct Session;
namespace DocumentReports {
// The right that opens a family's detail list, summary (and, for sales, the commission).
QString queryRight(Family family);
// Whether the operator may open a family's document list (any of its kinds' entry rights).
bool mayManage(const Session& session, Family family);
} // namespace DocumentReports
