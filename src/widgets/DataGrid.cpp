#include "widgets/DataGrid.h"

#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMetaMethod>
#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr int FirstBatch = 200;   // rows shown at once
constexpr int ScrollBatch = 1000; // rows read when the view scrolls past the loaded part
constexpr int SliceMs = 12;       // time one event-loop turn may spend reading rows

QString keyOf(const QString& field) { return field.toLower(); }

// Arguments bind as the database keeps them: numbers as ten-thousandths, dates as
// 'yyyy-mm-dd' text, a null text as ''.
QVariant bindable(const QVariant& a)
{
    if (a.metaType() == QMetaType::fromType<Decimal4>())
        return a.value<Decimal4>().raw();
    if (a.typeId() == QMetaType::QDate)
        return a.toDate().toString(Qt::ISODate);
    if (a.typeId() == QMetaType::QString && a.toString().isNull())
        return QStringLiteral("");
    return a;
}

} // namespace

// The rows of a grid, column-wise: numbers as 64-bit integers, everything else as text.
// Display order is a permutation of the rows in query order.
class GridModel : public QAbstractTableModel
{
public:
    enum class Type { Text, Integer, Number };

    struct Column
    {
        QString name;
        Type type = Type::Text;
        std::vector<qint64> ints;
        std::vector<QString> texts;
        std::vector<bool> nulls; // only for Integer and Number; empty until a NULL is seen
    };

    struct Look
    {
        QString title;
        bool hidden = false;
        std::optional<DataGrid::Format> format;
        bool number = false;
        std::optional<Qt::Alignment> alignment;
        QColor tint;
        int width = -1;
    };

