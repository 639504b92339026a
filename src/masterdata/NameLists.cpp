/*
 * Holds the fixed descriptions of the category and unit lists and the operations shared by every
 * name list. Each operation builds a one-field Record named by nameField() and passes it to
 * MasterData's insertUnique, updateExisting or removeRow. This way each refusal carries the kind's
 * own texts.
 */
#include "masterdata/NameLists.h"

#include "core/BoxText.h"
#include "masterdata/MasterData.h"

const NameListKind& NameListKind::categories()
{
    // Built once on first call; field keeps its empty default, so the name field is the table name
    // "lb", and title clicks sort.
    static const NameListKind k{"lb",
                                "商品类别设置",
                                "类别",
                                "新增商品类别",
                                "修改商品类别",
                                "商品类别不可为空！",
                                "商品类别不可重复！",
                                "没有类别可选择！",
                                "没有类别可修改！",
                                "没有类别可删除！",
                                "确定要删除此类别么？",
                                true};
    return k;
}

const NameListKind& NameListKind::units()
{
    // Same layout as categories, but the unit list does not sort on a title click.
    static const NameListKind k{"dw",
                                "计量单位设置",
                                "计量单位",
                                "新增计量单位",
                                "修改计量单位",
                                "计量单位不可为空！",
                                "计量单位不可重复！",
                                "没有单位可选择！",
                                "没有单位可修改！",
                                "没有单位可删除！",
                                "确定要删除此单位么？",
                                false};
    return k;
}

const NameListKind* NameListKind::byTable(const QString& table)
{
    if (table == categories().table)
        return &categories();
    if (table == units().table)
        return &units();
    // Only "lb" and "dw" are found here; any other table name gives nullptr.
    return nullptr;
}

namespace NameLists {

QList<Entry> entries(const Db& db, const NameListKind& kind)
{
    QList<Entry> out;
    // Ordered by id, so entries appear in the order they were added.
    Query q(db, QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id").arg(kind.nameField(), kind.table));
    q.exec();
    while (q.next())
        out.append({q.integer("id"), q.text(kind.nameField())});
    return out;
}

QStringList names(const Db& db, const NameListKind& kind)
{
    QStringList out;
    for (const Entry& e : entries(db, kind))
        out << e.name;
    return out;
}

Outcome add(Db& db, const NameListKind& kind, const QString& typed)
{
    Record v(kind.table);
    v.set(kind.nameField(), typed);
    // The empty check reads the value back from the record, so it judges what set() stored rather
    // than the raw typed text.
    if (v.text(kind.nameField()).isEmpty())
        return Outcome::refused(kind.emptyName, kind.nameField());
    // Uniqueness is on the name field alone; a duplicate comes back warned, while an empty name is
    // a plain refusal.
    return MasterData::insertUnique(db, v, {kind.nameField()}, kind.duplicateName, kind.nameField());
}

Outcome rename(Db& db, const NameListKind& kind, qint64 id, const QString& typed)
{
    Record v(kind.table);
    v.set(kind.nameField(), typed);
    if (v.text(kind.nameField()).isEmpty())
        return Outcome::refused(kind.emptyName, kind.nameField());
    // No uniqueness check here, unlike add.
    return MasterData::updateExisting(db, id, v, kind.nothingToEdit);
}

Outcome remove(Db& db, const NameListKind& kind, qint64 id)
{
    return MasterData::removeRow(db, kind.table, id, kind.nothingToDelete);
}

} // namespace NameLists
