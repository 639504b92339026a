#pragma once

#include "core/Db.h"
#include "core/Outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

// Loading goods, suppliers, customers and employees in bulk from a workbook whose sheet
// "Sheet1" has a header row of the fields' captions, in any order.
namespace Import {

namespace Msg {
inline const QString SourceEmpty = QStringLiteral("导入源文件不可为空！");
inline const QString Done = QStringLiteral("批量导入成功!");
inline const QString Failed = QStringLiteral("批量导入失败!");
inline const QString ChooseTitle = QStringLiteral("选择正确的源文件");
inline const QString Filter = QStringLiteral("Excel文件(*.xls *.xlsx)");
} // namespace Msg

inline const QString SheetName = QStringLiteral("Sheet1");
inline const QString TemplateFolder = QStringLiteral("数据导入模版");

struct Target
{
    QString table;        // sp, ghs, kh, yg
    QString caption;      // the dialog's caption: "导入商品资料" …
    QString templateName; // "商品资料.xlsx" …
    QStringList fields;   // the fields filled, in the order of the template's columns
    QString uniqueField;  // rows whose value here is taken already are skipped; empty: none
};

const QList<Target>& targets();
const Target* target(const QString& table); // nullptr for another table
// The heading of a field's column: the schema's caption.
QString heading(const Target& t, const QString& field);
// Where a target's template lies: `dir`/数据导入模版/<templateName>.
QString templatePath(const QString& dir, const Target& t);

// Writes the target's template (one header row on sheet "Sheet1"), replacing the file.
Outcome writeTemplate(const Target& t, const QString& path);
// Writes every missing template into `dir`/数据导入模版 (made when missing).
Outcome writeMissingTemplates(const QString& dir);

// Called now and then with the rows done and the rows in all; while the workbook is still being
// read, with the rows read and 0.
using Progress = std::function<void(int done, int total)>;

// Imports the workbook into the target's table in one transaction: a failure inserts nothing.
// Columns are found by their heading; a blank cell is '' or 0; an entirely blank row is skipped;
// a whole number in a text column is written as plain digits; a text that is no number in a
// number column, or a number out of range, fails the import. On success the message is Msg::Done
// and the detail the number of rows inserted; on failure the message is Msg::Failed and the
// detail says why.
Outcome importWorkbook(Db& db, const Target& t, const QString& path, const Progress& progress = {});

} // namespace Import