    explicit GridModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { backgroundFetch(); });
    }

    // --- Qt model ---------------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_loaded;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_cols.size());
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_query != nullptr;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid())
            fetch(ScrollBatch, -1);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_loaded)
            return {};
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), col);
        case Qt::TextAlignmentRole:
            return int(alignment(col));
        case Qt::ForegroundRole:
            if (look(index.row()).red)
                return QColor(Qt::red);
            return {};
        case Qt::BackgroundRole: {
            if (look(index.row()).green)
                return DataGrid::greenRowColor();
            const Look* l = lookOf(m_cols[col].name);
            if (l && l->tint.isValid())
                return l->tint;
            return {};
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section < 0 || section >= int(m_cols.size()))
            return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole)
            return title(section);
        if (role == Qt::FontRole && section == m_sortCol) {
            QFont f = m_grid->view()->horizontalHeader()->font();
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QAbstractTableModel::headerData(section, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // --- looks ------------------------------------------------------------------------------
    Look& lookFor(const QString& field) { return m_looks[keyOf(field)]; }
    const Look* lookOf(const QString& field) const
    {
        auto it = m_looks.constFind(keyOf(field));
        return it == m_looks.constEnd() ? nullptr : &it.value();
    }

    QString title(int col) const
    {
        const QString& name = m_cols[col].name;
        if (const Look* l = lookOf(name); l && !l->title.isNull())
            return l->title;
        return m_table.isEmpty() ? name : Schema::caption(m_table, name);
    }

    DataGrid::Format format(int col) const
    {
        if (const Look* l = lookOf(m_cols[col].name); l && l->format)
            return *l->format;
        return m_cols[col].type == Type::Text ? DataGrid::Format::Text : DataGrid::Format::Plain;
    }

    Qt::Alignment alignment(int col) const
    {
        if (const Look* l = lookOf(m_cols[col].name); l && l->alignment)
            return *l->alignment;
        return (m_cols[col].type == Type::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    }

    bool knownNumber(const QString& field) const
    {
        if (const Look* l = lookOf(field); l && l->number)
            return true;
        if (m_table.isEmpty())
            return false;
        const Schema::Table* t = Schema::table(m_table);
        const Schema::Field* f = t ? t->field(field) : nullptr;
        return f && f->kind == Schema::Kind::Number;
    }

    bool knownCounter(const QString& field) const
    {
        const Schema::Table* t = m_table.isEmpty() ? nullptr : Schema::table(m_table);
        const Schema::Field* f = t ? t->field(field) : nullptr;
        return f && f->kind == Schema::Kind::Counter;
    }

    // A column read as text becomes a number column when marked after the query ran.
    void makeNumber(int col)
    {
        beginResetModel();
        convertToNumber(col);
        endResetModel();
    }

    void convertToNumber(int col)
    {
        Column& c = m_cols[col];
        if (c.type == Type::Number)
            return;
        if (c.type == Type::Text) {
            c.ints.resize(c.texts.size());
            c.nulls.clear();
            for (size_t i = 0; i < c.texts.size(); ++i) {
                c.ints[i] = c.texts[i].toLongLong();
                // Read as text, a NULL became ''; keep it shown as nothing.
                if (c.texts[i].isEmpty()) {
                    if (c.nulls.empty())
                        c.nulls.assign(c.texts.size(), false);
                    c.nulls[i] = true;
                }
            }
            c.texts.clear();
            c.texts.shrink_to_fit();
        }
        c.type = Type::Number;
        m_lookCache.assign(m_lookCache.size(), -1);
    }

    // --- query ------------------------------------------------------------------------------
    bool open(const Db& db, const QString& sql, const QVariantList& args, const QString& table,
              bool keepRow)
    {
        const int keptRow = keepRow ? currentSourceRowHint() : -1;
        stopQuery();
        beginResetModel();
        const QStringList before = fieldNames();
        m_db = &db;
        m_sql = sql;
        m_args = args;
        m_table = table;
        m_open = false;
        m_error.clear();
        m_cols.clear();
        m_loaded = 0;
        m_perm.clear();
        m_lookCache.clear();
        m_expected = -1;
        if (!keepRow)
            m_retried = false; // a retry's own reload must not retry again

        const bool ok = startQuery();
        if (ok) {
            m_open = true;
            m_loaded = fetchRows(FirstBatch);
        }
        m_sortCol = ok ? indexOf(m_sortField) : -1;
        if (m_sortCol < 0)
            m_perm.clear();
        endResetModel();
        if (ok && m_sortCol >= 0)
            sortNow(m_sortCol, m_sortOrder, -1);
        m_columnsChanged = before != fieldNames();
        m_restoreRow = keptRow;
        if (m_query)
            m_timer.start();
        return ok;
    }

    bool startQuery()
    {
        auto q = std::make_unique<QSqlQuery>(m_db->handle());
        q->setForwardOnly(true);
        bool ok = q->prepare(m_sql);
        if (ok) {
            for (const QVariant& a : m_args)
                q->addBindValue(bindable(a));
            ok = q->exec();
        }
        if (!ok) {
            m_error = q->lastError().text();
            qWarning("DataGrid: %s -- %s", qUtf8Printable(m_error), qUtf8Printable(m_sql));
            return false;
        }
        const QSqlRecord rec = q->record();
        m_cols.resize(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            Column& c = m_cols[i];
            c.name = rec.fieldName(i);
            const int t = rec.field(i).metaType().id();
            if (knownNumber(c.name))
                c.type = Type::Number;
            else if (knownCounter(c.name) || t == QMetaType::Int || t == QMetaType::LongLong
                     || t == QMetaType::UInt || t == QMetaType::ULongLong)
                c.type = Type::Integer;
            else
                c.type = Type::Text;
        }
        m_query = std::move(q);
        return true;
    }

    void stopQuery()
    {
        m_timer.stop();
        if (m_query) {
            m_query->finish();
            m_query.reset();
        }
    }

    // Reads up to n rows (or for up to ms milliseconds) into the columns; false at the end.
    int fetchRows(int n, int ms = -1)
    {
        if (!m_query)
            return 0;
        QElapsedTimer clock;
        clock.start();
        const int cols = int(m_cols.size());
        int got = 0;
        while (got < n) {
            if (!m_query->next()) {
                const QSqlError err = m_query->lastError();
                stopQuery();
                if (err.isValid() && err.type() != QSqlError::NoError)
                    readFailed(err.text());
                break;
            }
            for (int i = 0; i < cols; ++i) {
                Column& c = m_cols[i];
                const QVariant v = m_query->value(i);
                if (c.type == Type::Text) {
                    c.texts.push_back(v.toString());
                    continue;
                }
                qint64 x = 0;
                if (v.isNull()) {
                    // The rows before the first NULL were not; the first row itself may be it.
                    if (c.nulls.empty())
                        c.nulls.assign(c.ints.size(), false);
                } else if (v.metaType().id() == QMetaType::Double) {
                    x = qint64(std::llround(v.toDouble()));
                } else {
                    x = v.toLongLong();
                }
                c.ints.push_back(x);
                if (!c.nulls.empty() || v.isNull())
                    c.nulls.push_back(v.isNull());
            }
            ++got;
            if (ms >= 0 && (got & 127) == 0 && clock.elapsed() >= ms)
                break;
        }
        m_lookCache.resize(m_lookCache.size() + got, -1);
        return got;
    }

    // A statement that fails while rows are still being read (the connection was closed, a
    // rollback on it aborted the read) is run once more from the start, so the list is never
    // silently cut short.
    void readFailed(const QString& why)
    {
        qWarning("DataGrid: reading rows failed: %s", qUtf8Printable(why));
        if (m_retried || !m_db || !m_db->isOpen()) {
            m_error = why;
            return;
        }
        m_retried = true;
        QTimer::singleShot(0, m_grid, [g = QPointer<DataGrid>(m_grid)] {
            if (g)
                g->reload();
        });
    }

    // Appends rows for the view (unsorted lists only: sorted lists are always complete).
    void fetch(int n, int ms)
    {
        const int first = m_loaded;
        const int got = fetchRows(n, ms);
        if (got > 0) {
            beginInsertRows({}, first, first + got - 1);
            m_loaded += got;
            endInsertRows();
        }
        if (!m_query)
            m_expected = -1;
        m_grid->updateRecordCount();
    }

    void backgroundFetch()
    {
        fetch(INT_MAX, SliceMs);
        if (m_query)
            m_timer.start();
    }

    void fetchAll()
    {
        if (m_query)
            fetch(INT_MAX, -1);
    }

    void clearRows()
    {
        stopQuery();
        beginResetModel();
        for (Column& c : m_cols) {
            c.ints.clear();
            c.texts.clear();
            c.nulls.clear();
        }
        m_loaded = 0;
        m_perm.clear();
        m_lookCache.clear();
        m_expected = -1;
        endResetModel();
    }

    void close()
    {
        clearRows();
        beginResetModel();
        m_cols.clear();
        m_open = false;
        m_sortCol = -1;
        endResetModel();
    }

    // The number the record counter shows while rows are still being read.
    int expectedRows()
    {
        if (!m_query)
            return m_loaded;
        if (m_expected < 0) {
            QSqlQuery q(m_db->handle());
            QString inner = m_sql.trimmed();
            while (inner.endsWith(u';'))
                inner.chop(1);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM (") + inner + QStringLiteral(") AS t"));
            for (const QVariant& a : m_args)
                q.addBindValue(bindable(a));
            m_expected = q.exec() && q.next() ? q.value(0).toInt() : m_loaded;
        }
        return std::max(m_expected, m_loaded);
    }

    // --- rows ---------------------------------------------------------------------------
    int source(int row) const { return m_perm.empty() ? row : m_perm[size_t(row)]; }

    int indexOf(const QString& field) const
    {
        if (field.isEmpty())
            return -1;
        for (size_t i = 0; i < m_cols.size(); ++i) {
            if (m_cols[i].name == field)
                return int(i);
        }
        for (size_t i = 0; i < m_cols.size(); ++i) {
            if (m_cols[i].name.compare(field, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    QStringList fieldNames() const
    {
        QStringList names;
        for (const Column& c : m_cols)
            names << c.name;
        return names;
    }

    bool isNull(int col, int src) const
    {
        const Column& c = m_cols[col];
        return c.type != Type::Text && !c.nulls.empty() && c.nulls[size_t(src)];
    }

    QVariant value(int row, int col) const
    {
        const Column& c = m_cols[col];
        const int s = source(row);
        if (c.type == Type::Text)
            return c.texts[size_t(s)];
        if (isNull(col, s))
            return {};
        return c.ints[size_t(s)];
    }

    QString text(int row, int col) const
    {
        const Column& c = m_cols[col];
        const int s = source(row);
        if (c.type == Type::Text)
            return c.texts[size_t(s)];
        if (isNull(col, s))
            return {};
        if (c.type == Type::Number)
            return Decimal4::fromRaw(c.ints[size_t(s)]).toPlain();
        return QString::number(c.ints[size_t(s)]);
    }

    Decimal4 number(int row, int col) const
    {
        const Column& c = m_cols[col];
        const int s = source(row);
        if (c.type == Type::Number)
            return Decimal4::fromRaw(c.ints[size_t(s)]);
        if (c.type == Type::Integer)
            return Decimal4::fromInt(c.ints[size_t(s)]);
        return Decimal4::parseOrZero(c.texts[size_t(s)]);
    }

    QString displayText(int row, int col) const
    {
        const Column& c = m_cols[col];
        if (c.type != Type::Number)
            return text(row, col);
        const int s = source(row);
        if (isNull(col, s))
            return {};
        const Decimal4 d = Decimal4::fromRaw(c.ints[size_t(s)]);
        return format(col) == DataGrid::Format::Fixed2 ? d.toFixed2() : d.toPlain();
    }

    DataGrid::RowLook look(int row) const
    {
        if (!m_rule)
            return {};
        const size_t s = size_t(source(row));
        if (s < m_lookCache.size() && m_lookCache[s] >= 0)
            return {bool(m_lookCache[s] & 1), bool(m_lookCache[s] & 2)};
        const DataGrid::RowLook l = m_rule(*m_grid, row);
        if (s < m_lookCache.size())
            m_lookCache[s] = qint8((l.red ? 1 : 0) | (l.green ? 2 : 0));
        return l;
    }

    void setRule(DataGrid::RowRule rule)
    {
        m_rule = std::move(rule);
        m_lookCache.assign(size_t(m_loaded), -1);
        if (m_loaded > 0)
            emit dataChanged(index(0, 0), index(m_loaded - 1, columnCount() - 1));
    }

    // --- sorting ----------------------------------------------------------------------------
    // Sorts every row by one column, stable (equal keys keep the query order); the row that was
    // current stays current.
    void sortNow(int col, Qt::SortOrder order, int currentRow)
    {
        fetchAll();
        const int keepSource = currentRow >= 0 && currentRow < m_loaded ? source(currentRow) : -1;
        std::vector<int> perm(static_cast<size_t>(m_loaded));
        std::iota(perm.begin(), perm.end(), 0);
        const Column& c = m_cols[col];
        const bool desc = order == Qt::DescendingOrder;
        if (c.type == Type::Text) {
            // Names in the database's name order (pinyin), so a title click and the list's
            // ORDER BY agree.
            std::vector<QByteArray> keys;
            keys.reserve(perm.size());
            for (const QString& t : c.texts)
                keys.push_back(NameOrder::sortKey(t));
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
                const int r = keys[size_t(a)].compare(keys[size_t(b)]);
                return desc ? r > 0 : r < 0;
            });
        } else {
            const bool hasNulls = !c.nulls.empty();
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
                // NULL (nothing) sorts before every number.
                const int na = hasNulls && c.nulls[size_t(a)] ? 0 : 1;
                const int nb = hasNulls && c.nulls[size_t(b)] ? 0 : 1;
                const auto ka = std::pair(na, na ? c.ints[size_t(a)] : 0);
                const auto kb = std::pair(nb, nb ? c.ints[size_t(b)] : 0);
                return desc ? kb < ka : ka < kb;
            });
        }
        beginResetModel();
        m_perm = std::move(perm);
        m_sortCol = col;
        m_sortField = c.name;
        m_sortOrder = order;
        endResetModel();
        if (keepSource >= 0) {
            const auto it = std::find(m_perm.begin(), m_perm.end(), keepSource);
            m_restoreRow = int(it - m_perm.begin());
        } else {
            m_restoreRow = -1;
        }
    }

    void unsort()
    {
        beginResetModel();
        m_perm.clear();
        m_sortCol = -1;
        m_sortField.clear();
        m_sortOrder = Qt::AscendingOrder;
        endResetModel();
    }

    int currentSourceRowHint() const { return m_grid->currentRow(); }

    DataGrid* m_grid;
    const Db* m_db = nullptr;
    QString m_sql;
    QVariantList m_args;
    QString m_table;
    QString m_error;
    bool m_open = false;
    bool m_retried = false;
    bool m_columnsChanged = false;
    int m_restoreRow = -1; // display row to make current after a load or a sort
    std::unique_ptr<QSqlQuery> m_query;
    std::vector<Column> m_cols;
    int m_loaded = 0;
    int m_expected = -1;
    std::vector<int> m_perm;
    QHash<QString, Look> m_looks;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortCol = -1;
    DataGrid::RowRule m_rule;
    mutable std::vector<qint8> m_lookCache; // by source row: -1 unknown, else red|green bits
    QTimer m_timer;
};

// ------------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSortingEnabled(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    auto* header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex idx = m_view->indexAt(pos);
        if (idx.isValid())
            setCurrentRow(idx.row());
        emit contextMenuRequested(idx.isValid() ? idx.row() : -1,
                                  m_view->viewport()->mapToGlobal(pos));
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
        if (idx.isValid())
            emit rowDoubleClicked(idx.row());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });

    m_statusBar = new QWidget(this);
    m_statusLayout = new QHBoxLayout(m_statusBar);
    m_statusLayout->setContentsMargins(0, 1, 0, 0);
    m_statusLayout->setSpacing(2);
    m_statusLayout->addStretch();
    m_statusBar->hide(); // shown once it has something to show

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statusBar);
}

