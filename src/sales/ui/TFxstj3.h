#pragma once

#include "documents/ui/ReportWindow.h"

class DateRange;
class QLineEdit;

// "员工提成表": what each handling employee earned on the sales of the selection, at the goods'
// current commission rates; 统计, 打印, 导出, 关闭 (Esc).
class TFxstj3 : public ReportWindow
{
    Q_OBJECT
public:
    explicit TFxstj3(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit* employeeBox() const { return m_employee; }
    DateRange* dates() const { return m_dates; }

public slots:
    void run();
    void printList();
    void exportList();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_employee;
    DateRange* m_dates;
    bool m_shown = false;
};
