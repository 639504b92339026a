#pragma once

#include "finance/MoneySide.h"
#include "finance/Payments.h"
#include "finance/ui/FinanceUi.h"

#include "widgets/DocumentChooser.h"

#include <QDialog>
#include <optional>

class AppContext;
class DataGrid;
class DateRange;
class NumberEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The payment list TFfkfx1 and the receipt list TFskfx1: one window driven by its MoneySide.
class PaymentList : public FinanceUi::ListWindow
{
    Q_OBJECT
public:
    PaymentList(AppContext& ctx, const MoneySide& side, QWidget* parent = nullptr);
    const MoneySide& side() const { return m_side; }
    QString totalText() const;

    void unaudit();
    void addPayment();
    void editPayment();
    void browsePayment();
    void deletePayment();
    void queryPayments();
    void printList();
    void exportList();
    // Lists under the filter (the query window's 查询) and puts its total in the panel.
    void applyFilter(const Payments::Filter& filter);

private:
    void relist();       // the same conditions again, keeping the position
    void sumListed();    // the total panel from the rows the list holds
    void openEntry(int mode);
    const MoneySide& m_side;
    Payments::Filter m_filter;
};

// The entry window TFtjfkfx1 / TFtjskfx1 in its three modes.
class PaymentEntry : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Add, Change, Browse };
    PaymentEntry(AppContext& ctx, const MoneySide& side, Mode mode, QWidget* parent = nullptr);
    // Change and browse: the boxes from the payment as saved.
    void load(const Payments::Payment& p);

    Mode mode() const { return m_mode; }
    QList<qint64> saved() const { return m_saved; } // ids written while open
    void save();
    void print();
    void chooseDocument();
    void chooseHandler();

    QDateEdit* dateBox() const { return m_date; }
    QLineEdit* numberBox() const { return m_dh; }
    QLineEdit* partyBox() const { return m_party; }
    QLineEdit* debtBox() const { return m_debt; }
    NumberEdit* amountBox() const { return m_amount; }
    QLineEdit* handlerBox() const { return m_jsr; }
    QLineEdit* remarkBox() const { return m_bz; }

private:
    void lookUp();
    void focusField(const QString& field);
    AppContext& m_ctx;
    const MoneySide& m_side;
    Mode m_mode;
    qint64 m_id = 0;
    QList<qint64> m_saved;
    QDateEdit* m_date;
    QLineEdit* m_dh;
    QLineEdit* m_party;
    QLineEdit* m_debt;
    NumberEdit* m_amount;
    QLineEdit* m_jsr;
    QLineEdit* m_bz;
    QPushButton* m_save;
};

// The chooser of open documents TFxzyf1 / TFxzys1.
class OpenDocChooser : public DocumentChooser
{
    Q_OBJECT
public:
    OpenDocChooser(AppContext& ctx, const MoneySide& side, const QString& partyText, QWidget* parent = nullptr);
};

// The query window TFcxfkfx1 / TFcxskfx1 ("按条件查询").
class PaymentQuery : public QDialog
{
    Q_OBJECT
public:
    PaymentQuery(AppContext& ctx, const MoneySide& side, QWidget* parent = nullptr);
    Payments::Filter filter() const;
    DateRange* dates() const { return m_dates; }

private:
    DateRange* m_dates;
    QLineEdit* m_party;
    QLineEdit* m_jsr;
    QLineEdit* m_dh;
    QComboBox* m_audit;
    QComboBox* m_type;
};
