/*
 * A list widget that shows a RowSet in a table view through the GridLooks proxy, with a status bar
 * of text panels and an optional record counter beneath it. Per-field looks are kept in m_looks
 * under the lower-cased field name, so they outlive each list: setList copies them into every new
 * RowSet, and GridLooks reads alignment and tint from them as it paints. showRows swaps the old
 * rows for the new, refits the columns and makes the first row current. Accessors by field name go
 * through columnOf and reachable, so an unknown field or unread row answers empty.
 */
#include "widgets/DataGrid.h"

#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {
// Looks are keyed case-insensitively: "ID" and "id" share one entry.
QString keyOf(const QString& field) { return field.toLower(); }
} // namespace

// What the grid adds to the rows it shows: colours, tints, alignment, the bold sorted title.
class GridLooks : public QIdentityProxyModel
{
public:
    // It reads the grid's current rows at every call, so it follows each showRows without being
    // told.
    explicit GridLooks(DataGrid* grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        RowSet* rows = m_grid->m_rows;
        if (!index.isValid() || !rows)
            return {};
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            // Only the display text passes through from the source; any role not handled here
            // answers an empty value.
            return QIdentityProxyModel::data(index, role);
        case Qt::TextAlignmentRole:
            return int(alignment(col));
        case Qt::ForegroundRole:
            if (rows->look(index.row()).red)
                return QColor(Qt::red);
            return {};
        case Qt::BackgroundRole: {
            // A green row wins over a column tint; a tint shows only when the field's look holds a
            // valid colour.
            if (rows->look(index.row()).green)
                return DataGrid::greenRowColor();
            const DataGrid::Look* l = m_grid->lookOf(rows->fields().at(col));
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
        RowSet* rows = m_grid->m_rows;
        // Vertical headers and sections outside the current columns fall back to the base answer.
        if (o != Qt::Horizontal || !rows || section < 0 || section >= rows->columnCount())
            return QIdentityProxyModel::headerData(section, o, role);
        // The bold title marks the sorted column in place of the hidden sort indicator; the font
        // is taken from the header so its size matches.
        if (role == Qt::FontRole && section == rows->sortColumn()) {
            QFont f = m_grid->view()->horizontalHeader()->font();
            f.setBold(true);
            return f;
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(section, o, role);
    }

    Qt::Alignment alignment(int col) const
    {
        RowSet* rows = m_grid->m_rows;
        // A look's own alignment wins; otherwise text columns go left and all other types right,
        // both centred vertically, e.g. a Text column gives AlignLeft | AlignVCenter.
        if (const DataGrid::Look* l = m_grid->lookOf(rows->fields().at(col)); l && l->alignment)
            return *l->alignment;
        return (rows->type(col) == RowSet::Type::Text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    }

private:
    DataGrid* m_grid;
};

// ------------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    // The proxy is set on the view once; showRows later swaps only its source. Sorting is done by
    // onTitleClicked through the RowSet, not by the view.
    m_looksModel = new GridLooks(this);
    m_view = new QTableView(this);
    m_view->setModel(m_looksModel);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSortingEnabled(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height: the font's line height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    auto* header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a row first makes it current, so the menu acts on the row under the mouse;
    // a click on empty space reports row -1.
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
    m_looksModel->setSourceModel(nullptr);
}

// Creates an empty look for the field when none exists; lookOf below only reads and answers
// nullptr when there is none.
DataGrid::Look& DataGrid::lookFor(const QString& field) { return m_looks[keyOf(field)]; }

const DataGrid::Look* DataGrid::lookOf(const QString& field) const
{
    auto it = m_looks.constFind(keyOf(field));
    return it == m_looks.constEnd() ? nullptr : &it.value();
}

// Builds a new RowSet and applies the stored titles, hidden flags, formats and number fields to
// it, plus the row rule wrapped so it is called with this grid. If a title sort was in force, the
// new rows are sorted by the same field name when they have it; a sort on "name" descending stays
// descending, while a list without "name" comes unsorted. The result is true only when the rows
// opened and are shown.
bool DataGrid::setList(const Db& db, const ListDescriptor& list)
{
    m_db = &db;
    auto* rows = new RowSet(db, list, this);
    // The grid's own looks hold for every list it shows.
    for (auto it = m_looks.constBegin(); it != m_looks.constEnd(); ++it) {
        const Look& l = it.value();
        if (!l.title.isNull())
            rows->setTitle(it.key(), l.title);
        if (l.hidden)
            rows->setHidden(it.key(), true);
        if (l.format)
            rows->setFormat(it.key(), *l.format);
        if (l.number)
            rows->setNumberField(it.key());
    }
    if (m_rule)
        rows->setRowRule([this](const RowSet&, int row) { return m_rule(*this, row); });
    // A title sort stays in force for the new rows.
    if (m_rows && m_rows->sortColumn() >= 0) {
        const QString field = m_rows->sortField();
        const Qt::SortOrder order = m_rows->sortOrder();
        const bool ok = rows->open();
        if (ok && rows->columnOf(field) >= 0)
            rows->sort(rows->columnOf(field), order);
        return showRows(rows) && ok;
    }
    // The open's result is not checked here; showRows answers from isOpen.
    rows->open();
    return showRows(rows);
}

bool DataGrid::setQuery(const Db& db, const QString& sql, const QVariantList& args,
                        const QString& captionTable)
{
    return setList(db, ListDescriptor::fromSql(sql, args, captionTable));
}

// Puts freshly opened rows on screen; the old rows go.
bool DataGrid::showRows(RowSet* rows)
{
    // The new rows go onto the proxy before the old ones are released, so the view never reads
    // from rows that are being deleted.
    RowSet* old = m_rows;
    m_rows = rows;
    m_looksModel->setSourceModel(rows);
    if (old) {
        old->clearRows(); // its statement ends now, not when the event loop comes round
        old->deleteLater();
    }
    connect(rows, &RowSet::rowsRead, this, &DataGrid::updateRecordCount);
    // A failed read reloads the grid, but only while these rows are still the ones shown and the
    // grid still exists.
    connect(rows, &RowSet::readFailed, this, [g = QPointer<DataGrid>(this), rows] {
        if (g && g->m_rows == rows)
            g->reload();
    });
    applyColumnLooks();
    if (rows->loaded() > 0)
        setCurrentRow(0);
    updateRecordCount();
    emit reloaded();
    return rows->isOpen();
}

bool DataGrid::reload()
{
    if (!m_rows)
        return false;
    // Example: row 40 was current and the reopened rows load only 25 at first; reach asks for rows
    // up to 40, and if the list now holds 30 rows the clamp makes row 29 current.
    const int row = currentRow();
    const int idCol = m_rows->columnOf(QStringLiteral("id"));
    Q_UNUSED(idCol);
    const bool ok = m_rows->reopen();
    applyColumnLooks();
    // Keep the place in the list (the same position, or the last row when the list shrank).
    if (row >= m_rows->loaded() && !m_rows->isComplete())
        m_rows->reach(row);
    if (m_rows->loaded() > 0)
        setCurrentRow(std::clamp(row, 0, m_rows->loaded() - 1));
    updateRecordCount();
    emit reloaded();
    return ok;
}

// clear drops the loaded rows; closeResult below closes the result itself. Both refresh the
// counter.
void DataGrid::clear()
{
    if (m_rows)
        m_rows->clearRows();
    updateRecordCount();
}

void DataGrid::closeResult()
{
    if (m_rows)
        m_rows->close();
    updateRecordCount();
}

bool DataGrid::isOpen() const { return m_rows && m_rows->isOpen(); }
QString DataGrid::lastError() const { return m_rows ? m_rows->lastError() : QString(); }
QString DataGrid::captionTable() const { return m_rows ? m_rows->list().captionTable : QString(); }

// Hidden flags come from the rows and fixed widths from the looks; the columns are fitted as new
// only when the field list differs from the last one shown.
void DataGrid::applyColumnLooks()
{
    if (!m_rows)
        return;
    auto* header = m_view->horizontalHeader();
    const QStringList fields = m_rows->fields();
    for (int c = 0; c < fields.size(); ++c) {
        const Look* l = lookOf(fields.at(c));
        m_view->setColumnHidden(c, m_rows->isHidden(fields.at(c)));
        if (l && l->width >= 0)
            header->resizeSection(c, l->width);
    }
    fitColumns(fields != m_lastFields);
    m_lastFields = fields;
}

void DataGrid::fitColumns(bool fresh)
{
    // Every load fits the columns to what they show, so a row just added is not cut short. New
    // columns take their content's width; the same columns only grow (a narrower filter result
    // does not make them jump). No column is wider than 300 unless the whole row fits the grid.
    auto* header = m_view->horizontalHeader();
    const QStringList fields = m_rows ? m_rows->fields() : QStringList();
    const int columns = int(fields.size());
    // want stays -1 for hidden and fixed-width columns, so the second loop leaves them alone;
    // fixed widths still count towards the total.
    std::vector<int> want(size_t(columns), -1);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const Look* l = lookOf(fields.at(c));
        if (l && l->width >= 0) {
            total += l->width;
            continue;
        }
        const QAbstractItemView* view = m_view; // the hint is public there
        // Example: content needing 80 and a title needing 60 give 90; on a reload a column already
        // 120 wide stays 120.
        int w = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)) + 10; // air
        if (!fresh)
            w = std::max(w, header->sectionSize(c));
        want[size_t(c)] = w;
        total += w;
    }
    // Room is judged only when the grid is visible; a hidden grid has every fitted column capped.
    const bool room = m_view->isVisible() && total <= m_view->viewport()->width();
    for (int c = 0; c < columns; ++c) {
        const int w = want[size_t(c)];
        if (w < 0)
            continue;
        // On a reload a column the user widened past 300 keeps its width as its cap. Example:
        // viewport 800 and total 1000 on a fresh list: a column wanting 450 gets 300.
        const int cap = fresh ? 300 : std::max(300, header->sectionSize(c));
        header->resizeSection(c, room ? w : std::min(w, cap));
    }
    // Loaded before the grid was shown: fit again once its width is known.
    m_fitOnShow = !m_view->isVisible();
}

void DataGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The refit keeps the widths already set, fitting the columns against the width now known.
    if (m_fitOnShow && m_rows && m_rows->columnCount() > 0)
        fitColumns(false);
}

void DataGrid::setTitle(const QString& field, const QString& title)
{
    // Each setter stores the look, so it holds for later lists too, and applies it to the rows now
    // shown.
    lookFor(field).title = title;
    if (m_rows)
        m_rows->setTitle(field, title);
}

// Order: the shown rows answer first; without rows, the stored title, else the field name itself.
QString DataGrid::title(const QString& field) const
{
    if (m_rows)
        return m_rows->title(field);
    if (const Look* l = lookOf(field); l && !l->title.isNull())
        return l->title;
    return field;
}

void DataGrid::setHidden(const QString& field, bool hidden)
{
    lookFor(field).hidden = hidden;
    if (m_rows)
        m_rows->setHidden(field, hidden);
    if (const int c = columnOf(field); c >= 0)
        m_view->setColumnHidden(c, hidden);
}

bool DataGrid::isHidden(const QString& field) const
{
    if (m_rows)
        return m_rows->isHidden(field);
    const Look* l = lookOf(field);
    return l && l->hidden;
}

void DataGrid::setFormat(const QString& field, Format f)
{
    // Any format other than Fixed2 and Plain is kept as Text.
    const Rows::Format rf = f == Format::Fixed2 ? Rows::Format::Fixed2
                            : f == Format::Plain ? Rows::Format::Plain
                                                 : Rows::Format::Text;
    lookFor(field).format = rf;
    if (m_rows)
        m_rows->setFormat(field, rf);
}

