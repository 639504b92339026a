#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class AppContext;
class DataGrid;

struct GridExportOptions
{
    QString directory; // where the workbook goes; empty: Documents, else the temporary folder
    std::function<bool(const QUrl&)> open; // opens the workbook; empty: the desktop's program
};

// "导出": writes what the grid shows (visible columns at their positions, rows in the current
// sort order) into a new workbook behind a progress dialog, then opens it in the desktop's
// spreadsheet program. Reports failures itself; returns the path written, or empty.
QString GridToExcel(AppContext& ctx, DataGrid& grid, const QString& title,
                    const GridExportOptions& options = {});
