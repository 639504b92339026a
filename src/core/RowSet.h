#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RowSet;

namespace Rows {

// How a number column is written: shortest plain form (1234.5) or two decimals (1234.50).
enum class Format { Text, Plain, Fixed2 };

// A row's colour: red text (returns, refunds), light green background.
struct Look
{
    bool red = false;
    bool green = false;
};
using LookRule = std::function<Look(const RowSet&, int row)>;

// What a list says about one of its columns beyond the schema: a title other than the caption,
// hidden, a computed column that holds ten-thousandths, a format.
struct Column
{
    QString field;
    QString title; // null: the caption table's caption
    bool hidden = false;
    bool number = false;
    std::optional<Format> format;
};
inline Column hidden(const QString& field)
{
    Column c;
    c.field = field;
    c.hidden = true;
    return c;
}
inline Column titled(const QString& field, const QString& title)
{
    Column c;
    c.field = field;
    c.title = title;
    return c;
}

} // namespace Rows

// A list, described once: its statement with bound filters, columns titled from the schema's
// captions (captionTable) or by the overrides in columns, default order, the number columns
// whose sums the list shows, the row colour rule, the print form, the title it prints and
// exports under, and the right that guards it. A domain function returns one for each list; the
// grid, the print forms, the Excel export and the CLI read the rows through a RowSet made of it.
struct ListDescriptor
{
    QString name;            // what the list is, for messages and logs ("goods")
    QString select;          // column terms: "txm, ppgg, …, id"
    QString from;            // table or joins
    QString where;           // condition without the keyword; empty for every row
    QVariantList args;       // positional '?' arguments of where, in order
    QString groupBy;         // without the keyword
    QString orderBy;         // default order, without the keyword; a title click sorts before it
    QString captionTable;    // titles of the fields from this table's captions
    QList<Rows::Column> columns;
    QStringList totals;      // number fields summed for the list's status bar
    Rows::LookRule rowRule;
    QString printForm;       // the print form's name ("TFdysp1"), empty when it prints none
    QString title;           // the title word it prints and exports under ("商品资料表")
    QString right;           // the right the operator needs to see it; empty for none
    // A statement given whole (no select/from): sorted in memory only, counted by wrapping it.
    QString rawSql;

    // The statement in the default order, or with sortTerm ahead of it.
    QString sql(const QString& sortTerm = {}) const;
    // The statement that counts the rows, without any ORDER BY.
    QString countSql() const;
    bool sortsInSql() const { return rawSql.isEmpty(); }
    const Rows::Column* column(const QString& field) const;

    // An ad-hoc list over a whole statement (tests, callers that have no descriptor yet).
    static ListDescriptor fromSql(const QString& sql, const QVariantList& args = {},
                                  const QString& captionTable = {});
};

