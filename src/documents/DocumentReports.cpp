/*
 * Builds the list descriptors over the saved documents and the ledgers of each family as SQL
 * pieces. The Where helper collects condition texts and their bound values in step, and the filter
 * structs are turned into a Where. detailOf is the shared end of detail, detailOfDay and
 * drillDown. summary groups the same ledger, documents lists headers, and sumsOf wraps any list in
 * an aggregate query.
 */
#include "documents/DocumentReports.h"

#include "documents/DocStatus.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentLines.h"

namespace DocumentReports {

namespace {

// Every "?" added to parts needs its value appended to args in the same order, because the values
// bind by position. Raw conditions such as "sl>0" add no value.
struct Where
{
    QStringList parts;
    QVariantList args;

    // field contains text anywhere (an empty text matches every row that has the field)
    void contains(const QString& field, const QString& text)
    {
        // The pattern comes from Query::likePattern, and the ESCAPE clause makes backslash the
        // escape character.
        parts << field + QStringLiteral(" LIKE ? ESCAPE '\\'");
        args << Query::likePattern(text);
    }
    void equals(const QString& field, const QVariant& value)
    {
        parts << field + QStringLiteral("=?");
        args << value;
    }
    void dateRange(const std::optional<QDate>& from, const std::optional<QDate>& to)
    {
        // A range with only one end set adds no condition at all, so no bound is applied.
        if (!from || !to)
            return;
        // Dates are stored as yyyy-mm-dd text; a reversed range is used as given (empty).
        parts << QStringLiteral("rq>=? AND rq<=?");
        args << from->toString(Qt::ISODate) << to->toString(Qt::ISODate);
    }
    // With no parts the result is an empty string.
    QString text() const { return parts.join(QStringLiteral(" AND ")); }
};

// These three helpers go through kindOf, so the sales family reads the retail kind's tables.
QString ledgerOf(Family f) { return kindOf(f).ledgerTable; }
QString partyOf(Family f) { return kindOf(f).partyField; }
bool hasCost(Family f) { return kindOf(f).linesCarryCost; }

// An enum value outside the three cases gives an empty string.
QString word(Family f, const char* purchase, const char* sales, const char* movement)
{
    switch (f) {
    case Family::Purchase: return QString::fromUtf8(purchase);
    case Family::Sales: return QString::fromUtf8(sales);
    case Family::Movement: return QString::fromUtf8(movement);
    }
    return {};
}

Rows::Column numberColumn(const QString& field, const QString& title)
{
    Rows::Column c = Rows::titled(field, title);
    c.number = true;
    return c;
}

// A row of the ledgers with a negative quantity is a return (or a movement out): red.
Rows::LookRule negativeRed(const QString& field)
{
    // The column is looked up by name for each row. A missing column means the row is not red.
    // Example: sl -2 is red, while 0 and 3 are not.
    return [field](const RowSet& rows, int row) {
        Rows::Look look;
        const int col = rows.columnOf(field);
        look.red = col >= 0 && rows.number(row, col) < Decimal4();
        return look;
    };
}

// Each of the five text conditions is added even when its text is empty.
void ledgerFilter(Where& w, Family family, const LedgerFilter& f)
{
    w.dateRange(f.from, f.to);
    // The sign adds a condition only when it is nonzero: 1 keeps lines with quantity above 0, and
    // -1 keeps lines below 0.
    if (f.sign > 0)
        w.parts << QStringLiteral("sl>0");
    else if (f.sign < 0)
        w.parts << QStringLiteral("sl<0");
    w.contains(partyOf(family), f.party);
    w.contains(QStringLiteral("jsr"), f.handler);
    w.contains(QStringLiteral("txm"), f.txm);
    w.contains(QStringLiteral("ppgg"), f.ppgg);
    w.contains(QStringLiteral("dh"), f.dh);
}

ListDescriptor detailOf(Family family, const Where& w, bool withCost)
{
    // Cost columns appear only when the caller asks for them and the family's lines carry cost.
    // detailTotals applies the same test, so the sums match the columns.
    const bool cost = withCost && hasCost(family);
    ListDescriptor d;
    d.name = ledgerOf(family) + QStringLiteral("-detail");
    QStringList fields{"rq", "txm", "ppgg", "dw", "sl", "jg", "je"};
    if (cost)
        fields << "cbje" << "maoli";
    fields << partyOf(family) << "jsr" << "dh" << "id";
    d.select = fields.join(QStringLiteral(", "));
    d.from = ledgerOf(family);
    d.where = w.text();
    d.args = w.args;
    // Ordering by id gives the lines in entry order.
    d.orderBy = QStringLiteral("id");
    d.captionTable = ledgerOf(family);
    d.columns << Rows::hidden(QStringLiteral("id"));
    d.totals = detailTotals(family, withCost);
    d.rowRule = negativeRed(QStringLiteral("sl"));
    // Every family's detail list uses this one print form.
    d.printForm = QStringLiteral("TFdycgfx1");
    d.title = detailTitle(family);
    return d;
}

} // namespace

const DocumentKind& kindOf(Family family)
{
    // Sales maps to the retail kind. A value outside the enum falls back to the purchase kind.
    switch (family) {
    case Family::Purchase: return DocumentKind::purchase();
    case Family::Sales: return DocumentKind::retail();
    case Family::Movement: return DocumentKind::movement();
    }
    return DocumentKind::purchase();
}

std::optional<Family> familyByCode(const QString& code)
{
    // Matching is exact and case-sensitive, and any other text gives nullopt.
    if (code == QLatin1String("purchase"))
        return Family::Purchase;
    if (code == QLatin1String("sales"))
        return Family::Sales;
    if (code == QLatin1String("movement"))
        return Family::Movement;
    return std::nullopt;
}

ListDescriptor documents(Family family, const DocFilter& f)
{
    const DocumentKind& kind = kindOf(family);
    Where w;
    // A list that has not been queried shows only held documents, ordered by dh. A queried list
    // applies the dialog's filters and is ordered by id.
    if (!f.queried) {
        w.equals(QStringLiteral("shbj"), DocStatus::Held);
    } else {
        w.contains(kind.partyField, f.party);
        w.contains(QStringLiteral("jsr"), f.handler);
        w.contains(QStringLiteral("dh"), f.dh);
        // Status::All adds no status condition.
        if (f.status == Status::Held)
            w.equals(QStringLiteral("shbj"), DocStatus::Held);
        else if (f.status == Status::Audited)
            w.equals(QStringLiteral("shbj"), DocStatus::Finished);
        w.dateRange(f.from, f.to);
        // The debt filter applies only to kinds with money columns.
        if (f.debtOnly && kind.hasMoney())
            w.parts << QStringLiteral("qk<>0");
    }
    QStringList fields{"rq", "dh", kind.partyField, "hjsl", "hjje"};
    if (kind.hasMoney())
        fields << "yhe" << kind.dueField << kind.paidField << "qk";
    fields << "jsr";
    // The sales and movement lists show the note before the operator who wrote it.
    if (family == Family::Purchase)
        fields << "zhidan" << "bz";
    else
        fields << "bz" << "zhidan";
    fields << "kdrq" << "shbj" << "id";

    ListDescriptor d;
    d.name = kind.headerTable;
    d.select = fields.join(QStringLiteral(", "));
    d.from = kind.headerTable;
    d.where = w.text();
    d.args = w.args;
    d.orderBy = f.queried ? QStringLiteral("id") : QStringLiteral("dh");
    d.captionTable = kind.headerTable;
    d.columns << Rows::hidden(QStringLiteral("id"))
              << Rows::titled(QStringLiteral("rq"), word(family, "采购日期", "销售日期", "异动日期"));
    d.totals = documentTotals(family);
    const bool money = kind.hasMoney();
    // money is captured by value, because the rule runs after this function returns. Green marks
    // held documents. Red marks a nonzero qk, and only on kinds with money, so qk 0 is never red.
    d.rowRule = [money](const RowSet& rows, int row) {
        Rows::Look look;
        const int status = rows.columnOf(QStringLiteral("shbj"));
        look.green = status >= 0 && rows.text(row, status) == DocStatus::Held;
        const int debt = rows.columnOf(QStringLiteral("qk"));
        look.red = money && debt >= 0 && rows.number(row, debt) != Decimal4();
        return look;
    };
    d.printForm = family == Family::Movement ? QStringLiteral("TFdyrkgl1") : QStringLiteral("TFdycggl1");
    d.title = documentsTitle(family);
    // value(0) gives the first manage right, or an empty string if the kind has none.
    d.right = kind.manageRights.value(0);
    return d;
}

QStringList documentTotals(Family family)
{
    const DocumentKind& kind = kindOf(family);
    QStringList t{"hjsl", "hjje"};
    if (kind.hasMoney())
        t << kind.dueField << kind.paidField << "qk";
    return t;
}

ListDescriptor detail(Family family, const LedgerFilter& filter, bool withCost)
{
    Where w;
    ledgerFilter(w, family, filter);
    return detailOf(family, w, withCost);
}

ListDescriptor detailOfDay(Family family, QDate day, bool withCost)
{
    Where w;
    // rq is compared as yyyy-mm-dd text, the same form that dateRange uses.
    w.equals(QStringLiteral("rq"), day.toString(Qt::ISODate));
    return detailOf(family, w, withCost);
}

ListDescriptor summary(Family family, const LedgerFilter& filter, Grouping grouping, bool withCost)
{
    const bool cost = withCost && hasCost(family);
    Where w;
    ledgerFilter(w, family, filter);
    // Party groups by the family's party field, Handler groups by jsr, and None adds no group
    // column.
    const QString groupField = grouping == Grouping::Party     ? partyOf(family)
                               : grouping == Grouping::Handler ? QStringLiteral("jsr")
                                                               : QString();
    QStringList select{"txm", "ppgg", "dw", "SUM(sl) AS zsl", "SUM(je) AS zje"};
    if (cost)
        select << "SUM(cbje) AS zcb" << "SUM(maoli) AS zmaoli";
    QString group = QStringLiteral("txm, ppgg, dw");
    if (!groupField.isEmpty()) {
        // The group field goes first in GROUP BY. Example: sales grouped by party gives
        // "partyField, txm, ppgg, dw", which is one row per party and goods.
        select << groupField + QStringLiteral(" AS fenzu");
        group = groupField + QStringLiteral(", ") + group;
    }

    ListDescriptor d;
    d.name = ledgerOf(family) + QStringLiteral("-summary");
    d.select = select.join(QStringLiteral(", "));
    d.from = ledgerOf(family);
    d.where = w.text();
    d.args = w.args;
    d.groupBy = group;
    // Ordered by the group and the code; name and unit only settle ties, on every engine alike.
    d.orderBy = (groupField.isEmpty() ? QString() : groupField + QStringLiteral(", "))
                + QStringLiteral("txm, ppgg, dw");
    d.captionTable = ledgerOf(family);
    d.columns << numberColumn(QStringLiteral("zsl"), QStringLiteral("数量"))
              << numberColumn(QStringLiteral("zje"), QStringLiteral("金额"));
    if (cost)
        d.columns << numberColumn(QStringLiteral("zcb"), QStringLiteral("成本额"))
                  << numberColumn(QStringLiteral("zmaoli"), QStringLiteral("毛利润"));
    if (!groupField.isEmpty())
        d.columns << Rows::titled(QStringLiteral("fenzu"), groupTitle(family, grouping));
    d.totals = summaryTotals(family, withCost);
    // A summary row is red when its summed quantity is negative, for example returns of 5 against
    // sales of 3.
    d.rowRule = negativeRed(QStringLiteral("zsl"));
    d.printForm = QStringLiteral("TFdycghz1");
    d.title = summaryTitle(family);
    return d;
}

// Exact matches on goods and group plus the date range. The summary's other text and sign filters
// are not carried over, so the drill-down can include lines the summary had filtered out.
ListDescriptor drillDown(Family family, const DrillDown& row, bool withCost)
{
    Where w;
    w.equals(QStringLiteral("ppgg"), row.ppgg);
    w.equals(QStringLiteral("txm"), row.txm);
    w.equals(QStringLiteral("dw"), row.dw);
    if (row.grouping == Grouping::Party)
        w.equals(partyOf(family), row.group);
    else if (row.grouping == Grouping::Handler)
        w.equals(QStringLiteral("jsr"), row.group);
    w.dateRange(row.from, row.to);
    return detailOf(family, w, withCost);
}

QStringList detailTotals(Family family, bool withCost)
{
    QStringList t{"sl", "je"};
    if (withCost && hasCost(family))
        t << "cbje" << "maoli";
    return t;
}

QStringList summaryTotals(Family family, bool withCost)
{
    QStringList t{"zsl", "zje"};
    if (withCost && hasCost(family))
        t << "zcb" << "zmaoli";
    return t;
}

QString groupTitle(Family family, Grouping grouping)
{
    if (grouping == Grouping::Handler)
        return QStringLiteral("经办人");
    return word(family, "厂商", "客户", "异动原因");
}

ListDescriptor savedLinesList(Family family, const QString& dh)
{
    const DocumentKind& kind = kindOf(family);
    ListDescriptor d;
    d.name = kind.lineTable + QStringLiteral("-saved");
    d.select = QStringLiteral("id, txm, ppgg, dw, sl, jg, je");
    d.from = kind.lineTable;
    // COALESCE makes a NULL mark count as saved. Without it, NULL<>? would be NULL and the line
    // would drop out.
    d.where = QStringLiteral("dh=? AND COALESCE(bj, '')<>?");
    d.args << dh << Staging::Added;
    d.orderBy = QStringLiteral("id");
    d.captionTable = kind.lineTable;
    d.columns << Rows::hidden(QStringLiteral("id"));
    d.rowRule = negativeRed(QStringLiteral("sl"));
    return d;
}

QList<Decimal4> sumsOf(const Db& db, const ListDescriptor& list)
{
    QList<Decimal4> out;
    // With no totals fields, the result is an empty list and no query runs.
    if (list.totals.isEmpty())
        return out;
    ListDescriptor inner = list;
    // The copy loses its ORDER BY because it only feeds the outer aggregate.
    inner.orderBy.clear();
    QStringList terms;
    for (int i = 0; i < list.totals.size(); ++i)
        terms << QStringLiteral("COALESCE(CAST(SUM(%1) AS BIGINT), 0) AS s%2").arg(list.totals.at(i)).arg(i);
    Query q(db, QStringLiteral("SELECT %1 FROM (%2) AS t").arg(terms.join(QStringLiteral(", ")), inner.sql()));
    // The inner list's values bind in its own order, because the outer select adds no
    // placeholders.
    for (const QVariant& a : list.args)
        q.add(a);
    q.exec();
    // If no row comes back, every total is reported as zero.
    const bool any = q.next();
    for (int i = 0; i < list.totals.size(); ++i)
        out << (any ? q.number(QStringLiteral("s%1").arg(i)) : Decimal4());
    return out;
}

QString documentsTitle(Family family) { return word(family, "采购单据汇总表", "销售单据汇总表", "异动单据汇总表"); }
QString detailTitle(Family family) { return word(family, "采购明细表", "销售明细表", "库存异动明细表"); }
QString summaryTitle(Family family) { return word(family, "采购统计表", "销售统计表", "库存异动统计表"); }
QString negativeLegend(Family family)
{
    return word(family, "数量＜0：采购退货", "数量＜0：销售退货", "数量＜0：异动出库");
}

} // namespace DocumentReports

#include "core/Session.h"

namespace DocumentReports {

QString queryRight(Family family)
{
    // A value outside the enum gives an empty right.
    switch (family) {
    case Family::Purchase: return Rights::PurchaseQuery;
    case Family::Sales: return Rights::SalesQuery;
    case Family::Movement: return Rights::MovementQuery;
    }
    return {};
}

bool mayManage(const Session& session, Family family)
{
    // Holding any one of the kind's manage rights is enough. A kind with an empty list gives
    // false.
    for (const QString& r : kindOf(family).manageRights)
        if (session.has(r))
            return true;
    return false;
}

} // namespace DocumentReports
