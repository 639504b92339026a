/*
 * Exports an open DataGrid's rows to a new .xlsx file and opens it. GridToExcel builds a streaming
 * table from the grid's RowSet and picks a directory and an unused file name. It runs Xlsx::write
 * behind a window-modal progress dialog, then either reports the failure or hands the file to the
 * open callback.
 */
#include "printing/ui/GridToExcel.h"
#include "core/Messages.h"

#include "printing/Sources.h"
#include "printing/XlsxExport.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString exportDirectory(const GridExportOptions& options)
{
    if (!options.directory.isEmpty())
        return options.directory;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir() && QFileInfo(docs).isWritable())
        return docs;
    return QDir::tempPath();
}

// A new file for each export: the list's title and the moment, never overwriting one.
QString newFilePath(const QString& dir, const QString& title, const QDateTime& now)
{
    QString base = title.trimmed();
    // Characters not allowed in Windows file names, and whitespace, become underscores; if the
    // name already exists, -2, -3 and so on are appended before .xlsx until a name is free.
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\s]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("导出");
    base += now.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    QString path = QDir(dir).filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(dir).filePath(QStringLiteral("%1-%2.xlsx").arg(base).arg(n));
    return path;
}

} // namespace

QString GridToExcel(AppContext& ctx, DataGrid& grid, const QString& title,
                    const GridExportOptions& options)
{
    QWidget* parent = grid.window();
    if (!grid.isOpen()) {
        ctx.prompt().warn(CommonMsg::ListNotOpen, parent);
        return {};
    }
    // Every row of the list in the grid's order, streamed: a large list is not read into the
    // grid for its export.
    const Xlsx::ExportTable table = Print::exportTable(std::shared_ptr<RowSet>(grid.rows(), [](RowSet*) {}));
    const int rows = table.rowCount();

    // A maximum of at least 1 keeps a normal bar for an empty list; an empty cancel text means no
    // cancel button, and the callback always returns true, so the export runs to the end.
    QProgressDialog progress(QStringLiteral("正在导出数据……"), QString(), 0, qMax(rows, 1), parent);
    progress.setWindowTitle(QStringLiteral("导出"));
    progress.setObjectName("exportProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Without auto close and auto reset, the dialog stays at the last row until close() below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    const QString path = newFilePath(exportDirectory(options), title, ctx.clock().now());
    const Outcome r = Xlsx::write(
        path, table,
        [&progress](int done, int) {
            progress.setValue(done);
            QCoreApplication::processEvents(); // the program stays responsive meanwhile
            return true;
        },
        title);
    progress.close();
    if (!r.ok) {
        ctx.prompt().info(r.detail.isEmpty() ? r.message : r.message + u'\n' + r.detail, parent);
        return {};
    }
    const auto open = options.open ? options.open : [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    // A failed open still returns the path, since the file is already written; the user is told
    // where it is.
    if (!open(QUrl::fromLocalFile(path)))
        ctx.prompt().info(
            QStringLiteral("电脑没有安装可以打开Excel文件的程序，导出的数据已保存在：\n%1").arg(path),
            parent);
    return path;
}
