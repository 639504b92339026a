#pragma once

#include "core/Db.h"
#include "core/Outcome.h"

#include <QString>
#include <QStringList>

// The small lists of names: categories (table lb) and units (table dw) that goods choose from,
// and the reasons of stock movements (table rklx, field lx). One implementation; each list is
// described by its texts.
struct NameListKind
{
    QString table;          // "lb" / "dw" / "rklx"
    QString pickerCaption;  // "商品类别设置"
    QString columnTitle;    // "类别"
    QString addCaption;     // "新增商品类别"
    QString editCaption;    // "修改商品类别"
    QString emptyName;      // "商品类别不可为空！"
    QString duplicateName;  // "商品类别不可重复！"
    QString nothingToChoose;
    QString nothingToEdit;
    QString nothingToDelete;
    QString deleteQuestion;
    bool sortable;          // title click sorts (categories, reasons)
    QString field = {};     // the name field; empty: named like the table
    bool renamable = true;  // the list's window offers "修改" (not the reasons)

    QString nameField() const { return field.isEmpty() ? table : field; }

    static const NameListKind& categories();
    static const NameListKind& units();
    static const NameListKind* byTable(const QString& table);
};

namespace NameLists {

struct Entry
{
    qint64 id;
    QString name;
};

// The list in id order, as the picker shows it.
QList<Entry> entries(const Db& db, const NameListKind& kind);
QStringList names(const Db& db, const NameListKind& kind);

// Adds a trimmed name; refuses an empty one and one already in the list. detail = new id.
Outcome add(Db& db, const NameListKind& kind, const QString& typed);
// Renames without the duplicate check (two rows may then share a name).
Outcome rename(Db& db, const NameListKind& kind, qint64 id, const QString& typed);
// Goods that carry the name keep it: they hold a copy of the text.
Outcome remove(Db& db, const NameListKind& kind, qint64 id);

} // namespace NameLists
