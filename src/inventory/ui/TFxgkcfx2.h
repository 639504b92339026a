#pragma once

#include "masterdata/MasterData.h"

#include <QDialog>

class AppContext;
class NumberEdit;
class QLineEdit;

// 同一商品不同单位换算: a quantity of the current goods of the stock list becomes base × quantity
// of a target goods item chosen by code or through the goods picker.
class TFxgkcfx2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFxgkcfx2(AppContext& ctx, QWidget* parent = nullptr);

    // The current row of the stock list: its id, code, unit, name and stock as stored.
    void setCurrent(qint64 id, const QString& txm, const QString& dw, const QString& ppgg, const QString& kcsl);

    QLineEdit* box(const QString& name) const;

public slots:
    void pickTarget(); // 选择商品
    void confirm();    // 确定换算

signals:
    // The conversion is posted; the stock list lists the target with this condition.
    void converted(const MasterData::SqlFilter& target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookUp(const QString& code);
    void updateTotal();
    bool looking() const;

    AppContext& m_ctx;
    qint64 m_currentId = 0;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_unit;
    NumberEdit* m_base;
    NumberEdit* m_quantity;
    QLineEdit* m_total;
};