// The rows of a list: a QtCore table model read lazily (a first batch at once, the rest from the
// event loop or as a view scrolls), typed (numbers as 64-bit ten-thousandths, counters as
// integers, the rest as text), sortable (in memory once every row is in; otherwise, for a
// described list, by the database in name order, without reading every row first). Rows are
// always addressed in the current (sorted) order.
class RowSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Type { Text, Integer, Number };

    RowSet(const Db& db, ListDescriptor list, QObject* parent = nullptr);
    ~RowSet() override;

    // Runs the statement and reads the first batch; false (no rows, not open) when it fails.
    bool open();
    // Runs it again keeping the sort.
    bool reopen();
    void clearRows();       // no rows; the columns stay
    void close();           // no rows, no columns, not open
    bool isOpen() const { return m_open; }
    QString lastError() const { return m_error; }
    const ListDescriptor& list() const { return m_list; }
    const Db& db() const { return *m_db; }

    // Overrides that also hold for later reopens (the grid's setTitle and friends).
    void setTitle(const QString& field, const QString& title);
    void setHidden(const QString& field, bool hidden);
    void setFormat(const QString& field, Rows::Format format);
    void setNumberField(const QString& field);
    void setRowRule(Rows::LookRule rule);

    QStringList fields() const;
    int columnOf(const QString& field) const; // -1 when there is none
    QString title(int col) const;
    QString title(const QString& field) const;
    bool isHidden(const QString& field) const;
    Rows::Format format(int col) const;
    Type type(int col) const { return m_cols[size_t(col)].type; }
    bool isNumberField(const QString& field) const;

    int loaded() const { return m_loaded; }
    bool isComplete() const { return m_query == nullptr; }
    // Reads up to n more rows (for at most ms milliseconds when ms >= 0).
    void fetch(int n, int ms = -1);
    void fetchAll();
    // Makes row reachable (reading on); false when the list has fewer rows.
    bool reach(int row);
    // The number of rows without reading them: counted by the database (without ordering) while
    // rows are still to be read, exact afterwards.
    int count();

    QVariant value(int row, int col) const; // numbers as raw ten-thousandths
    QString text(int row, int col) const;
    Decimal4 number(int row, int col) const;
    QString displayText(int row, int col) const;
    Decimal4 sum(const QString& field);
    Rows::Look look(int row) const;

    // Sorts by one column, stable over the list's order; the row that was current (display
    // index) stays current when it can be found. Returns the new display index of that row, -1.
    int sort(int col, Qt::SortOrder order, int currentRow = -1);
    void unsort();
    QString sortField() const { return m_sortCol >= 0 ? m_sortField : QString(); }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    int sortColumn() const { return m_sortCol; }
    int sourceRow(int row) const { return m_perm.empty() ? row : m_perm[size_t(row)]; }

    // Every row in the current order, one at a time, as display texts, without keeping them:
    // a list read to its end is read from memory, one still being read is read again from the
    // database in the same order (prints and exports of large lists hold no more than a row).
    class Reader
    {
    public:
        explicit Reader(RowSet& rows);
        ~Reader();
        bool next(); // false after the last row
        const QStringList& cells() const { return m_cells; }
        int row() const { return m_row; } // display index of the current row

    private:
        RowSet& m_rows;
        std::unique_ptr<Query> m_query;
        std::vector<Rows::Format> m_formats;
        QStringList m_cells;
        int m_row = -1;
    };
    // Visits every row through a Reader; false from the visitor stops.
    void forEach(const std::function<bool(const QStringList& cells)>& visit);

    // Qt model
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static constexpr int FirstBatch = 200;   // rows read at once
    static constexpr int ScrollBatch = 1000; // rows read when a view scrolls past the loaded part
    static constexpr int SliceMs = 12;       // time one event-loop turn may spend reading rows

signals:
    void rowsRead();        // more rows were read, or the reading ended
    void readFailed();      // the statement failed while rows were being read (retry once)

private:
    struct Column
    {
        QString name;
        Type type = Type::Text;
        std::vector<qint64> ints;
        std::vector<QString> texts;
        std::vector<bool> nulls; // Integer/Number only; empty until a NULL is seen
    };

    bool run();
    bool start(const QString& sortTerm);
    void stop();
    int readRows(int n, int ms);
    void backgroundFetch();
    bool knownNumber(const QString& field) const;
    bool knownCounter(const QString& field) const;
    void convertToNumber(int col);
    bool isNull(int col, int src) const;
    QString sortTermOf(int col, Qt::SortOrder order) const;
    const Rows::Column* override(const QString& field) const;
    Rows::Column& overrideFor(const QString& field);

    const Db* m_db;
    ListDescriptor m_list;
    QHash<QString, Rows::Column> m_overrides; // by lower-case field
    bool m_open = false;
    bool m_retried = false;
    QString m_error;
    std::unique_ptr<Query> m_query;
    std::vector<Column> m_cols;
    int m_loaded = 0;
    int m_expected = -1;
    std::vector<int> m_perm;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortCol = -1;
    bool m_sqlSorted = false; // the statement itself runs in the sort order
    QString m_sortTerm;       // its ORDER BY term
    mutable std::vector<qint8> m_lookCache;
    QTimer m_timer;
};
