#pragma once

#include "core/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Writes what a list shows into an .xlsx workbook: a title row, every used column formatted as
// text ("@") so codes like 00123 and long numbers stay as shown, hidden columns kept as empty
// columns in their position, texts trimmed, rows in the given order. Written with libxlsxwriter
// in constant-memory mode, so memory does not grow with the number of rows.
namespace Xlsx {

struct ExportColumn
{
    QString title;
    bool hidden = false;
};

struct ExportTable
{
    QList<ExportColumn> columns; // in display order: column i goes to Excel column i + 1
    std::function<int()> rowCount = [] { return 0; };
    std::function<QString(int row, int column)> text = [](int, int) { return QString(); };

    // A table held in memory; each row lists the texts of every column.
    static ExportTable fromRows(const QList<ExportColumn>& columns, const QList<QStringList>& rows);
};

// Called every few rows and at the end; return false to stop (the rows so far stay in the file).
using Progress = std::function<bool(int rowsDone, int rowCount)>;

// The message of a failed export.
QString failedMessage();

// Outcome::detail holds the path written. Refused with failedMessage() (and the reason in
// detail) when the file cannot be written or the export is stopped.
Outcome write(const QString& path, const ExportTable& table, const Progress& progress = {},
              const QString& sheetTitle = {});

} // namespace Xlsx
