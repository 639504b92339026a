#include "masterdata/Goods.h"

#include "core/BoxText.h"
#include "core/Schema.h"
#include "masterdata/HanZiSimpleCode.h"

using MasterData::SqlFilter;
using MasterData::Texts;

namespace Goods {

namespace {

struct Values
{
    QMap<QString, QString> text;
    QMap<QString, Decimal4> number;
};

Outcome checkRequired(const Values& v)
{
    static const QList<QPair<QString, QString>> required{{"lb", Msg::EmptyCategory},
                                                         {"ppgg", Msg::EmptyName},
                                                         {"txm", Msg::EmptyCode},
                                                         {"dw", Msg::EmptyUnit}};
    for (const auto& [field, message] : required)
        if (v.text.value(field).isEmpty())
            return Outcome::refused(message, field);
    return Outcome::done();
}

// Trims the texts and turns the typed numbers into values; refuses a text that is no number.
Outcome prepare(const Texts& typed, Values* v)
{
    for (const QString& f : textFields())
        v->text[f] = boxText(typed.value(f, v->text.value(f)));
    for (const QString& f : numberFields()) {
        if (!typed.contains(f))
            continue;
        QString message;
        // The dialog's boxes take no minus, except where a stored value is already negative.
        const auto n = MasterData::typedNumber(typed.value(f), Schema::caption("sp", f), &message,
                                               v->number.value(f).isNegative());
        if (!n)
            return Outcome::refused(message, f);
        v->number[f] = *n;
    }
    return Outcome::done();
}

void bindAll(Query& q, const Values& v)
{
    for (const QString& f : textFields())
        q.bind(":" + f, v.text.value(f));
    for (const QString& f : numberFields())
        q.bind(":" + f, v.number.value(f));
    q.bind(":kcje", (v.number.value("kcsl") * v.number.value("kcjg")).round2());
}

QString likeArg(const QString& typed) { return Query::likePattern(typed.trimmed()); }

// Takes the typed values over *v, then checks the required fields. The stock value always
// follows quantity × price; a typed one is not taken. A required field's message comes before a
// number's, as the dialog checks them.
Outcome takeTyped(const Texts& values, Values* v)
{
    Texts typed = values;
    typed.remove("kcje");
    if (Outcome r = prepare(typed, v); !r.ok) {
        if (Outcome req = checkRequired(*v); !req.ok)
            return req;
        return r;
    }
    return checkRequired(*v);
}

} // namespace

const QStringList& numberFields()
{
    static const QStringList f{"jj", "xjpf", "xjls", "slt", "jet", "kcsl", "kcjg"};
    return f;
}

const QStringList& textFields()
{
    static const QStringList f{"lb", "ppgg", "txm", "dw", "ms", "bz"};
    return f;
}

Outcome add(Db& db, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("sp", values); !r.ok)
        return r;
    Values v;
    for (const QString& f : numberFields())
        v.number[f] = Decimal4{};
    // The dialog writes the name's simple code into the code box as the name is typed.
    Texts typed = values;
    if (!typed.contains("txm"))
        typed["txm"] = HanZiSimpleCode::goodsCode(boxText(typed.value("ppgg")));
    if (Outcome r = takeTyped(typed, &v); !r.ok)
        return r;
    try {
        return MasterData::insertUnique(
            db, "SELECT id FROM sp WHERE ppgg = ? AND txm = ? AND dw = ?",
            {v.text["ppgg"], v.text["txm"], v.text["dw"]}, Msg::Duplicate, "txm",
            "INSERT INTO sp (lb, ppgg, txm, dw, jj, xjpf, xjls, slt, jet, kcsl, kcjg, kcje, ms, "
            "bz) VALUES (:lb, :ppgg, :txm, :dw, :jj, :xjpf, :xjls, :slt, :jet, :kcsl, :kcjg, "
            ":kcje, :ms, :bz)",
            [&v](Query& q) { bindAll(q, v); });
    } catch (const Decimal4::RangeError& e) {
        return Outcome::refused(QString::fromUtf8(e.what()), "kcsl");
    }
}

Outcome update(Db& db, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("sp", values); !r.ok)
        return r;
    try {
        WriteTransaction tx(db);
        Query cur(db, "SELECT * FROM sp WHERE id = ?");
        cur.add(id).exec();
        if (!cur.next())
            return MasterData::warned(Msg::NothingToEdit);
        Values v;
        for (const QString& f : textFields())
            v.text[f] = cur.text(f);
        for (const QString& f : numberFields())
            v.number[f] = cur.number(f);
        if (Outcome r = takeTyped(values, &v); !r.ok)
            return r;
        Query q(db, "UPDATE sp SET lb = :lb, ppgg = :ppgg, txm = :txm, dw = :dw, jj = :jj, "
                    "xjpf = :xjpf, xjls = :xjls, slt = :slt, jet = :jet, kcsl = :kcsl, "
                    "kcjg = :kcjg, kcje = :kcje, ms = :ms, bz = :bz WHERE id = :id");
        bindAll(q, v);
        q.bind(":id", id);
        q.exec();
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
    Query q(db, "SELECT sum(kcsl) AS zsl, sum(kcje) AS zje FROM sp" + filter.whereClause());
    for (const QVariant& a : filter.args)
        q.add(a);
    q.exec();
    Totals t;
    if (q.next()) {
        t.quantity = Decimal4::fromRaw(q.value("zsl").toLongLong());
        t.value = Decimal4::fromRaw(q.value("zje").toLongLong());
    }
    return t;
}

} // namespace Goods
