#include "masterdata/Parties.h"

#include "core/BoxText.h"

using MasterData::SqlFilter;
using MasterData::Texts;

const PartyKind& PartyKind::suppliers()
{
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

Outcome check(const Texts& v)
{
    if (v.value("mc").isEmpty())
        return Outcome::refused(Msg::EmptyName, "mc");
    if (v.value("yb").size() > PostcodeLength)
        return Outcome::refused(Msg::PostcodeTooLong, "yb");
    return Outcome::done();
}

void bindAll(Query& q, const Texts& v)
{
    for (const QString& f : dialogFields())
        q.bind(":" + f, v.value(f));
}

} // namespace

const QStringList& dialogFields()
{
    static const QStringList f{"mc", "lxr", "lxdh", "lxdz", "lxcz", "yb", "yhmc", "yhzh", "bz"};
    return f;
}

const QStringList& gridFields()
{
    static const QStringList f{"mc", "lxr", "lxdh", "lxcz", "lxdz", "yb", "yhmc", "yhzh", "bz"};
    return f;
}

QString label(const QString& field)
{
    static const QMap<QString, QString> labels{
        {"mc", "名称"},       {"lxr", "联系人"},     {"lxdh", "联系电话"},
        {"lxdz", "联系地址"}, {"lxcz", "传真号码"},  {"yb", "邮政编码"},
        {"yhmc", "开户银行"}, {"yhzh", "银行帐号"}, {"bz", "备注说明"}};
    return labels.value(field, field);
}

Outcome add(Db& db, const PartyKind& kind, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames(kind.table, values); !r.ok)
        return r;
    Texts v;
    for (const QString& f : dialogFields())
        v[f] = boxText(values.value(f));
    if (Outcome r = check(v); !r.ok)
        return r;
    return MasterData::insertUnique(
        db, QStringLiteral("SELECT id FROM %1 WHERE mc = ?").arg(kind.table), {v["mc"]},
        kind.duplicateName, "mc",
        QStringLiteral("INSERT INTO %1 (mc, lxr, lxdh, lxdz, lxcz, yb, yhmc, yhzh, bz) "
                       "VALUES (:mc, :lxr, :lxdh, :lxdz, :lxcz, :yb, :yhmc, :yhzh, :bz)")
            .arg(kind.table),
        [&v](Query& q) { bindAll(q, v); });
}

Outcome update(Db& db, const PartyKind& kind, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames(kind.table, values); !r.ok)
        return r;
    try {
        WriteTransaction tx(db);
        Query cur(db, QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(kind.table));
        cur.add(id).exec();
        if (!cur.next())
            return MasterData::warned(kind.nothingToEdit);
        Texts v;
        for (const QString& f : dialogFields())
            v[f] = values.contains(f) ? boxText(values.value(f)) : cur.text(f);
        cur.raw().finish();
        if (Outcome r = check(v); !r.ok)
            return r;
        Query q(db, QStringLiteral("UPDATE %1 SET mc = :mc, lxr = :lxr, lxdh = :lxdh, "
                                   "lxdz = :lxdz, lxcz = :lxcz, yb = :yb, yhmc = :yhmc, "
                                   "yhzh = :yhzh, bz = :bz WHERE id = :id")
                        .arg(kind.table));
        bindAll(q, v);
        q.bind(":id", id);
        q.exec();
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
    QStringList parts{"mc LIKE ? ESCAPE '\\'"};
    out.args << Query::likePattern(filter.mc.trimmed());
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
    return "SELECT * FROM " + kind.table + filter.whereClause() + " ORDER BY id";
}

} // namespace Parties
