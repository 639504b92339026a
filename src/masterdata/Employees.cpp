/*
 * Implements the employee records in table yg: checks on typed texts, adding, changing and
 * deleting, and the list query's condition. add and update both pass the typed texts through
 * prepare, which merges them into a record with MasterData::takeTyped, upper-cases a final x of
 * sfz, then checks xm, xb, the numbers and sfz, in that order. add inserts with xm required to be
 * unique. update reads the stored row, applies the texts and writes the form fields back inside
 * one write transaction. where builds a parameterised condition that listSql appends.
 */
#include "masterdata/Employees.h"

#include "core/Schema.h"
#include "core/BoxText.h"

#include <QRegularExpression>

using MasterData::SqlFilter;
using MasterData::Texts;

namespace Employees {

namespace {

// Takes the typed values over *v and checks the whole record.
Outcome prepare(const Texts& typed, Record* v)
{
    // The merge's numeric outcome is held until after the name and sex checks, so their messages
    // come first.
    const Outcome number = MasterData::takeTyped(typed, v);
    // A small "x" at the end is the same check digit.
    if (QString sfz = v->text("sfz"); sfz.endsWith(u'x')) {
        // For example "11010x" becomes "11010X" before isIdentityNumber checks it.
        sfz[sfz.size() - 1] = u'X';
        v->set("sfz", sfz);
    }
    if (v->text("xm").isEmpty())
        return Outcome::refused(Msg::EmptyName, "xm");
    if (v->text("xb").isEmpty())
        return Outcome::refused(Msg::EmptySex, "xb");
    if (!number.ok)
        return number;
    if (!isIdentityNumber(v->text("sfz")))
        return Outcome::refused(Msg::BadIdentity, "sfz");
    return Outcome::done();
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
    static const QStringList f = Schema::table("yg")->formFields();
    return f;
}

bool isIdentityNumber(const QString& text)
{
    // An empty text matches, so the number is optional; "123X" matches, while "12X3" and "X"
    // followed by a digit do not.
    static const QRegularExpression re("^[0-9]*[0-9X]$|^$");
    return re.match(text).hasMatch();
}

Outcome add(Db& db, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("yg", values); !r.ok)
        return r;
    Record v("yg");
    if (Outcome r = prepare(values, &v); !r.ok)
        return r;
    return MasterData::insertUnique(db, v, {"xm"}, Msg::Duplicate, "xm");
}

Outcome update(Db& db, qint64 id, const Texts& values)
{
    if (Outcome r = MasterData::checkFieldNames("yg", values); !r.ok)
        return r;
    try {
        WriteTransaction tx(db);
        std::optional<Record> v = readRecord(db, "yg", id);
        if (!v)
            return MasterData::warned(Msg::NothingToEdit);
        if (Outcome r = prepare(values, &*v); !r.ok)
            return r;
        updateRecord(db, id, v->pick(fields()));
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
    // The name condition is always present, so every list binds at least one argument.
    QStringList parts{"xm LIKE ? ESCAPE '\\'"};
    out.args << Query::likePattern(filter.xm.trimmed());
    // "全部", or any other value, adds no sex condition.
    if (filter.xb == "男" || filter.xb == "女") {
        parts << "xb = ?";
        out.args << filter.xb;
    }
    // Department and phone constrain the list only when something was typed.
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
