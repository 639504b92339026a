#pragma once

#include "core/Decimal4.h"
#include "core/RowSet.h"
#include "printing/Report.h"
#include "printing/ui/GridToExcel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class KeyNav;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the document lists, the ledger reports and the commission share: a row of command buttons
// over an optional legend, the read-only grid DBGrid1 with a status bar of sums ("总计" first),
// printing through a list form into the preview, export of what the grid shows, Esc closes.
class ReportWindow : public QWidget
{
    Q_OBJECT
public:
    using PreviewHandler =
        std::function<void(const Print::PrintForm&, const Print::Slots&, const Print::PrintRows&)>;

    DataGrid* grid() const { return m_grid; }
    // Tests take the preview's form, slots and rows instead of the modal preview.
    void setPreviewHandler(PreviewHandler handler) { m_preview = std::move(handler); }
    // Where "导出" writes and how it opens the workbook (tests).
    void setExportOptions(const GridExportOptions& options) { m_exportOptions = options; }
    // The last workbook "导出" wrote; empty when none.
    QString lastExport() const { return m_lastExport; }
    // The status bar as shown: "总计" and the sums.
    QStringList statusTexts() const;

public slots:
    void closeWindow();

protected:
    ReportWindow(AppContext& ctx, const QString& objectName, const QString& caption,
                 QWidget* parent);

    QPushButton* addButton(const char* name, const QString& text, std::function<void()> action);
    // A note above the grid; a colour gives it the small square of that colour in front.
    void addLegend(const QString& text, const QColor& square = {});
    // Where a window puts controls of its own at the top, before the buttons.
    QHBoxLayout* topBar() const { return m_top; }

    // Lists the rows of d, first putting the sums of its totals into the status bar (slots
    // beyond them stay blank, up to `panels`). False, with a warning, when the database refuses.
    bool showList(const ListDescriptor& d, int panels = 0);
    // The same for the rows shown, read again (the sort and the current row kept as far as the
    // rows allow).
    bool reloadList(int panels = 0);
    // The sums shown, by field (the print forms' total slots).
    Decimal4 shownSum(const QString& field) const { return m_sums.value(field); }
    bool hasSums() const { return !m_sums.isEmpty(); }
    // Status bar "总计" and blanks: no result.
    void clearSums(int panels);

    // Prints the grid's rows in their order through form (a field of the form read from another
    // row field where aliases says so), titled with the shop's name and the title word, with the
    // shown sums as the totals.
    void printGrid(const Print::PrintForm& form, const QString& titleWord, Print::Slots values = {},
                   const QHash<QString, QString>& aliases = {});
    void exportGrid(const QString& titleWord);

    AppContext& m_ctx;
    DataGrid* m_grid;
    KeyNav* m_keys;

private:
    bool showSums(const ListDescriptor& d, int panels);

    QHBoxLayout* m_top;
    QVBoxLayout* m_layout;
    QHash<QString, Decimal4> m_sums;
    PreviewHandler m_preview;
    GridExportOptions m_exportOptions;
    QString m_lastExport;
};

// A window of the frame by key, brought forward or made by create; outside a frame (tests) a
// loose top-level window kept in `loose`.
QWidget* openWindow(QWidget* caller, const QString& key, const std::function<QWidget*()>& create,
                    QPointer<QWidget>& loose);