DataGrid::Format DataGrid::format(const QString& field) const
{
    Rows::Format f = Rows::Format::Text;
    // columnOf answers -1 when no rows are shown, so m_rows is only read when a column was found.
    if (const int c = columnOf(field); c >= 0)
        f = m_rows->format(c);
    else if (const Look* l = lookOf(field); l && l->format)
        f = *l->format;
    return f == Rows::Format::Fixed2 ? Format::Fixed2 : f == Rows::Format::Plain ? Format::Plain : Format::Text;
}

void DataGrid::setNumberField(const QString& field)
{
    lookFor(field).number = true;
    if (m_rows)
        m_rows->setNumberField(field);
}

bool DataGrid::isNumberField(const QString& field) const
{
    if (m_rows)
        return m_rows->isNumberField(field);
    const Look* l = lookOf(field);
    return l && l->number;
}

void DataGrid::setAlignment(const QString& field, Qt::Alignment alignment)
{
    // Only stored: GridLooks reads it when the cells are painted.
    lookFor(field).alignment = alignment;
}

void DataGrid::setColumnWidth(const QString& field, int width)
{
    lookFor(field).width = width;
    // The width applies at once when the column is shown; fitColumns leaves fixed-width columns
    // alone afterwards.
    if (const int c = columnOf(field); c >= 0)
        m_view->horizontalHeader()->resizeSection(c, width);
}

