#pragma once

#include <QWidget>

class AppContext;
class NumberEdit;
class QLineEdit;

// "计算零钱": the change to hand back when a customer pays more than is due.
class TFzhaoling1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFzhaoling1(AppContext& ctx, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void dueChanged();
    void handedChanged();
    void showChange();

    NumberEdit* m_due;
    NumberEdit* m_handed;
    QLineEdit* m_change;
};
