#pragma once

#include <QDialog>

class AppContext;
class QComboBox;
class QLineEdit;
class QToolButton;

// The login window. On success the context's Session holds the operator and its rights and the
// dialog is accepted; Cancel (or Esc) rejects it, which ends the program.
class TFdl1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFdl1(AppContext& ctx, QWidget* parent = nullptr);

    void confirm(); // SpeedButton1, Enter in the password box
    void cancel();  // SpeedButton2, Esc

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    AppContext& m_ctx;
    QComboBox* m_names;
    QLineEdit* m_password;
    QToolButton* m_ok;
    QToolButton* m_cancel;
    bool m_leaving = false;
};
