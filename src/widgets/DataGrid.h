#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QTableView;
class QLabel;
class QHBoxLayout;
class GridModel;

// A read-only grid over an SQL query, with a status bar of panels under it.
//
// Columns are the result's fields in result order. Number fields (of the caption table, or marked
// with setNumberField) hold raw ten-thousandths and are shown by their format. A click on a
// title sorts the listed rows without re-querying: ascending first, descending when the same
// column is clicked while ascending; the sorted title is bold. Rows are always addressed in the
// current display (sorted) order.
//
// Large results load lazily: the first batch shows at once, the rest follows from the event loop
// or as the view scrolls; anything that needs every row (rowCount, sorting, a row beyond the
// loaded part) loads the rest first.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    enum class Format { Text, Plain, Fixed2 };

    struct RowLook
    {
        bool red = false;   // red text
        bool green = false; // light green background RGB(225,255,225)
    };
    using RowRule = std::function<RowLook(const DataGrid&, int row)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Runs the query (positional '?' arguments, always bound; a Decimal4 binds as ten-thousandths,
    // a QDate as 'yyyy-mm-dd') and lists its rows, the first one current. Titles come from
    // captionTable unless overridden. A title sort stays in force and is applied to the new rows.
    // False (and an empty, closed grid) when the statement fails; lastError() tells why.
    bool setQuery(const Db& db, const QString& sql, const QVariantList& args = {},
                  const QString& captionTable = {});
    // Runs the same statement again, keeping the sort and the current position (the last row
    // when the list got shorter).
    bool reload();
    // No rows; the columns and the query stay.
    void clear();
    // Forgets the query: no rows and isOpen() false ("数据表未打开").
    void closeResult();
    bool isOpen() const;
    QString lastError() const;
    QString sql() const;
    QVariantList args() const;
    QString captionTable() const;

    void setTitle(const QString& field, const QString& title);
    QString title(const QString& field) const;
    void setHidden(const QString& field, bool hidden = true);
    bool isHidden(const QString& field) const;
    void setFormat(const QString& field, Format f);
    Format format(const QString& field) const;
    // A computed column (sum(...) as zsl) that holds ten-thousandths like a number field.
    void setNumberField(const QString& field);
    bool isNumberField(const QString& field) const;
    void setAlignment(const QString& field, Qt::Alignment alignment);
    void setColumnWidth(const QString& field, int width);
    void setColumnTint(const QString& field, const QColor& c);

    QStringList fields() const; // in column order
    int columnOf(const QString& field) const; // -1 when the result has no such field
    int rowCount() const;       // every row of the result (loads the rest first)
    int loadedRowCount() const; // rows read so far
    bool isFullyLoaded() const;
    void fetchAll() const;

    QVariant value(int row, const QString& field) const; // numbers as qint64 raw
    QString text(int row, const QString& field) const;
    Decimal4 number(int row, const QString& field) const;
    QString displayText(int row, const QString& field) const; // as shown in the cell
    // Sum of a number field over every row.
    Decimal4 sum(const QString& field) const;

    int currentRow() const; // -1 when none
    void setCurrentRow(int row);

    void sortBy(const QString& field, Qt::SortOrder order);
    QString sortField() const; // empty when unsorted
    Qt::SortOrder sortOrder() const;
    void clearSort();

    void setRowRule(RowRule rule);
    // Red when any of these numbers is below zero (returns, refunds).
    void setRedWhenNegative(const QStringList& fields);
    RowLook rowLook(int row) const;

    QTableView* view() const;

    // Status bar under the grid. Panels are labels "statusPanel0", "statusPanel1", ...
    void setStatusPanels(const QStringList& texts);
    void setStatusPanel(int index, const QString& text);
    QStringList statusPanels() const;
    void setStatusPanelWidths(const QList<int>& widths);
    // A last panel "记录数：" + the number of rows, kept up to date (objectName "recordCount").
    void setShowRecordCount(bool on);
    QString recordCountText() const;
    // The number of rows of the result without reading them all: counted by the database while
    // rows are still being read, exact afterwards. For counters such as "记录数：".
    int recordCount() const;
    void setStatusBarVisible(bool visible);

    static QColor greenRowColor() { return QColor(225, 255, 225); }

signals:
    void rowDoubleClicked(int row);
    void contextMenuRequested(int row, const QPoint& globalPos); // row -1 off the rows
    void currentRowChanged(int row);
    void reloaded();
    void recordCountChanged(int count);

protected:
    void showEvent(QShowEvent* e) override;

private:
    int fieldColumn(const QString& field) const; // columnOf, warning when missing
    friend class GridModel;
    void onTitleClicked(int section);
    void applyColumnLooks();
    void fitColumns(bool fresh);
    void updateRecordCount();
    QLabel* panel(int index);

    GridModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QWidget* m_statusBar = nullptr;
    QHBoxLayout* m_statusLayout = nullptr;
    QList<QLabel*> m_panels;
    QList<int> m_panelWidths;
    QLabel* m_recordCount = nullptr;
    bool m_showRecordCount = false;
    bool m_fitOnShow = false;
    int m_lastCount = -1;
};
