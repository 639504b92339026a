#pragma once

#include <QList>
#include <QString>
#include <functional>

// Reading the cells of one sheet of an Excel workbook: .xlsx (the zipped XML of Office 2007 and
// later) and the legacy .xls (BIFF, Excel 97-2003). The format is told by the file's content,
// not its name.
namespace Workbook {

struct Cell
{
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    // Text: the text. Number: the number as the file writes it ("12.5", "6.9E+12"), which keeps
    // every digit the file holds.
    QString value;
};
using Row = QList<Cell>;

// Every row of the sheet named `sheet`, the first row of the sheet first; an empty row stays in
// its place (as an empty list). False with a reason when the file cannot be read or has no such
// sheet. `rowsRead`, when given, hears now and then how many rows have been read.
bool readSheet(const QString& path, const QString& sheet, QList<Row>* rows, QString* error,
               const std::function<void(int)>& rowsRead = {});

} // namespace Workbook
