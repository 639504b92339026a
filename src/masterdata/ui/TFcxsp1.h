#pragma once

#include "masterdata/Goods.h"

#include <QDialog>

class AppContext;
class DataGrid;
class QComboBox;
class QLineEdit;

// "按条件查询" over the goods: category, code and name parts and the stock filter. In mode "sp"
// it re-lists the catalogue's grid; in mode "kc" it re-lists the stock list's grid and first
// writes the total quantity and value into that grid's status panels 2 and 4 (the value only
// with the price right).
class TFcxsp1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFcxsp1(AppContext& ctx, QWidget* parent = nullptr);

    void setMode(const QString& mode); // "sp" or "kc"
    QString mode() const;
    // The grid the query re-lists.
    void setTarget(DataGrid* grid) { m_target = grid; }
    Goods::Filter filter() const;

public slots:
    void runQuery();

signals:
    void queried();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    DataGrid* m_target = nullptr;
    QLineEdit* m_category;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_stock;
    QLineEdit* m_mode; // ST1
};
