#pragma once

#include "masterdata/Employees.h"
#include "masterdata/ui/MasterListWindow.h"

#include <QDialog>

class NumberEdit;
class QComboBox;
class QLineEdit;

// The employee list.
class TFyg1 : public MasterListWindow
{
    Q_OBJECT
public:
    explicit TFyg1(AppContext& ctx, QWidget* parent = nullptr);

public slots:
    void importRecords() override;
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void queryRecords() override;
    void printList() override;
    void exportList() override;

private:
    void list(const MasterData::SqlFilter& filter);
};

// The employee add/edit dialog. After an add the boxes empty except the sex, ready for the next.
class TFtjyg1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFtjyg1(AppContext& ctx, QWidget* parent = nullptr);

    void setAddMode();
    void setEditMode(qint64 id);
    QString mode() const;
    // The control of a field: QLineEdit, QComboBox (xb) or NumberEdit (jbgz).
    QWidget* control(const QString& field) const;

public slots:
    void save();

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString textOf(const QString& field) const;

    AppContext& m_ctx;
    QMap<QString, QLineEdit*> m_edits;
    QComboBox* m_sex;
    NumberEdit* m_salary;
    QLineEdit* m_mode; // ST1
    qint64 m_id = 0;
};

// "按条件查询" of the employees: name part, sex, department part, telephone part.
class TFcxyg1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFcxyg1(AppContext& ctx, QWidget* parent = nullptr);
    Employees::Filter filter() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_name;
    QComboBox* m_sex;
    QLineEdit* m_dept;
    QLineEdit* m_phone;
};