DataGrid::~DataGrid()
{
    m_model->stopQuery();
}

bool DataGrid::setQuery(const Db& db, const QString& sql, const QVariantList& args,
                        const QString& captionTable)
{
    const bool ok = m_model->open(db, sql, args, captionTable, false);
    applyColumnLooks();
    if (m_model->m_loaded > 0)
        setCurrentRow(m_model->m_restoreRow >= 0 ? m_model->m_restoreRow : 0);
    updateRecordCount();
    emit reloaded();
    return ok;
}

bool DataGrid::reload()
{
    if (!m_model->m_db)
        return false;
    const int row = currentRow();
    const bool ok = m_model->open(*m_model->m_db, m_model->m_sql, m_model->m_args,
                                  m_model->m_table, true);
    applyColumnLooks();
    // Keep the place in the list (the same position, or the last row when the list shrank).
    if (row >= m_model->m_loaded && m_model->m_query)
        fetchAll();
    if (m_model->m_loaded > 0)
        setCurrentRow(std::clamp(row, 0, m_model->m_loaded - 1));
    updateRecordCount();
    emit reloaded();
    return ok;
}

void DataGrid::clear()
{
    m_model->clearRows();
    updateRecordCount();
}

void DataGrid::closeResult()
{
    m_model->close();
    updateRecordCount();
}

