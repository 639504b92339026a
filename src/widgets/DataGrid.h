#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/RowSet.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QTableView;
class QLabel;
class QHBoxLayout;
class GridLooks;

// A read-only grid showing a RowSet, with a status bar of panels under it.
//
// Columns are the list's fields in result order. Number fields (of the caption table, or marked
// with setNumberField) hold raw ten-thousandths and are shown by their format. A click on a
// title sorts: ascending first, descending when the same column is clicked while ascending; the
// sorted title is bold. A list read to its end is sorted in memory; a described list still being
// read is sorted by the database (see RowSet). Rows are always addressed in the current display
// (sorted) order. Titles, hidden columns, formats and number fields set here hold for every list
// the grid shows and are handed to its rows, so prints and exports read them too.
//
// Large lists load lazily: the first batch shows at once, the rest follows from the event loop
// or as the view scrolls; anything that needs every row (rowCount, a row beyond the loaded part)
// loads the rest first.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    enum class Format { Text, Plain, Fixed2 };

    using RowLook = Rows::Look; // red text; light green background RGB(225,255,225)
    using RowRule = std::function<RowLook(const DataGrid&, int row)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Lists the rows of a described list (its filters bound: a Decimal4 binds as ten-thousandths,
    // a QDate as 'yyyy-mm-dd'), the first one current. Titles come from its caption table unless
    // overridden. A title sort stays in force and is applied to the new rows. False (and an
    // empty, closed grid) when the statement fails; lastError() tells why.
    bool setList(const Db& db, const ListDescriptor& list);
    // The same for a whole statement of the data layer's own (tests); sorted in memory only.
    bool setQuery(const Db& db, const QString& sql, const QVariantList& args = {},
                  const QString& captionTable = {});
    // The rows shown (nullptr before the first list); valid until the next setList/setQuery.
    RowSet* rows() const { return m_rows; }
    // Runs the same statement again, keeping the sort and the current position (the last row
    // when the list got shorter).
    bool reload();
    // No rows; the columns and the query stay.
    void clear();
    // Forgets the query: no rows and isOpen() false ("数据表未打开").
    void closeResult();
    bool isOpen() const;
    QString lastError() const;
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
    struct Look
    {
        QString title;
        bool hidden = false;
        std::optional<Rows::Format> format;
        bool number = false;
        std::optional<Qt::Alignment> alignment;
        QColor tint;
        int width = -1;
    };
    friend class GridLooks;
    int fieldColumn(const QString& field) const; // columnOf, warning when missing
    bool showRows(RowSet* rows);
    void onTitleClicked(int section);
    void applyColumnLooks();
    void fitColumns(bool fresh);
    void updateRecordCount();
    bool reachable(int row) const;
    Look& lookFor(const QString& field);
    const Look* lookOf(const QString& field) const;
    QLabel* panel(int index);

    const Db* m_db = nullptr;
    RowSet* m_rows = nullptr;
    GridLooks* m_looksModel = nullptr;
    QHash<QString, Look> m_looks;
    RowRule m_rule;
    QStringList m_lastFields;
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
