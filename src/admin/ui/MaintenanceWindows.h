/*
 * Declares the four maintenance dialogs. Each keeps the AppContext it was built with by reference,
 * so the context must outlive the dialog. The backup and restore dialogs expose their browse and
 * command actions as public methods and accept a FileChooser, which lets tests drive them without
 * the desktop file dialog.
 */
#pragma once

#include "admin/ui/AdminKit.h"

#include <QDialog>
#include <QList>

class AppContext;
class QCheckBox;
class QLineEdit;

// "数据备份（请先关闭其他窗口）": the path box starts at the day's backup file.
class TFbeifen1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFbeifen1(AppContext& ctx, QWidget* parent = nullptr);
    void browse(); // SpeedButton1
    void backup(); // BitBtn1
    void setFileChooser(AdminKit::FileChooser chooser) { m_choose = std::move(chooser); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    // Created by pathDialog in the constructor and owned by the dialog.
    QLineEdit* m_path;
    // Defaults to the desktop file dialog until setFileChooser replaces it.
    AdminKit::FileChooser m_choose = AdminKit::askForFile;
};

// "数据恢复（请先关闭其他窗口）".
class TFhuifu1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFhuifu1(AppContext& ctx, QWidget* parent = nullptr);
    void browse();  // SpeedButton1
    void restore(); // BitBtn1
    void setFileChooser(AdminKit::FileChooser chooser) { m_choose = std::move(chooser); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    QLineEdit* m_path;
    AdminKit::FileChooser m_choose = AdminKit::askForFile;
};

// "压缩数据（请先关闭其他窗口）".
class TFyasuo1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFyasuo1(AppContext& ctx, QWidget* parent = nullptr);
    void compact(); // BitBtn1

private:
    AppContext& m_ctx;
};

// "数据清空（请先关闭其他窗口）": five groups, emptied in order after one question.
class TFqingkong1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFqingkong1(AppContext& ctx, QWidget* parent = nullptr);
    void clear(); // BitBtn1

private:
    AppContext& m_ctx;
    // Same order as Clearing::groups(), so box i stands for group i.
    QList<QCheckBox*> m_boxes;
};
