#pragma once

#include "documents/DocumentReports.h"
#include "documents/ui/ReportWindow.h"

#include <QDialog>
#include <QPointer>

class DateRange;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class DocumentBrowseWindow;

// The saved documents of a family (TFcggl1 "采购单据", TFxsgl1 "销售单据", TFrkgl1 "库存异动单据"):
// opens on the held documents by number with their sums; 反审 SB44, 查单 SB55, 删除 SB66,
// 查询 SB77, 打印 SB88, 导出 SB99, 关闭 SB100 (Esc); the grid's menu has 删除 and 反审核; held rows
// light green, rows with a debt red.
class DocumentListWindow : public ReportWindow
{
    Q_OBJECT
public:
    DocumentListWindow(AppContext& ctx, DocumentReports::Family family, QWidget* parent = nullptr);

    DocumentReports::Family family() const { return m_family; }
    QMenu* contextMenu() const { return m_menu; }
    // Lists the documents of the filter: sums first, then the rows.
    bool listDocuments(const DocumentReports::DocFilter& filter);
    // The number of the current row; empty when none.
    QString currentNumber() const;
    DocumentBrowseWindow* browseWindow() const;

public slots:
    void unaudit();
    void browse();
    void deleteDocument();
    void query();
    void printList();
    void exportList();

private:
    bool requireRow(const QString& nothing);
    void reloadKeepingRow();

    DocumentReports::Family m_family;
    DocumentReports::DocFilter m_filter;
    QMenu* m_menu;
    QPointer<QWidget> m_looseBrowse;
};

// "按条件查询" of a document list (TFcxcg1, TFcxxs1, TFcxrk1): date range, status, party (the
// movement's reason), handler, number, debts only; "查询" re-lists the list it belongs to.
class DocumentQueryDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentQueryDialog(AppContext& ctx, DocumentListWindow* list, QWidget* parent = nullptr);

    DocumentReports::DocFilter filter() const;

public slots:
    void runQuery();

private:
    AppContext& m_ctx;
    DocumentListWindow* m_list;
    DateRange* m_dates;
    QComboBox* m_status;
    QLineEdit* m_party;
    QLineEdit* m_handler;
    QLineEdit* m_dh;
    QCheckBox* m_debt = nullptr;
};

// One saved document at a time, read-only (TFllcgd1, TFllxsd1, TFllrkd1): walks the rows of the
// grid that opened it (a document list, or the payables and receivables) with 首单 前单 后单
// 尾单; 打印 prints the document; Esc closes.
class DocumentBrowseWindow : public QWidget
{
    Q_OBJECT
public:
    // source: a grid of documents of the family with their numbers in "dh".
    DocumentBrowseWindow(AppContext& ctx, DocumentReports::Family family, DataGrid* source,
                         QWidget* parent = nullptr);

    // The family's browse window brought forward (or made) for the current row of `source`,
    // which it walks from then on. Outside a frame (tests) the window is kept in `loose`.
    static DocumentBrowseWindow* showFor(AppContext& ctx, DocumentReports::Family family, DataGrid* source,
                                         QWidget* caller, QPointer<QWidget>& loose);

    DataGrid* lines() const { return m_lines; }
    QLabel* statusLabel() const { return m_status; }
    QString number() const;
    // Test hook: the printout instead of the modal preview.
    void setPreviewHandler(ReportWindow::PreviewHandler handler) { m_preview = std::move(handler); }

public slots:
    // Fills the window from the list's current row; false (window closing) without a list.
    bool refill();
    void first();
    void prior();
    void next();
    void last();
    void print();
    void closeWindow();

private:
    bool listOpen();
    bool moveTo(int row);
    QString currentNumber() const;
    void enableBack(bool on);
    void enableForward(bool on);
    QLineEdit* field(const QString& name) const;

    AppContext& m_ctx;
    DocumentReports::Family m_family;
    QPointer<DataGrid> m_source;
    QLabel* m_status;
    DataGrid* m_lines;
    QPushButton* m_first;
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_last;
    ReportWindow::PreviewHandler m_preview;
};
