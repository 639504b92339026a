#pragma once

#include "printing/ui/GridToExcel.h"

#include <QWidget>

class AppContext;
class DataGrid;
class DateRange;
class QLineEdit;

// 商品进销存统计表: per goods, purchases, sales and movements over an optional date range and
// the balance; print (A4 landscape) and export of the last result.
class TFkctj1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFkctj1(AppContext& ctx, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    DateRange* range() const { return m_range; }
    QLineEdit* goodsBox() const { return m_goods; }
    QString quantityTotal() const;
    QString valueTotal() const;
    // Where 导出 writes and how it opens the workbook (tests keep it from the desktop).
    void setExportOptions(const GridExportOptions& options) { m_exportOptions = options; }

public slots:
    void run();         // 统计
    void print();       // 打印
    void exportList();  // 导出
    void closeWindow(); // 关闭, Esc

private:
    bool requireRun();

    AppContext& m_ctx;
    GridExportOptions m_exportOptions;
    DateRange* m_range;
    QLineEdit* m_goods;
    DataGrid* m_grid;
};
