#pragma once

#include "core/RowSet.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class AppContext;
class DataGrid;
class DateRange;
class QLabel;
class QLineEdit;

// A chooser of documents: a party filter and a date range (off at first) over a list the caller
// describes; "查询" (Enter in the filter) lists again, "选择" (Enter in the grid, a double
// click) returns the current row's number, "关闭" and Esc close.
class DocumentChooser : public QDialog
{
    Q_OBJECT

public:
    struct Setup
    {
        QString objectName;
        QString title;           // empty: the window has none of its own
        QString partyCaption;    // the filter's label
        QString partyObjectName; // the filter box's name
        bool filterOnTop = false;
        QString nothingToChoose; // the warning of "选择" over an empty list
        // The list for the filter's text and dates (invalid dates: no range).
        std::function<ListDescriptor(const QString& party, QDate from, QDate to)> list;
        // The sentence of a list that cannot be read.
        std::function<QString(const QString& why)> failed;
    };

    DocumentChooser(AppContext& ctx, Setup setup, const QString& partyText, QWidget* parent = nullptr);

    std::optional<QString> chosen() const { return m_chosen; }
    DataGrid* grid() const { return m_grid; }
    QLineEdit* partyFilter() const { return m_party; }
    DateRange* dates() const { return m_dates; }
    void query();
    void choose();

protected:
    void setFilterCaption(const QString& caption);

private:
    AppContext& m_ctx;
    Setup m_setup;
    QLabel* m_partyCaption;
    QLineEdit* m_party;
    DateRange* m_dates;
    DataGrid* m_grid;
    std::optional<QString> m_chosen;
};
