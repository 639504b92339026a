#pragma once

#include <QDialog>
#include <QList>

class AppContext;
class QLineEdit;

// The shop information "填写店铺信息": the ten fields of the shop's record; 保存 writes them back.
class TFdanwei1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFdanwei1(AppContext& ctx, QWidget* parent = nullptr);
    void save(); // BitBtn1, Enter in Edit10

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    QList<QLineEdit*> m_boxes;
};
