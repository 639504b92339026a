#pragma once

#include "documents/DocumentReports.h"
#include "documents/ui/ReportWindow.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class DateRange;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The detail list of a family's ledger (TFcgfx1 "采购明细表", TFxsfx1, TFrkfx1): today's rows on
// opening, 查询 (the dialog), 打印, 导出, 关闭 (Esc); red rows for negative quantities. The sales
// twin shows cost and profit only to the built-in administrator.
class LedgerDetailWindow : public ReportWindow
{
    Q_OBJECT
public:
    LedgerDetailWindow(AppContext& ctx, DocumentReports::Family family, QWidget* parent = nullptr);

    DocumentReports::Family family() const { return m_family; }
    bool showDetail(const DocumentReports::LedgerFilter& filter);
    bool showDrillDown(const DocumentReports::DrillDown& row);

public slots:
    void query();
    void printList();
    void exportList();

private:
    int panels() const;
    DocumentReports::Family m_family;
};

// The summary of a family's ledger (TFcghz1 "采购统计表", TFxshz1, TFrkhz1): empty until 统计
// (the dialog) groups the ledger per goods, optionally per party or handler; 明细 (or a double
// click) opens the detail list on the current row's lines within the remembered date range.
class LedgerSummaryWindow : public ReportWindow
{
    Q_OBJECT
public:
    LedgerSummaryWindow(AppContext& ctx, DocumentReports::Family family, QWidget* parent = nullptr);

    DocumentReports::Family family() const { return m_family; }
    DocumentReports::Grouping grouping() const { return m_grouping; }
    // A radio button of the dialog: the result closes, the totals read 0.
    void setGrouping(DocumentReports::Grouping grouping);
    // The dialog shows: ungrouped, no remembered range, the result closed, the totals empty.
    void startDialog();
    // The dialog's date range while its box is ticked; none when cleared.
    void rememberRange(std::optional<QDate> from, std::optional<QDate> to);
    bool runSummary(const DocumentReports::LedgerFilter& filter);
    // The detail window the last drill-down filled (nullptr when none is open).
    LedgerDetailWindow* detailWindow() const;

public slots:
    void drillDown();
    void query();
    void printList();
    void exportList();

private:
    int panels() const;
    void closeResult(const QString& total);
    DocumentReports::Family m_family;
    DocumentReports::Grouping m_grouping = DocumentReports::Grouping::None;
    std::optional<QDate> m_from, m_to;
    QPointer<QWidget> m_looseDetail;
};

// "按条件查询" of a detail list (TFcxcgfx1, TFcxxsfx1, TFcxrkfx1) and "按条件统计" of a summary
// (TFcxcghz1, TFcxxshz1, TFcxrkhz1): date range, 类型, party (the movement's reason), handler,
// goods code and name, number; the summary's adds the grouping radio buttons.
class LedgerQueryDialog : public QDialog
{
    Q_OBJECT
public:
    LedgerQueryDialog(AppContext& ctx, LedgerDetailWindow* detail, QWidget* parent = nullptr);
    LedgerQueryDialog(AppContext& ctx, LedgerSummaryWindow* summary, QWidget* parent = nullptr);

    DocumentReports::LedgerFilter filter() const;

public slots:
    void run();

private:
    void build(DocumentReports::Family family, bool summary);

    AppContext& m_ctx;
    LedgerDetailWindow* m_detail = nullptr;
    LedgerSummaryWindow* m_summary = nullptr;
    DateRange* m_dates = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_edits[5] = {};
    QRadioButton* m_groups[3] = {};
};

// The window names the frame keeps them under (one per family).
QString detailWindowKey(DocumentReports::Family family);
QString summaryWindowKey(DocumentReports::Family family);
