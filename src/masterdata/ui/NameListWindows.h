#pragma once

#include "masterdata/NameLists.h"

#include <QDialog>

class AppContext;
class DataGrid;
class QLineEdit;
class QPushButton;

// The add/edit dialog of a category or unit: one box, "保存" and "关闭".
class NameListDialog : public QDialog
{
    Q_OBJECT
public:
    NameListDialog(AppContext& ctx, const NameListKind& kind, QWidget* parent = nullptr);

    // "新增": empty box, stays open after each save. "修改": the current name, closes after saving.
    void setAddMode();
    void setEditMode(qint64 id, const QString& name);
    QString mode() const;

public slots:
    void save();

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    const NameListKind& m_kind;
    QLineEdit* m_edit;
    QLineEdit* m_mode; // ST1
    qint64 m_id = 0;
};

// The picker of a name list (categories or units, opened from the goods dialog; movement
// reasons); "选择" hands the chosen name back (chosenName()) and closes with accept().
class NameListPicker : public QDialog
{
    Q_OBJECT
public:
    NameListPicker(AppContext& ctx, const NameListKind& kind, QWidget* parent = nullptr);

    QString chosenName() const { return m_chosen; }
    DataGrid* grid() const { return m_grid; }

public slots:
    void choose();
    void addName();
    void editName();
    void deleteName();

protected:
    // The add/edit dialog of the list's family.
    virtual NameListDialog* createDialog();

private:
    void reload(qint64 selectId = 0);
    qint64 currentId() const;

    AppContext& m_ctx;
    const NameListKind& m_kind;
    DataGrid* m_grid;
    QString m_chosen;
};

class TFlb1 : public NameListPicker
{
    Q_OBJECT
public:
    explicit TFlb1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFdw1 : public NameListPicker
{
    Q_OBJECT
public:
    explicit TFdw1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFtjlb1 : public NameListDialog
{
    Q_OBJECT
public:
    explicit TFtjlb1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFtjdw1 : public NameListDialog
{
    Q_OBJECT
public:
    explicit TFtjdw1(AppContext& ctx, QWidget* parent = nullptr);
};
