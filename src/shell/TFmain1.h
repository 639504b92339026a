#pragma once

#include <QMainWindow>
#include <QStringList>

class AppContext;
class AutoBackupRunner;
class ChildWindows;
class QAction;
class QLabel;
class QMdiArea;
class QTimer;
class QToolButton;
class TFdaohang1;

// The main window: the MDI frame with the menu, the tool bar, the navigation chart and the
// status bar. It holds the logged-in operator (STyhm1) and the two stock flags (STkcsc,
// STkcjg), enables the menu by the operator's rights at its first show, and asks before the
// program ends.
class TFmain1 : public QMainWindow
{
    Q_OBJECT
public:
    // Reads the shop's name for the caption; check ok() afterwards (a database that cannot give
    // it is the fatal start-up failure).
    explicit TFmain1(AppContext& ctx, QWidget* parent = nullptr);
    bool ok() const { return m_ok; }

    // Performs the click of a menu item by its objectName: only while the item is enabled, so
    // the tool bar and the chart obey the operator's rights as the menu does.
    void perform(const QString& item);
    QAction* item(const QString& name) const;

    ChildWindows& children() const { return *m_children; }
    QMdiArea* mdiArea() const { return m_area; }
    TFdaohang1* chart() const;
    void showChart(); // N810: bring the chart forward, or create it again

    // The automatic backup: started after the login, waited for at exit.
    AutoBackupRunner* autoBackup() const { return m_autoBackup; }

    QString operatorName() const;
    QString zeroFlag() const;  // STkcsc
    QString priceFlag() const; // STkcjg

    static QString clockText(const QDateTime& at);
    // The calculators tried for "计算器", in order.
    static QStringList calculatorPrograms();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildStatusBar();
    void applySession();
    void refreshClock();
    void open(const QString& item); // what an enabled item does
    void openEntry(const QString& item, const QString& caption);
    void startCalculator();
    void openHelp(const QString& fileName);
    void refreshCaption(); // the shop's name may have changed (shop information, restore)

    AppContext& m_ctx;
    bool m_ok = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_leavingUnasked = false; // the lock screen was cancelled
    QMdiArea* m_area = nullptr;
    ChildWindows* m_children = nullptr;
    QLabel* m_userName = nullptr;  // STyhm1
    QLabel* m_zeroFlag = nullptr;  // STkcsc
    QLabel* m_priceFlag = nullptr; // STkcjg
    QLabel* m_panels[4] = {};
    QTimer* m_clock = nullptr;
    AutoBackupRunner* m_autoBackup = nullptr;
};
