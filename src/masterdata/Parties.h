#pragma once

#include "masterdata/MasterData.h"

#include <QStringList>

// Suppliers (ghs) and customers (kh): two address books with the same nine fields, one
// implementation described by the texts of each.
struct PartyKind
{
    QString table;          // "ghs" / "kh"
    QString listCaption;    // "厂商资料"
    QString addCaption;     // "新增厂商资料"
    QString editCaption;    // "修改厂商资料"
    QString duplicateName;  // "厂商名称不可重复！"
    QString nothingToEdit;
    QString nothingToDelete;
    QString deleteQuestion;
    QString importCaption;  // "导入厂商资料"
    QString importFile;     // "数据导入模版/厂商资料.xls"
    QString printSuffix;    // "厂商资料表"
    QString deleteMenuItem; // objectName of the grid's context menu item "删除"
    QString nothingToChoose; // the picker's "没有厂商可选择！"; also for a name not in the table

    static const PartyKind& suppliers();
    static const PartyKind& customers();
    static const PartyKind* byTable(const QString& table);
};

namespace Parties {

namespace Msg {
inline const QString EmptyName = QStringLiteral("名称不可为空！");
inline const QString PostcodeTooLong = QStringLiteral("邮政编码最多6个字符！");
} // namespace Msg

constexpr int PostcodeLength = 6;

// The nine fields in the dialog's order (Edit1 … Edit9), the schema's form of the table.
const QStringList& dialogFields();
// The grid's column order.
const QStringList& gridFields();

// Adds a record with the nine trimmed values; the name is required and unique in its table.
// detail = the new id.
Outcome add(Db& db, const PartyKind& kind, const MasterData::Texts& values);
// Changes the fields given; the name stays required but is not checked for duplicates.
Outcome update(Db& db, const PartyKind& kind, qint64 id, const MasterData::Texts& values);
// Documents and payments that carry the name keep it.
Outcome remove(Db& db, const PartyKind& kind, qint64 id);

struct Filter
{
    QString mc;
    QString lxr;
    QString lxdh;
    QString lxdz;
};
// The name box always takes part (a substring of the name); the contact, telephone and address
// boxes only when something is typed in them, so a name part alone also finds records whose
// contact fields are empty.
MasterData::SqlFilter where(const Filter& filter);
// "SELECT * FROM <table>" + condition + "ORDER BY id".
QString listSql(const PartyKind& kind, const MasterData::SqlFilter& filter);

} // namespace Parties
