#pragma once

#include <QDialog>

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
struct Outcome;

// The operator list "操作员设置": 新增 修改 删除 权限 关闭 over a grid of names; passwords show
// as "******".
class TFyhsz1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFyhsz1(AppContext& ctx, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QString currentName() const;

    void addOperator();    // BitBtn1
    void editOperator();   // BitBtn2, double-click
    void deleteOperator(); // BitBtn3
    void openRights();     // BitBtn4
    void reload(const QString& select = {});

private:
    AppContext& m_ctx;
    QTableWidget* m_grid;
};

// The operator dialog in its three modes.
class TFtjyh1 : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Edit, OwnPassword };
    // `name`: the operator edited (Edit) or logged in (OwnPassword); unused for Add.
    TFtjyh1(AppContext& ctx, Mode mode, const QString& name = {}, QWidget* parent = nullptr);

    static QString modeText(Mode mode); // "新增操作员", "修改操作员", "更改我的密码"
    void save(); // BitBtn1, Enter in the last box

signals:
    void saved(const QString& name);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void refuse(const Outcome& r);

    AppContext& m_ctx;
    Mode m_mode;
    QLineEdit* m_name;     // Edit1
    QLineEdit* m_first;    // Edit2
    QLineEdit* m_second;   // Edit3
    QLineEdit* m_third;    // Edit4: the new password again (OwnPassword only)
};

// The rights dialog "权限设置".
class TFquanxian1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFquanxian1(AppContext& ctx, QWidget* parent = nullptr);

    void showRightsOf(const QString& typed); // ComboBox1 changed
    void tickAll(bool on);                   // 全选 / 全否
    void grant();                            // 授权
    QCheckBox* box(int i) const { return m_boxes.at(i); }

private:
    AppContext& m_ctx;
    QComboBox* m_operator;
    QList<QCheckBox*> m_boxes;
};