bool DataGrid::isOpen() const { return m_model->m_open; }
QString DataGrid::lastError() const { return m_model->m_error; }
QString DataGrid::sql() const { return m_model->m_sql; }
QVariantList DataGrid::args() const { return m_model->m_args; }
QString DataGrid::captionTable() const { return m_model->m_table; }

void DataGrid::applyColumnLooks()
{
    auto* header = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridModel::Look* l = m_model->lookOf(m_model->m_cols[size_t(c)].name);
        m_view->setColumnHidden(c, l && l->hidden);
        if (l && l->width >= 0)
            header->resizeSection(c, l->width);
    }
    fitColumns(m_model->m_columnsChanged);
    m_model->m_columnsChanged = false;
}

void DataGrid::fitColumns(bool fresh)
{
    // Every load fits the columns to what they show, so a row just added is not cut short. New
    // columns take their content's width; the same columns only grow (a narrower filter result
    // does not make them jump). No column is wider than 300 unless the whole row fits the grid.
    auto* header = m_view->horizontalHeader();
    const int columns = m_model->columnCount();
    std::vector<int> want(size_t(columns), -1);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const GridModel::Look* l = m_model->lookOf(m_model->m_cols[size_t(c)].name);
        if (l && l->width >= 0) {
            total += l->width;
            continue;
        }
        const QAbstractItemView* view = m_view; // the hint is public there
        int w = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)) + 10; // air
        if (!fresh)
            w = std::max(w, header->sectionSize(c));
        want[size_t(c)] = w;
        total += w;
    }
    const bool room = m_view->isVisible() && total <= m_view->viewport()->width();
    for (int c = 0; c < columns; ++c) {
        const int w = want[size_t(c)];
        if (w < 0)
            continue;
        const int cap = fresh ? 300 : std::max(300, header->sectionSize(c));
        header->resizeSection(c, room ? w : std::min(w, cap));
    }
    // Loaded before the grid was shown: fit again once its width is known.
    m_fitOnShow = !m_view->isVisible();
}

void DataGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_fitOnShow && m_model->columnCount() > 0)
        fitColumns(false);
}

void DataGrid::setTitle(const QString& field, const QString& title)
{
    m_model->lookFor(field).title = title;
    if (const int c = columnOf(field); c >= 0)
        emit m_model->headerDataChanged(Qt::Horizontal, c, c);
}

QString DataGrid::title(const QString& field) const
{
    if (const int c = columnOf(field); c >= 0)
        return m_model->title(c);
    if (const GridModel::Look* l = m_model->lookOf(field); l && !l->title.isNull())
        return l->title;
    return captionTable().isEmpty() ? field : Schema::caption(captionTable(), field);
}

void DataGrid::setHidden(const QString& field, bool hidden)
{
    m_model->lookFor(field).hidden = hidden;
    if (const int c = columnOf(field); c >= 0)
        m_view->setColumnHidden(c, hidden);
}

bool DataGrid::isHidden(const QString& field) const
{
    const GridModel::Look* l = m_model->lookOf(field);
    return l && l->hidden;
}

void DataGrid::setFormat(const QString& field, Format f)
{
    m_model->lookFor(field).format = f;
    if (const int c = columnOf(field); c >= 0 && m_model->m_loaded > 0)
        emit m_model->dataChanged(m_model->index(0, c), m_model->index(m_model->m_loaded - 1, c));
}

