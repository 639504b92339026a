#pragma once

#include "masterdata/Goods.h"
#include "masterdata/MasterData.h"

#include "printing/ui/GridToExcel.h"

#include <QWidget>

class AppContext;
class DataGrid;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// 库存明细表: every goods item with its stock, by category or by the query dialog's conditions;
// zeroing, unit conversion, assembly, disassembly, the two prints and export act on exactly the
// listed rows. Without the price right the unit cost, the value and the value total are neither
// selected nor shown.
class TFkcfx1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFkcfx1(AppContext& ctx, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }
    QMenu* printMenu() const { return m_printMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    // The total quantity and value panels.
    QString quantityTotal() const;
    QString valueTotal() const;
    // Where 导出 writes and how it opens the workbook (tests keep it from the desktop).
    void setExportOptions(const GridExportOptions& options) { m_exportOptions = options; }

    // Re-lists under a condition; the totals follow. False when the statement failed.
    bool list(const MasterData::SqlFilter& filter);
    void listByConditions(const Goods::Filter& filter);

public slots:
    void disassemble(); // 拆零
    void assemble();    // 组装
    void zero();        // 归零
    void convert();     // 换算, 单位换算
    void query();       // 查询
    void printWithPrices();    // 1、带库存价格打印
    void printWithoutPrices(); // 2、不带库存价格打印
    void exportList();  // 导出
    void closeWindow(); // 关闭, Esc

private:
    void buildTree();
    void onTreeChoice(QTreeWidgetItem* item);
    bool requireOpen();
    void print(bool withPrices);

    AppContext& m_ctx;
    GridExportOptions m_exportOptions;
    QTreeWidget* m_tree;
    DataGrid* m_grid;
    QMenu* m_printMenu;
    QMenu* m_contextMenu;
    MasterData::SqlFilter m_filter;
};
