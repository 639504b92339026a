#pragma once

#include "printing/Report.h"

#include <QDialog>

class AppContext;
class QLabel;
class QMenu;
class QPrintPreviewWidget;
class QPrinter;
class QProgressBar;
class QToolBar;

// "打印预览": the generated pages of a print form, with page moves, zoom, printer set-up,
// printing and saving as PDF. Nothing is printed without it.
class TFdyPreview1 : public QDialog
{
    Q_OBJECT
public:
    TFdyPreview1(AppContext& ctx, const Print::PrintForm& form, const Print::Slots& values,
                 const Print::PrintRows& rows, QWidget* parent = nullptr);
    ~TFdyPreview1() override;

    int currentPage() const;
    int pageCount() const;
    QString pagePanelText() const; // " 第 n 页 共 m 页"
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    QMenu* zoomMenu() const { return m_zoomMenu; }
    QMenu* pageMenu() const { return m_pageMenu; } // the context menu of the page

    void firstPage();  // 首页
    void previousPage(); // 上页
    void nextPage();   // 下页
    void lastPage();   // 尾页
    void setup();      // 设置
    void print();      // 打印
    bool savePdf(const QString& path); // the pages as a PDF file
    void showPage(int page); // ignored outside 1 … page count

protected:
    void showEvent(QShowEvent* event) override;

private:
    void generate(QPrinter* printer);
    void updatePagePanel();
    bool havePrinter();
    void askSavePdf();

    AppContext& m_ctx;
    Print::PrintForm m_form;
    Print::Slots m_values;
    Print::PrintRows m_rows;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_preview;
    QToolBar* m_toolBar;
    QMenu* m_zoomMenu;
    QMenu* m_pageMenu;
    QLabel* m_pagePanel;
    QProgressBar* m_progress;
    int m_pagesMade = 0;
};

namespace Print {
// Opens the preview modally on the form filled with these slots and rows; returns when it closes.
void showPreview(AppContext& ctx, const PrintForm& form, const Slots& values, const PrintRows& rows,
                 QWidget* parent = nullptr);
} // namespace Print