DataGrid::Format DataGrid::format(const QString& field) const
{
    if (const int c = columnOf(field); c >= 0)
        return m_model->format(c);
    const GridModel::Look* l = m_model->lookOf(field);
    return l && l->format ? *l->format : Format::Text;
}

void DataGrid::setNumberField(const QString& field)
{
    m_model->lookFor(field).number = true;
    if (const int c = columnOf(field); c >= 0) {
        m_model->makeNumber(c);
    }
}

bool DataGrid::isNumberField(const QString& field) const
{
    if (const int c = columnOf(field); c >= 0)
        return m_model->m_cols[size_t(c)].type == GridModel::Type::Number;
    return m_model->knownNumber(field);
}

void DataGrid::setAlignment(const QString& field, Qt::Alignment alignment)
{
    m_model->lookFor(field).alignment = alignment;
}

void DataGrid::setColumnWidth(const QString& field, int width)
{
    m_model->lookFor(field).width = width;
    if (const int c = columnOf(field); c >= 0)
        m_view->horizontalHeader()->resizeSection(c, width);
}

void DataGrid::setColumnTint(const QString& field, const QColor& c)
{
    m_model->lookFor(field).tint = c;
    m_view->viewport()->update();
}

QStringList DataGrid::fields() const { return m_model->fieldNames(); }
int DataGrid::columnOf(const QString& field) const { return m_model->indexOf(field); }

