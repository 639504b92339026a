#pragma once

#include "masterdata/MasterData.h"

#include <QStringList>

// The goods catalogue (table sp): add, edit, delete, the query conditions of the catalogue and
// the stock list, and the batch pinyin codes.
namespace Goods {

namespace Msg {
inline const QString EmptyCategory = QStringLiteral("类别不可为空！");
inline const QString EmptyName = QStringLiteral("商品名称不可为空！");
inline const QString EmptyCode = QStringLiteral("商品编码不可为空！");
inline const QString EmptyUnit = QStringLiteral("计量单位不可为空！");
inline const QString Duplicate = QStringLiteral("商品不可重复！");
inline const QString NothingToEdit = QStringLiteral("没有商品可修改！");
inline const QString NothingToDelete = QStringLiteral("没有商品可删除！");
inline const QString DeleteQuestion =
    QStringLiteral("确定要删除此商品么？\r\r一旦删除，对应的库存资料也会删除");
} // namespace Msg

// The dialog's fields (the schema's form of sp) that hold numbers, in its order; and those
// that hold texts.
const QStringList& numberFields();
const QStringList& textFields();

// Adds an article. Texts are trimmed, numbers rounded as typed to two decimals (the boxes take no
// minus), the stock value is stock quantity × stock price rounded to two decimals; without a
// code the name's simple code is the code, as the dialog fills it in. A second article with the
// same name, code and unit is refused. detail = the new id.
Outcome add(Db& db, const MasterData::Texts& values);
// Changes the fields given (the others keep their stored values); no duplicate check.
Outcome update(Db& db, qint64 id, const MasterData::Texts& values);
Outcome remove(Db& db, qint64 id);

// Sets the code of each listed article to the simple code of its name, in one transaction.
// Returns the number of articles changed through *changed.
Outcome regenerateCodes(Db& db, const QList<qint64>& ids, int* changed = nullptr);

enum class StockFilter { All, Positive, Zero, Negative };
// The query dialog's combo box items, in StockFilter order.
const QStringList& stockFilterItems();

struct Filter
{
    QString lb;
    QString txm;
    QString ppgg;
    StockFilter stock = StockFilter::All;
};

// The query dialog's condition: each box a substring of its field. Like the catalogue always
// did, an empty box still asks for a non-empty field, so an article stored without category,
// code or name is listed by the tree's "全部类别" only.
MasterData::SqlFilter where(const Filter& filter);
// The category tree's choice; an empty category (the root node) lists everything.
MasterData::SqlFilter categoryWhere(const QString& category);

// The catalogue grid's columns, in its order (the record number last, hidden).
inline const QString GridColumns = QStringLiteral(
    "txm, ppgg, dw, jj, xjpf, xjls, kcsl, kcjg, kcje, slt, jet, ms, bz, lb, id");
// "SELECT <columns> FROM sp" + condition + "ORDER BY ppgg" (names in pinyin order): the
// catalogue's, the stock list's and the goods pickers' rows.
QString listSql(const Db& db, const MasterData::SqlFilter& filter,
                const QString& columns = QStringLiteral("*"));

struct Totals
{
    Decimal4 quantity;
    Decimal4 value;
};
// Sums of stock quantity and stock value under a condition (the stock list's status panels).
Totals totals(const Db& db, const MasterData::SqlFilter& filter);

} // namespace Goods
