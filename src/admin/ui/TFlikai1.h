#pragma once

#include <QDialog>

class AppContext;
class QLineEdit;

// The lock screen: covers the program until the logged-in operator's password is typed again.
// 解锁 accepts the dialog; 取消 rejects it, and the caller ends the program without its exit
// questions. There is no close box; Esc and Alt+F4 do nothing.
class TFlikai1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFlikai1(AppContext& ctx, QWidget* parent = nullptr);

    void unlock(); // BitBtn1, Enter in the password box
    void cancel(); // BitBtn2

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    AppContext& m_ctx;
    QLineEdit* m_user;
    QLineEdit* m_password;
    bool m_leaving = false;
};
