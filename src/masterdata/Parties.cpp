/*
 * Describes suppliers and customers as two PartyKind text sets over one shared implementation, and
 * checks, writes and filters their records. A caller picks a kind, or looks it up by table name
 * through byTable, and passes it to add, update or remove, which take the table and message texts
 * from it. Both add and update go through check() before anything is written. where() and
 * listSql() build the list statement, with the placeholder arguments in the same order as their
 * conditions.
 */
#include "masterdata/Parties.h"

#include "core/Schema.h"
#include "core/BoxText.h"

using MasterData::SqlFilter;
using MasterData::Texts;

const PartyKind& PartyKind::suppliers()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference and the pointers byTable hands out stay valid.
    static const PartyKind k{"ghs",
                             "厂商资料",
                             "新增厂商资料",
                             "修改厂商资料",
                             "厂商名称不可重复！",
                             "没有厂商可修改！",
                             "没有厂商可删除！",
                             "确定要删除此厂商么？",
                             "导入厂商资料",
                             "数据导入模版/厂商资料.xls",
                             "厂商资料表",
                             "N2",
                             "没有厂商可选择！"};
    return k;
}

const PartyKind& PartyKind::customers()
{
    static const PartyKind k{"kh",
                             "客户资料",
                             "新增客户资料",
                             "修改客户资料",
                             "客户名称不可重复！",
                             "没有客户可修改！",
                             "没有客户可删除！",
                             "确定要删除此客户么？",
                             "导入客户资料",
                             "数据导入模版/客户资料.xls",
                             "客户资料表",
                             "N1",
                             "没有客户可选择！"};
    return k;
}

// Any other table name, the empty one included, gives nullptr, so callers must test the result.
const PartyKind* PartyKind::byTable(const QString& table)
{
    if (table == suppliers().table)
        return &suppliers();
    if (table == customers().table)
        return &customers();
    return nullptr;
}

namespace Parties {

namespace {

// Runs on the merged record, so an update that leaves out mc still passes when the stored name is
// non-empty. The refusal names its field so a dialog can focus it. Length counts UTF-16 units, so
// a 7-character postcode is refused.
Outcome check(const Record& v)
{
    if (v.text("mc").isEmpty())
        return Outcome::refused(Msg::EmptyName, "mc");
    if (v.text("yb").size() > PostcodeLength)
        return Outcome::refused(Msg::PostcodeTooLong, "yb");
    return Outcome::done();
}

} // namespace

const QStringList& dialogFields()
{
    // Read once from the ghs schema and used for both kinds.
    static const QStringList f = Schema::table("ghs")->formFields();
    return f;
}

const QStringList& gridFields()
{
    static const QStringList f{"mc", "lxr", "lxdh", "lxcz", "lxdz", "yb", "yhmc", "yhzh", "bz"};
    return f;
}

Outcome add(Db& db, const PartyKind& kind, const Texts& values)
{
    // Field names are checked before any record is built or any row is read.
    if (Outcome r = MasterData::checkFieldNames(kind.table, values); !r.ok)
        return r;
    Record v(kind.table);
    MasterData::takeTyped(values, &v); // texts only
    if (Outcome r = check(v); !r.ok)
        return r;
    // mc is the uniqueness key; a clash returns the kind's duplicateName text with field mc.
    return MasterData::insertUnique(db, v, {"mc"}, kind.duplicateName, "mc");
}

Outcome update(Db& db, const PartyKind& kind, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames(kind.table, values); !r.ok)
        return r;
    try {
        // Read, check and write share one transaction; every early return leaves without calling
        // commit().
        WriteTransaction tx(db);
        std::optional<Record> v = readRecord(db, kind.table, id);
        if (!v)
            return MasterData::warned(kind.nothingToEdit);
        MasterData::takeTyped(values, &*v);
        if (Outcome r = check(*v); !r.ok)
            return r;
        // Only the dialogFields columns are written back, so the other columns of the row are not
        // set here.
        updateRecord(db, id, v->pick(dialogFields()));
        tx.commit();
        return Outcome::done(QString::number(id));
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    }
}

Outcome remove(Db& db, const PartyKind& kind, qint64 id)
{
    return MasterData::removeRow(db, kind.table, id, kind.nothingToDelete);
}

SqlFilter where(const Filter& filter)
{
    SqlFilter out;
    // The name condition is always first, and its argument is always first too, so the ?
    // placeholders and the args stay in the same order.
    QStringList parts{"mc LIKE ? ESCAPE '\\'"};
    out.args << Query::likePattern(filter.mc.trimmed());
    // A box adds its condition and its argument together, and only when it is non-blank after
    // trimming. Example: mc "a" and lxdh "138" give "mc LIKE ? ESCAPE '\' AND lxdh LIKE ? ESCAPE
    // '\'" with two args.
    auto optional = [&](const QString& field, const QString& typed) {
        if (typed.trimmed().isEmpty())
            return;
        parts << field + " LIKE ? ESCAPE '\\'";
        out.args << Query::likePattern(typed.trimmed());
    };
    optional("lxr", filter.lxr);
    optional("lxdh", filter.lxdh);
    optional("lxdz", filter.lxdz);
    out.where = parts.join(" AND ");
    return out;
}

QString listSql(const PartyKind& kind, const SqlFilter& filter)
{
    // Ordering by id keeps the row order the same from one reload to the next.
    return "SELECT * FROM " + kind.table + filter.whereClause() + " ORDER BY id";
}

} // namespace Parties
