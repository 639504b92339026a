/*
 * Implements the goods records in table sp. add and update take typed texts through takeTyped,
 * which drops any typed kcje, merges the rest, checks lb, ppgg, txm and dw in that order, then
 * sets kcje to kcsl × kcjg rounded to two places. A Decimal4 range error from the merge or the
 * product becomes a refusal on kcsl. add fills a missing txm from the name's simple code and
 * inserts with ppgg, txm and dw unique together; update reads, merges and rewrites inside a write
 * transaction. The rest regenerates codes, builds list conditions and sums stock.
 */
#include "masterdata/Goods.h"

#include "core/BoxText.h"
#include "core/Schema.h"
#include "masterdata/HanZiSimpleCode.h"

using MasterData::SqlFilter;
using MasterData::Texts;

namespace Goods {

namespace {

Outcome checkRequired(const Record& r)
{
    // The list order decides which empty field's message is reported first.
    static const QList<QPair<QString, QString>> required{{"lb", Msg::EmptyCategory},
                                                         {"ppgg", Msg::EmptyName},
                                                         {"txm", Msg::EmptyCode},
                                                         {"dw", Msg::EmptyUnit}};
    for (const auto& [field, message] : required)
        if (r.text(field).isEmpty())
            return Outcome::refused(message, field);
    return Outcome::done();
}

QString likeArg(const QString& typed) { return Query::likePattern(typed.trimmed()); }

// Takes the typed values over *r, then checks the required fields and sets the stock value,
// which always follows quantity × price; a typed one is not taken. A required field's message
// comes before a number's, as the dialog checks them.
Outcome takeTyped(const Texts& values, Record* r)
{
    Texts typed = values;
    typed.remove("kcje");
    const Outcome numbers = MasterData::takeTyped(typed, r);
    if (Outcome req = checkRequired(*r); !req.ok)
        return req;
    if (!numbers.ok)
        return numbers;
    // For example a kcsl of 2 and a kcjg of 1.234 give 2.468, stored as 2.47.
    r->set("kcje", (r->number("kcsl") * r->number("kcjg")).round2());
    return Outcome::done();
}

} // namespace

const QStringList& numberFields()
{
    static const QStringList f = [] {
        QStringList out;
        for (const QString& name : Schema::table("sp")->formFields())
            if (Schema::kind("sp", name) == Schema::Kind::Number)
                out << name;
        return out;
    }();
    return f;
}

const QStringList& textFields()
{
    static const QStringList f = [] {
        QStringList out;
        for (const QString& name : Schema::table("sp")->formFields())
            if (Schema::kind("sp", name) == Schema::Kind::Text)
                out << name;
        return out;
    }();
    return f;
}

Outcome add(Db& db, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("sp", values); !r.ok)
        return r;
    // The dialog writes the name's simple code into the code box as the name is typed.
    Texts typed = values;
    // Only an absent txm is generated; a txm sent empty stays empty and is refused with EmptyCode.
    if (!typed.contains("txm"))
        typed["txm"] = HanZiSimpleCode::goodsCode(boxText(typed.value("ppgg")));
    try {
        Record v("sp");
        if (Outcome r = takeTyped(typed, &v); !r.ok)
            return r;
        return MasterData::insertUnique(db, v, {"ppgg", "txm", "dw"}, Msg::Duplicate, "txm");
    } catch (const Decimal4::RangeError& e) {
        // The range error's own text is shown, with focus on the stock quantity.
        return Outcome::refused(QString::fromUtf8(e.what()), "kcsl");
    }
}

Outcome update(Db& db, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("sp", values); !r.ok)
        return r;
    try {
        WriteTransaction tx(db);
        std::optional<Record> v = readRecord(db, "sp", id);
        if (!v)
            return MasterData::warned(Msg::NothingToEdit);
        // The dialog's texts are written back trimmed, typed or not.
        for (const QString& f : textFields())
            v->set(f, v->text(f));
        if (Outcome r = takeTyped(values, &*v); !r.ok)
            return r;
        // Only the form fields and the recomputed kcje are written back.
        updateRecord(db, id, v->pick(Schema::table("sp")->formFields() << "kcje"));
        tx.commit();
        return Outcome::done(QString::number(id));
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    } catch (const Decimal4::RangeError& e) {
        return Outcome::refused(QString::fromUtf8(e.what()), "kcsl");
    }
}

Outcome remove(Db& db, qint64 id)
{
    return MasterData::removeRow(db, QStringLiteral("sp"), id, Msg::NothingToDelete);
}

// Ids with no row are skipped and not counted. Every update runs in one transaction, and on a
// database error *changed is left untouched.
Outcome regenerateCodes(Db& db, const QList<qint64>& ids, int* changed)
{
    int n = 0;
    try {
        WriteTransaction tx(db);
        Query read(db, "SELECT ppgg FROM sp WHERE id = ?");
        Query write(db, "UPDATE sp SET txm = ? WHERE id = ?");
        for (const qint64 id : ids) {
            read.add(id).exec();
            if (!read.next())
                continue;
            const QString code = HanZiSimpleCode::goodsCode(read.text("ppgg"));
            // The read statement's result is finished before the update runs and before the
            // statement is executed again for the next id.
            read.raw().finish();
            write.add(code).add(id).exec();
            ++n;
        }
        tx.commit();
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    }
    if (changed)
        *changed = n;
    return Outcome::done(QString::number(n));
}

const QStringList& stockFilterItems()
{
    static const QStringList items{"全部", "库存＞0", "库存＝0", "库存＜0"};
    return items;
}

SqlFilter where(const Filter& filter)
{
    SqlFilter out;
    QStringList parts;
    auto contains = [&](const QString& field, const QString& typed) {
        // An empty box does not widen the list: it requires the field to be non-empty, so goods
        // with an empty lb, txm or ppgg never appear through this condition.
        if (typed.trimmed().isEmpty()) {
            parts << field + " <> ''";
        } else {
            parts << field + " LIKE ? ESCAPE '\\'";
            out.args << likeArg(typed);
        }
    };
    contains("lb", filter.lb);
    contains("txm", filter.txm);
    contains("ppgg", filter.ppgg);
    switch (filter.stock) {
    case StockFilter::All:
        break;
    case StockFilter::Positive:
        parts << "kcsl > 0";
        break;
    case StockFilter::Zero:
        parts << "kcsl = 0";
        break;
    case StockFilter::Negative:
        parts << "kcsl < 0";
        break;
    }
    out.where = parts.join(" AND ");
    return out;
}

SqlFilter categoryWhere(const QString& category)
{
    // An empty category gives a filter with no condition, which lists all goods.
    if (category.isEmpty())
        return {};
    return {"lb = ?", {category}};
}

QString listSql(const Db& db, const SqlFilter& filter, const QString& columns)
{
    return "SELECT " + columns + " FROM sp" + filter.whereClause() + " ORDER BY " + db.nameOrder("ppgg");
}

Totals totals(const Db& db, const SqlFilter& filter)
{
    // The filter's arguments are bound in the order its placeholders appear.
    Query q(db, "SELECT sum(kcsl) AS zsl, sum(kcje) AS zje FROM sp" + filter.whereClause());
    for (const QVariant& a : filter.args)
        q.add(a);
    q.exec();
    Totals t;
    // The sums are raw Decimal4 values; with no matching rows they are NULL, which toLongLong
    // reads as 0, so the totals are zero.
    if (q.next()) {
        t.quantity = Decimal4::fromRaw(q.value("zsl").toLongLong());
        t.value = Decimal4::fromRaw(q.value("zje").toLongLong());
    }
    return t;
}

} // namespace Goods