int DataGrid::rowCount() const
{
    fetchAll();
    return m_model->m_loaded;
}

int DataGrid::loadedRowCount() const { return m_model->m_loaded; }
bool DataGrid::isFullyLoaded() const { return !m_model->m_query; }

void DataGrid::fetchAll() const
{
    if (m_model->m_query) {
        m_model->fetchAll();
    }
}

namespace {
bool reachable(GridModel* m, int row)
{
    while (row >= m->m_loaded && m->m_query)
        m->fetch(ScrollBatch * 10, -1);
    return row >= 0 && row < m->m_loaded;
}
} // namespace

// A misspelt field is a programming error: say so once in the log, answer empty.
int DataGrid::fieldColumn(const QString& field) const
{
    const int c = columnOf(field);
    if (c < 0)
        qWarning("DataGrid: no field %s", qUtf8Printable(field));
    return c;
}

QVariant DataGrid::value(int row, const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && reachable(m_model, row) ? m_model->value(row, c) : QVariant();
}

QString DataGrid::text(int row, const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && reachable(m_model, row) ? m_model->text(row, c) : QString();
}

Decimal4 DataGrid::number(int row, const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && reachable(m_model, row) ? m_model->number(row, c) : Decimal4();
}

QString DataGrid::displayText(int row, const QString& field) const
{
    const int c = columnOf(field);
    if (c < 0)
        return {};
    return reachable(m_model, row) ? m_model->displayText(row, c) : QString();
}

Decimal4 DataGrid::sum(const QString& field) const
{
    const int c = columnOf(field);
    if (c < 0)
        return {};
    fetchAll();
    Decimal4 total;
    for (int r = 0; r < m_model->m_loaded; ++r)
        total += m_model->number(r, c);
    return total;
}

int DataGrid::currentRow() const
{
    const QModelIndex idx = m_view->currentIndex();
    return idx.isValid() ? idx.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || !reachable(m_model, row)) {
        m_view->setCurrentIndex({});
        return;
    }
    int col = 0;
    while (col < m_model->columnCount() - 1 && m_view->isColumnHidden(col))
        ++col;
    const QModelIndex idx = m_model->index(row, col);
    m_view->setCurrentIndex(idx);
    m_view->scrollTo(idx);
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    m_model->sortNow(c, order, currentRow());
    applyColumnLooks();
    setCurrentRow(m_model->m_restoreRow >= 0 ? m_model->m_restoreRow : 0);
    updateRecordCount();
}

QString DataGrid::sortField() const { return m_model->m_sortCol >= 0 ? m_model->m_sortField : QString(); }
Qt::SortOrder DataGrid::sortOrder() const { return m_model->m_sortOrder; }

void DataGrid::clearSort()
{
    const int row = currentRow();
    const int src = row >= 0 ? m_model->source(row) : -1;
    m_model->unsort();
    applyColumnLooks();
    if (src >= 0)
        setCurrentRow(src);
}