void DataGrid::setColumnTint(const QString& field, const QColor& c)
{
    lookFor(field).tint = c;
    m_view->viewport()->update();
}

QStringList DataGrid::fields() const { return m_rows ? m_rows->fields() : QStringList(); }
int DataGrid::columnOf(const QString& field) const { return m_rows ? m_rows->columnOf(field) : -1; }

int DataGrid::rowCount() const
{
    // It reads every row first, which can be slow on a large result; loadedRowCount counts only
    // what has been read so far.
    fetchAll();
    return m_rows ? m_rows->loaded() : 0;
}

int DataGrid::loadedRowCount() const { return m_rows ? m_rows->loaded() : 0; }
bool DataGrid::isFullyLoaded() const { return !m_rows || m_rows->isComplete(); }

void DataGrid::fetchAll() const
{
    if (m_rows)
        m_rows->fetchAll();
}

// It answers false without rows; otherwise reach answers for the row, loading up to it when
// needed.
bool DataGrid::reachable(int row) const { return m_rows && m_rows->reach(row); }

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
    // An unknown field or an unreachable row gives an empty value; displayText below gives empty
    // too but writes no warning.
    const int c = fieldColumn(field);
    return c >= 0 && reachable(row) ? m_rows->value(row, c) : QVariant();
}

QString DataGrid::text(int row, const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && reachable(row) ? m_rows->text(row, c) : QString();
}

Decimal4 DataGrid::number(int row, const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && reachable(row) ? m_rows->number(row, c) : Decimal4();
}

QString DataGrid::displayText(int row, const QString& field) const
{
    const int c = columnOf(field);
    if (c < 0)
        return {};
    return reachable(row) ? m_rows->displayText(row, c) : QString();
}

Decimal4 DataGrid::sum(const QString& field) const
{
    return m_rows ? m_rows->sum(field) : Decimal4();
}

