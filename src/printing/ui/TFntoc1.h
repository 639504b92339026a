#pragma once

#include <QWidget>

class AppContext;
class QLineEdit;
class QPushButton;

// "人民币大小写转换": the operator types an amount and reads it in capitals.
class TFntoc1 : public QWidget
{
    Q_OBJECT
public:
    explicit TFntoc1(AppContext& ctx, QWidget* parent = nullptr);

    void convert();   // "转换"
    void closeWindow(); // "取消", Esc

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reformatAmount();

    AppContext& m_ctx;
    QLineEdit* m_amount;
    QLineEdit* m_capitals;
    QPushButton* m_convert;
    QPushButton* m_cancel;
};