void DataGrid::onTitleClicked(int section)
{
    // Nothing to sort while no list is open.
    if (!isOpen() || section < 0 || section >= m_model->columnCount())
        return;
    const bool ascendingNow = m_model->m_sortCol == section
                              && m_model->m_sortOrder == Qt::AscendingOrder;
    sortBy(m_model->m_cols[size_t(section)].name,
           ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void DataGrid::setRowRule(RowRule rule) { m_model->setRule(std::move(rule)); }

void DataGrid::setRedWhenNegative(const QStringList& fields)
{
    setRowRule([fields](const DataGrid& g, int row) {
        RowLook look;
        for (const QString& f : fields) {
            const int c = g.columnOf(f);
            if (c >= 0 && g.m_model->number(row, c).isNegative()) {
                look.red = true;
                break;
            }
        }
        return look;
    });
}

DataGrid::RowLook DataGrid::rowLook(int row) const
{
    if (!reachable(m_model, row))
        return {};
    return m_model->look(row);
}

QTableView* DataGrid::view() const { return m_view; }

QLabel* DataGrid::panel(int index)
{
    while (m_panels.size() <= index) {
        auto* label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("statusPanel%1").arg(m_panels.size()));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        const int w = m_panels.size() < m_panelWidths.size() ? m_panelWidths.at(m_panels.size()) : 0;
        if (w > 0)
            label->setMinimumWidth(w);
        // Panels sit left to right before the record counter and the closing stretch.
        m_statusLayout->insertWidget(int(m_panels.size()), label);
        m_panels.append(label);
    }
    return m_panels.at(index);
}

void DataGrid::setStatusPanels(const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        panel(i)->setText(texts.at(i));
        panel(i)->show();
    }
    for (int i = int(texts.size()); i < m_panels.size(); ++i)
        m_panels.at(i)->hide();
    m_statusBar->show();
}

void DataGrid::setStatusPanel(int index, const QString& text)
{
    if (index < 0)
        return;
    panel(index)->setText(text);
    panel(index)->show();
    m_statusBar->show();
}

QStringList DataGrid::statusPanels() const
{
    QStringList texts;
    for (QLabel* l : m_panels) {
        if (!l->isHidden())
            texts << l->text();
    }
    return texts;
}

void DataGrid::setStatusPanelWidths(const QList<int>& widths)
{
    m_panelWidths = widths;
    for (int i = 0; i < m_panels.size() && i < widths.size(); ++i)
        m_panels.at(i)->setMinimumWidth(widths.at(i));
}

void DataGrid::setShowRecordCount(bool on)
{
    m_showRecordCount = on;
    if (on && !m_recordCount) {
        m_recordCount = new QLabel(m_statusBar);
        m_recordCount->setObjectName(QStringLiteral("recordCount"));
        m_recordCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_recordCount->setContentsMargins(4, 0, 4, 0);
        m_recordCount->setMinimumWidth(120);
        m_statusLayout->insertWidget(m_statusLayout->count() - 1, m_recordCount);
    }
    if (m_recordCount)
        m_recordCount->setVisible(on);
    if (on)
        m_statusBar->show();
    updateRecordCount();
}

QString DataGrid::recordCountText() const
{
    return QStringLiteral("记录数：") + QString::number(recordCount());
}

int DataGrid::recordCount() const
{
    return m_model->expectedRows();
}

void DataGrid::updateRecordCount()
{
    // Counting a large result costs a statement: only when someone shows the number.
    static const QMetaMethod changed = QMetaMethod::fromSignal(&DataGrid::recordCountChanged);
    if (!m_showRecordCount && !isSignalConnected(changed))
        return;
    const int n = recordCount();
    if (m_showRecordCount && m_recordCount)
        m_recordCount->setText(QStringLiteral("记录数：") + QString::number(n));
    if (n != m_lastCount) {
        m_lastCount = n;
        emit recordCountChanged(n);
    }
}

void DataGrid::setStatusBarVisible(bool visible)
{
    m_statusBar->setVisible(visible);
}
