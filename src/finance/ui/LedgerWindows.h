/*
 * Declares the income/expense book's windows. LedgerList keeps a Ledger::Filter and relists and
 * sums its rows. LedgerEntry adds or changes entries, and ItemList hands back a chosen
 * Ledger::Item. ItemAdd adds items one after another and signals added, and LedgerQuery builds a
 * filter that a caller can pass to applyFilter.
 */
#pragma once

#include "finance/Ledger.h"
#include "finance/ui/FinanceUi.h"

#include <QDialog>
#include <optional>

class DataGrid;
class DateRange;
class NumberEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The income/expense book TFszfx1.
class LedgerList : public FinanceUi::ListWindow
{
    Q_OBJECT
public:
    explicit LedgerList(AppContext& ctx, QWidget* parent = nullptr);
    QStringList totals() const; // income, expense, balance as the panels show them

    void addEntry();
    void editEntry();
    void deleteEntry();
    void queryEntries();
    void printList();
    void exportList();
    void applyFilter(const Ledger::Filter& filter);

private:
    void relist();
    void sumListed();
    Ledger::Filter m_filter;
};

// TFtjszfx1: adds ("新增其他收支") or changes ("修改其他收支") an entry.
class LedgerEntry : public QDialog
{
    Q_OBJECT
public:
    // An empty editing means a new entry is being added; an entry given means that entry is being
    // changed.
    LedgerEntry(AppContext& ctx, std::optional<Ledger::Entry> editing, QWidget* parent = nullptr);
    QList<qint64> saved() const { return m_saved; }
    void save();
    void print();
    void chooseItem();
    void chooseHandler();

    // These accessors hand out the dialog's own input widgets, so a caller can read or fill the
    // fields directly without going through the dialog's methods.
    QComboBox* categoryBox() const { return m_lb; }
    QLineEdit* itemBox() const { return m_xm; }
    NumberEdit* amountBox() const { return m_amount; }
    QLineEdit* handlerBox() const { return m_jsr; }

private:
    void focusField(const QString& field);
    AppContext& m_ctx;
    qint64 m_id = 0;
    QList<qint64> m_saved;
    QDateEdit* m_date;
    QComboBox* m_lb;
    QLineEdit* m_xm;
    NumberEdit* m_amount;
    QLineEdit* m_jsr;
    QLineEdit* m_bz;
};

// TFszxm1: the items; 选择 returns one.
class ItemList : public QDialog
{
    Q_OBJECT
public:
    explicit ItemList(AppContext& ctx, QWidget* parent = nullptr);
    // Returned by value, so a caller gets its own copy; an empty optional means no item is held.
    std::optional<Ledger::Item> chosen() const { return m_chosen; }
    DataGrid* grid() const { return m_grid; }
    void choose();
    void addItems();
    void deleteItem();
    void reload();

private:
    AppContext& m_ctx;
    DataGrid* m_grid;
    std::optional<Ledger::Item> m_chosen;
};

// TFtjszxm1: adds items one after another.
class ItemAdd : public QDialog
{
    Q_OBJECT
public:
    explicit ItemAdd(AppContext& ctx, QWidget* parent = nullptr);
    QComboBox* categoryBox() const { return m_lb; }
    QLineEdit* itemBox() const { return m_xm; }
    void save();
signals:
    void added();

private:
    AppContext& m_ctx;
    QComboBox* m_lb;
    QLineEdit* m_xm;
};

// TFcxszfx1 ("按条件查询"); Esc does nothing here.
class LedgerQuery : public QDialog
{
    Q_OBJECT
public:
    LedgerQuery(AppContext& ctx, QWidget* parent = nullptr);
    Ledger::Filter filter() const;

private:
    DateRange* m_dates;
    QLineEdit* m_xm;
    QLineEdit* m_jsr;
    QComboBox* m_lb;
};
