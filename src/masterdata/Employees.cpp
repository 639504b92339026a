#include "masterdata/Employees.h"

#include "core/BoxText.h"

#include <QRegularExpression>

using MasterData::SqlFilter;
using MasterData::Texts;

namespace Employees {

namespace {

const QStringList& textFields()
{
    static const QStringList f{"xm", "xb", "zw", "bm", "dh", "dz", "sfz", "bz"};
    return f;
}

struct Values
{
    Texts text;
    Decimal4 salary;
};

Outcome prepare(const Texts& typed, Values* v)
{
    for (const QString& f : textFields())
        if (typed.contains(f))
            v->text[f] = boxText(typed.value(f));
    // A small "x" at the end is the same check digit.
    QString& sfz = v->text["sfz"];
    if (sfz.endsWith(u'x'))
        sfz[sfz.size() - 1] = u'X';
    if (v->text.value("xm").isEmpty())
        return Outcome::refused(Msg::EmptyName, "xm");
    if (v->text.value("xb").isEmpty())
        return Outcome::refused(Msg::EmptySex, "xb");
    if (typed.contains("jbgz")) {
        QString message;
        const auto n = MasterData::typedNumber(typed.value("jbgz"), label("jbgz"), &message);
        if (!n)
            return Outcome::refused(message, "jbgz");
        v->salary = *n;
    }
    if (!isIdentityNumber(v->text.value("sfz")))
        return Outcome::refused(Msg::BadIdentity, "sfz");
    return Outcome::done();
}

void bindAll(Query& q, const Values& v)
{
    for (const QString& f : textFields())
        q.bind(":" + f, v.text.value(f));
    q.bind(":jbgz", v.salary);
}

} // namespace

const QStringList& sexes()
{
    static const QStringList s{"男", "女"};
    return s;
}

const QStringList& filterSexes()
{
    static const QStringList s{"全部", "男", "女"};
    return s;
}

const QStringList& fields()
{
    static const QStringList f{"xm", "xb", "zw", "bm", "dh", "dz", "jbgz", "sfz", "bz"};
    return f;
}

QString label(const QString& field)
{
    static const QMap<QString, QString> labels{
        {"xm", "姓名"},       {"xb", "性别"},     {"zw", "职务"},
        {"bm", "部门"},       {"dh", "联系电话"}, {"dz", "联系住址"},
        {"jbgz", "基本工资"}, {"sfz", "身份证号"}, {"bz", "备注说明"}};
    return labels.value(field, field);
}

bool isIdentityNumber(const QString& text)
{
    static const QRegularExpression re("^[0-9]*[0-9X]$|^$");
    return re.match(text).hasMatch();
}

Outcome add(Db& db, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("yg", values); !r.ok)
        return r;
    Values v;
    if (Outcome r = prepare(values, &v); !r.ok)
        return r;
    return MasterData::insertUnique(
        db, "SELECT id FROM yg WHERE xm = ?", {v.text["xm"]}, Msg::Duplicate, "xm",
        "INSERT INTO yg (xm, xb, zw, bm, dh, dz, jbgz, sfz, bz) "
        "VALUES (:xm, :xb, :zw, :bm, :dh, :dz, :jbgz, :sfz, :bz)",
        [&v](Query& q) { bindAll(q, v); });
}

Outcome update(Db& db, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("yg", values); !r.ok)
        return r;
    try {
        WriteTransaction tx(db);
        Query cur(db, "SELECT * FROM yg WHERE id = ?");
        cur.add(id).exec();
        if (!cur.next())
            return MasterData::warned(Msg::NothingToEdit);
        Values v;
        for (const QString& f : textFields())
            v.text[f] = cur.text(f);
        v.salary = cur.number("jbgz");
        cur.raw().finish();
        if (Outcome r = prepare(values, &v); !r.ok)
            return r;
        Query q(db, "UPDATE yg SET xm = :xm, xb = :xb, zw = :zw, bm = :bm, dh = :dh, dz = :dz, "
                    "jbgz = :jbgz, sfz = :sfz, bz = :bz WHERE id = :id");
        bindAll(q, v);
        q.bind(":id", id);
        q.exec();
        tx.commit();
        return Outcome::done(QString::number(id));
    } catch (const DbError& e) {
        return MasterData::dbFailure(e);
    }
}

Outcome remove(Db& db, qint64 id)
{
    return MasterData::removeRow(db, QStringLiteral("yg"), id, Msg::NothingToDelete);
}

SqlFilter where(const Filter& filter)
{
    SqlFilter out;
    QStringList parts{"xm LIKE ? ESCAPE '\\'"};
    out.args << Query::likePattern(filter.xm.trimmed());
    if (filter.xb == "男" || filter.xb == "女") {
        parts << "xb = ?";
        out.args << filter.xb;
    }
    auto optional = [&](const QString& field, const QString& typed) {
        if (typed.trimmed().isEmpty())
            return;
        parts << field + " LIKE ? ESCAPE '\\'";
        out.args << Query::likePattern(typed.trimmed());
    };
    optional("bm", filter.bm);
    optional("dh", filter.dh);
    out.where = parts.join(" AND ");
    return out;
}

QString listSql(const SqlFilter& filter)
{
    return "SELECT * FROM yg" + filter.whereClause() + " ORDER BY id";
}

} // namespace Employees