int DataGrid::currentRow() const
{
    const QModelIndex idx = m_view->currentIndex();
    return idx.isValid() ? idx.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || !reachable(row)) {
        m_view->setCurrentIndex({});
        return;
    }
    // The first visible column is made current, but the search stops at the last column even when
    // that one is hidden. Example: with columns 0 and 1 hidden of 4, column 2.
    int col = 0;
    while (col < m_rows->columnCount() - 1 && m_view->isColumnHidden(col))
        ++col;
    const QModelIndex idx = m_looksModel->index(row, col);
    m_view->setCurrentIndex(idx);
    m_view->scrollTo(idx);
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    // sort tells where the current row went, so the same record stays current; without one the
    // first row is made current.
    const int kept = m_rows->sort(c, order, currentRow());
    applyColumnLooks();
    setCurrentRow(kept >= 0 ? kept : 0);
    updateRecordCount();
}

QString DataGrid::sortField() const { return m_rows ? m_rows->sortField() : QString(); }
Qt::SortOrder DataGrid::sortOrder() const { return m_rows ? m_rows->sortOrder() : Qt::AscendingOrder; }

void DataGrid::clearSort()
{
    if (!m_rows)
        return;
    const int row = currentRow();
    // The current row is turned into its unsorted position before the sort is dropped, so the same
    // record stays current.
    const int src = row >= 0 ? m_rows->sourceRow(row) : -1;
    m_rows->unsort();
    applyColumnLooks();
    if (src >= 0)
        setCurrentRow(src);
}

void DataGrid::onTitleClicked(int section)
{
    // Nothing to sort while no list is open.
    if (!isOpen() || section < 0 || section >= m_rows->columnCount())
        return;
    // A click on a column sorted ascending sorts it descending; any other click sorts ascending,
    // so repeated clicks on a column alternate the order.
    const bool ascendingNow = m_rows->sortColumn() == section
                              && m_rows->sortOrder() == Qt::AscendingOrder;
    sortBy(m_rows->fields().at(section), ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The rule is stored for later lists and wrapped so it is called with the grid; an empty rule
// removes it from the shown rows.
void DataGrid::setRowRule(RowRule rule)
{
    m_rule = std::move(rule);
    if (!m_rows)
        return;
    if (m_rule)
        m_rows->setRowRule([this](const RowSet&, int row) { return m_rule(*this, row); });
    else
        m_rows->setRowRule({});
}

void DataGrid::setRedWhenNegative(const QStringList& fields)
{
    // This replaces any rule set before. A row turns red when any listed field is negative there,
    // e.g. qty -2 with amount 5 makes the row red; fields the list lacks are skipped.
    setRowRule([fields](const DataGrid& g, int row) {
        RowLook look;
        for (const QString& f : fields) {
            const int c = g.columnOf(f);
            if (c >= 0 && g.m_rows->number(row, c).isNegative()) {
                look.red = true;
                break;
            }
        }
        return look;
    });
}

DataGrid::RowLook DataGrid::rowLook(int row) const
{
    if (!reachable(row))
        return {};
    return m_rows->look(row);
}

QTableView* DataGrid::view() const { return m_view; }

QLabel* DataGrid::panel(int index)
{
    // Creates every missing panel up to index, so panel(2) with none made yet creates panels 0, 1
    // and 2.
    while (m_panels.size() <= index) {
        auto* label = new QLabel(m_statusBar);
        label->setObjectName(QStringLiteral("statusPanel%1").arg(m_panels.size()));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        // A panel made before setStatusPanelWidths gets no minimum width at creation; that call
        // applies it later.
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
    // Panels beyond the new texts are hidden, not deleted, and statusPanels leaves them out.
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
        // The counter goes just before the closing stretch, which keeps it after all panels since
        // panel() inserts at positions before it.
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
    return m_rows ? m_rows->count() : 0;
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
    // The signal is sent only when the count differs from the last one counted.
    if (n != m_lastCount) {
        m_lastCount = n;
        emit recordCountChanged(n);
    }
}

void DataGrid::setStatusBarVisible(bool visible)
{
    // This only shows or hides the bar; later panel and counter calls show it again.
    m_statusBar->setVisible(visible);
}
