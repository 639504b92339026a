/*
 * Runs a list's SELECT and holds its rows column by column for a Qt table view, reading them in
 * batches rather than all at once. ListDescriptor builds the statement or carries a whole one.
 * RowSet::run() starts it and reads a first batch, then a zero-interval timer keeps reading time
 * slices until the query ends, while fetchMore() and reach() read further on demand. Each column
 * keeps either texts or 64-bit integers with lazy null marks, with numbers held as
 * ten-thousandths. Sorting reruns the statement with an ORDER BY where the list allows it,
 * otherwise it reorders in memory through a row permutation.
 */
#include "core/RowSet.h"

#include "core/NameOrder.h"
#include "core/Schema.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// Overrides are keyed by the lower-cased field name, so "Price" and "price" share one entry.
QString keyOf(const QString& field) { return field.toLower(); }

// Arguments bind as the database keeps them: numbers as ten-thousandths, dates as
// 'yyyy-mm-dd' text, a null text as ''.
QVariant bindable(const QVariant& a)
{
    // At ten-thousandths, 1.5 binds as 15000.
    if (a.metaType() == QMetaType::fromType<Decimal4>())
        return a.value<Decimal4>().raw();
    if (a.typeId() == QMetaType::QDate)
        return a.toDate().toString(Qt::ISODate);
    // A null QString is replaced by an empty one, so it is bound as empty text.
    if (a.typeId() == QMetaType::QString && a.toString().isNull())
        return QStringLiteral("");
    return a;
}

// A whole statement without its closing ORDER BY, when that is plainly the last clause.
QString withoutOrder(QString sql)
{
    sql = sql.trimmed();
    // Trailing semicolons would otherwise end up inside the COUNT(*) wrapper.
    while (sql.endsWith(u';'))
        sql.chop(1);
    static const QRegularExpression order(QStringLiteral("\\bORDER\\s+BY\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = order.globalMatch(sql);
    qsizetype last = -1;
    while (it.hasNext())
        last = it.next().capturedStart();
    if (last < 0)
        return sql;
    const QString tail = sql.mid(last);
    // A ')' or quote after the last ORDER BY means it may sit inside a subquery or a string, and a
    // LIMIT depends on the order, so the statement is then kept whole; "SELECT a FROM t ORDER BY
    // a;" becomes "SELECT a FROM t".
    if (tail.contains(u')') || tail.contains(u'\'') || tail.contains(u'"')
        || tail.contains(QStringLiteral("LIMIT"), Qt::CaseInsensitive))
        return sql;
    return sql.left(last).trimmed();
}

qint64 integerOf(const QVariant& v)
{
    // Values read as doubles are rounded to the nearest integer, so 2.6 gives 3, rather than
    // truncated.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString ListDescriptor::sql(const QString& sortTerm) const
{
    // sortTerm is ignored for a whole statement.
    if (!rawSql.isEmpty())
        return rawSql;
    QString s = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        s += QStringLiteral(" WHERE ") + where;
    if (!groupBy.isEmpty())
        s += QStringLiteral(" GROUP BY ") + groupBy;
    QStringList order;
    // The click's sort term goes first and the list's own ORDER BY breaks ties: sortTerm "a DESC"
    // with orderBy "id" gives "ORDER BY a DESC, id".
    if (!sortTerm.isEmpty())
        order << sortTerm;
    if (!orderBy.isEmpty())
        order << orderBy;
    if (!order.isEmpty())
        s += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return s;
}

QString ListDescriptor::countSql() const
{
    if (!rawSql.isEmpty())
        return QStringLiteral("SELECT COUNT(*) FROM (") + withoutOrder(rawSql) + QStringLiteral(") AS t");
    // A grouped list counts groups, so the grouped statement is wrapped with its ORDER BY cut off.
    if (!groupBy.isEmpty())
        return QStringLiteral("SELECT COUNT(*) FROM (") + sql().section(QStringLiteral(" ORDER BY "), 0, 0)
               + QStringLiteral(") AS t");
    // Otherwise the select list is not needed, only one count over FROM and WHERE.
    QString s = QStringLiteral("SELECT COUNT(*) FROM ") + from;
    if (!where.isEmpty())
        s += QStringLiteral(" WHERE ") + where;
    return s;
}

const Rows::Column* ListDescriptor::column(const QString& field) const
{
    for (const Rows::Column& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

ListDescriptor ListDescriptor::fromSql(const QString& sql, const QVariantList& args,
                                       const QString& captionTable)
{
    ListDescriptor d;
    d.rawSql = sql;
    d.args = args;
    d.captionTable = captionTable;
    return d;
}

// ---------------------------------------------------------------------------------------------

RowSet::RowSet(const Db& db, ListDescriptor list, QObject* parent)
    : QAbstractTableModel(parent), m_db(&db), m_list(std::move(list))
{
    // Overrides given by the descriptor seed the map that setTitle() and the other setters later
    // extend.
    for (const Rows::Column& c : m_list.columns)
        m_overrides.insert(keyOf(c.field), c);
    // A zero-interval single shot lets backgroundFetch() read between events, one slice at a time.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &RowSet::backgroundFetch);
}

RowSet::~RowSet() { stop(); }

const Rows::Column* RowSet::override(const QString& field) const
{
    auto it = m_overrides.constFind(keyOf(field));
    return it == m_overrides.constEnd() ? nullptr : &it.value();
}

Rows::Column& RowSet::overrideFor(const QString& field)
{
    Rows::Column& c = m_overrides[keyOf(field)];
    // A new entry comes with an empty field, which is filled with the name as first given.
    if (c.field.isEmpty())
        c.field = field;
    return c;
}

bool RowSet::knownNumber(const QString& field) const
{
    if (const Rows::Column* c = override(field); c && c->number)
        return true;
    if (m_list.captionTable.isEmpty())
        return false;
    // The schema's kind alone is not enough; the field must also exist in the caption table.
    return Schema::kind(m_list.captionTable, field) == Schema::Kind::Number
           && Schema::table(m_list.captionTable)->field(field);
}

bool RowSet::knownCounter(const QString& field) const
{
    const Schema::Table* t = m_list.captionTable.isEmpty() ? nullptr : Schema::table(m_list.captionTable);
    const Schema::Field* f = t ? t->field(field) : nullptr;
    return f && f->kind == Schema::Kind::Counter;
}

bool RowSet::start(const QString& sortTerm)
{
    m_error.clear();
    try {
        // Held locally until exec() succeeds, so a failing statement never becomes m_query.
        auto q = std::make_unique<Query>(*m_db, m_list.sql(sortTerm));
        for (const QVariant& a : m_list.args)
            q->add(bindable(a));
        q->exec();
        const QSqlRecord rec = q->raw().record();
        m_cols.assign(size_t(rec.count()), Column());
        for (int i = 0; i < rec.count(); ++i) {
            Column& c = m_cols[size_t(i)];
            c.name = rec.fieldName(i);
            const int t = rec.field(i).metaType().id();
            // Known number fields are checked first, so a number stored as an integer still shows
            // as a decimal; other integer columns stay integers, and everything else, doubles
            // included, is read as text.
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
    } catch (const DbError& e) {
        // Only the first line of the error is kept for the operator, while the statement goes to
        // the log.
        m_error = QString::fromUtf8(e.what()).section(u'\n', 0, 0);
        qWarning("RowSet: %s -- %s", qUtf8Printable(m_error), qUtf8Printable(m_list.sql(sortTerm)));
        m_cols.clear();
        return false;
    }
}

void RowSet::stop()
{
    m_timer.stop();
    if (m_query) {
        // finish() ends the statement's read before the query object is released.
        m_query->raw().finish();
        m_query.reset();
    }
}

bool RowSet::open()
{
    // Only a fresh open allows the one retry after a failed read; reopen() keeps the flag, so a
    // second failure is recorded instead of retried again.
    m_retried = false;
    return run();
}

bool RowSet::reopen() { return run(); }

bool RowSet::run()
{
    stop();
    beginResetModel();
    m_open = false;
    m_loaded = 0;
    m_perm.clear();
    m_lookCache.clear();
    m_expected = -1;
    // The sort is carried over a reload by field name, since the columns may come back in another
    // order.
    const QString sortField = m_sortCol >= 0 ? m_sortField : QString();
    const Qt::SortOrder order = m_sortOrder;
    m_sortCol = -1;
    // A described list keeps its sort in the statement; a whole statement is sorted after.
    m_sqlSorted = !sortField.isEmpty() && m_list.sortsInSql() && !m_sortTerm.isEmpty();
    bool ok = start(m_sqlSorted ? m_sortTerm : QString());
    if (ok && m_sqlSorted) {
        m_sortCol = columnOf(sortField);
        // If the sorted field is gone from the new columns, the rows are no longer marked as
        // sorted.
        m_sqlSorted = m_sortCol >= 0;
    }
    if (ok) {
        m_open = true;
        // The first batch is read inside the reset, so the view has rows as soon as the reset
        // ends.
        m_loaded = readRows(FirstBatch, -1);
    }
    endResetModel();
    // An in-memory sort needs every row, so it runs after the reset; sort() reads the rest itself.
    if (ok && !sortField.isEmpty() && !m_sqlSorted) {
        const int col = columnOf(sortField);
        if (col >= 0)
            sort(col, order, -1);
    }
    // Background reading continues only while the statement still has rows.
    if (m_query)
        m_timer.start();
    return ok;
}

void RowSet::clearRows()
{
    stop();
    beginResetModel();
    // Columns and their types stay; only their values go.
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

void RowSet::close()
{
    clearRows();
    beginResetModel();
    m_cols.clear();
    m_open = false;
    m_sortCol = -1;
    m_sqlSorted = false;
    endResetModel();
}

int RowSet::readRows(int n, int ms)
{
    if (!m_query)
        return 0;
    QElapsedTimer clock;
    clock.start();
    const int cols = int(m_cols.size());
    QSqlQuery& q = m_query->raw();
    int got = 0;
    while (got < n) {
        if (!q.next()) {
            const QSqlError err = q.lastError();
            stop();
            if (err.isValid() && err.type() != QSqlError::NoError) {
                // A statement that fails while rows are still being read (the connection was
                // closed, a rollback aborted the read) is run once more from the start, so the
                // list is never silently cut short.
                qWarning("RowSet: reading rows failed: %s", qUtf8Printable(err.text()));
                if (m_retried || !m_db->isOpen()) {
                    m_error = err.text();
                } else {
                    m_retried = true;
                    // Emitted later from the event loop rather than from inside the read, which
                    // may be running between the begin and end of a model reset.
                    QTimer::singleShot(0, this, [this] { emit readFailed(); });
                }
            }
            break;
        }
        for (int i = 0; i < cols; ++i) {
            Column& c = m_cols[size_t(i)];
            const QVariant v = q.value(i);
            if (c.type == Type::Text) {
                c.texts.push_back(v.toString());
                continue;
            }
            // The null marks start with the first NULL, the rows before it marked not null.
            const bool null = v.isNull();
            // For example, rows 0 to 2 non-null and row 3 NULL make nulls three false entries
            // followed by true; a column with no NULL keeps nulls empty.
            if (null || !c.nulls.empty()) {
                c.nulls.resize(c.ints.size(), false);
                c.nulls.push_back(null);
            }
            c.ints.push_back(null ? 0 : integerOf(v));
        }
        ++got;
        // The clock is checked every 128 rows; a negative ms means no time limit.
        if (ms >= 0 && (got & 127) == 0 && clock.elapsed() >= ms)
            break;
    }
    // Each new row gets an unknown look (-1) in the cache.
    m_lookCache.resize(m_lookCache.size() + size_t(got), -1);
    return got;
}

void RowSet::fetch(int n, int ms)
{
    if (!m_query)
        return;
    const int first = m_loaded;
    const int got = readRows(n, ms);
    if (got > 0) {
        // Rows read under an in-memory sort would break its order; such lists are complete.
        beginInsertRows({}, first, first + got - 1);
        m_loaded += got;
        endInsertRows();
    }
    // Once the statement ends the count is simply the rows read, so the estimate is dropped.
    if (!m_query)
        m_expected = -1;
    emit rowsRead();
}

void RowSet::backgroundFetch()
{
    // Reads for at most SliceMs per turn so events are handled between slices, then re-arms while
    // rows remain.
    fetch(INT_MAX, SliceMs);
    if (m_query)
        m_timer.start();
}

void RowSet::fetchAll()
{
    if (m_query)
        fetch(INT_MAX, -1);
}

bool RowSet::reach(int row)
{
    // Reads in chunks of ten scroll batches until the row is in or the statement ends; false for a
    // negative row or one past the end.
    while (row >= m_loaded && m_query)
        fetch(ScrollBatch * 10, -1);
    return row >= 0 && row < m_loaded;
}

int RowSet::count()
{
    if (!m_query)
        return m_loaded;
    if (m_expected < 0) {
        try {
            // The count statement runs once per open and is cached, with args bound as in start().
            m_expected = int(scalar(*m_db, m_list.countSql(), [this] {
                QVariantList a;
                for (const QVariant& v : m_list.args)
                    a << bindable(v);
                return a;
            }()).toLongLong());
        } catch (const DbError&) {
            // If counting fails, the rows loaded so far count as all there is.
            m_expected = m_loaded;
        }
    }
    // The max keeps the count from falling below the rows already read, for instance when the
    // table has grown since it was counted.
    return std::max(m_expected, m_loaded);
}

// --- columns ---------------------------------------------------------------------------------

void RowSet::setTitle(const QString& field, const QString& title)
{
    overrideFor(field).title = title;
    if (const int c = columnOf(field); c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

void RowSet::setHidden(const QString& field, bool hidden) { overrideFor(field).hidden = hidden; }

void RowSet::setFormat(const QString& field, Rows::Format format)
{
    overrideFor(field).format = format;
    // Only loaded rows need repainting; rows read later arrive with the new format.
    if (const int c = columnOf(field); c >= 0 && m_loaded > 0)
        emit dataChanged(index(0, c), index(m_loaded - 1, c));
}

void RowSet::setNumberField(const QString& field)
{
    overrideFor(field).number = true;
    // Converting changes what every cell shows, hence a full reset rather than dataChanged.
    if (const int c = columnOf(field); c >= 0 && m_cols[size_t(c)].type != Type::Number) {
        beginResetModel();
        convertToNumber(c);
        endResetModel();
    }
}

void RowSet::convertToNumber(int col)
{
    Column& c = m_cols[size_t(col)];
    if (c.type == Type::Text) {
        // Text digits are taken as raw ten-thousandths, so "15000" becomes 1.5, and text that is
        // not an integer gives 0.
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
    // An Integer column keeps its values, now read as ten-thousandths; cached looks are dropped
    // because a rule may test this column.
    c.type = Type::Number;
    m_lookCache.assign(m_lookCache.size(), -1);
}

void RowSet::setRowRule(Rows::LookRule rule)
{
    m_list.rowRule = std::move(rule);
    // Every loaded row's look is recomputed lazily under the new rule.
    m_lookCache.assign(size_t(m_loaded), -1);
    if (m_loaded > 0 && !m_cols.empty())
        emit dataChanged(index(0, 0), index(m_loaded - 1, columnCount() - 1));
}

QStringList RowSet::fields() const
{
    QStringList names;
    for (const Column& c : m_cols)
        names << c.name;
    return names;
}

int RowSet::columnOf(const QString& field) const
{
    if (field.isEmpty())
        return -1;
    // An exact match wins over a case-insensitive one, so columns differing only in case each stay
    // reachable.
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].name == field)
            return int(i);
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString RowSet::title(const QString& field) const
{
    // A null title means none was set; an empty one is kept and blanks the header.
    if (const Rows::Column* c = override(field); c && !c->title.isNull())
        return c->title;
    return m_list.captionTable.isEmpty() ? field : Schema::caption(m_list.captionTable, field);
}

QString RowSet::title(int col) const { return title(m_cols[size_t(col)].name); }

bool RowSet::isHidden(const QString& field) const
{
    const Rows::Column* c = override(field);
    return c && c->hidden;
}

Rows::Format RowSet::format(int col) const
{
    if (const Rows::Column* c = override(m_cols[size_t(col)].name); c && c->format)
        return *c->format;
    // Without an override, text columns use Text and every other column uses Plain.
    return m_cols[size_t(col)].type == Type::Text ? Rows::Format::Text : Rows::Format::Plain;
}

bool RowSet::isNumberField(const QString& field) const
{
    // Before the list is open, or for a field not in it, the overrides and the schema decide.
    if (const int c = columnOf(field); c >= 0)
        return m_cols[size_t(c)].type == Type::Number;
    return knownNumber(field);
}

// --- values ----------------------------------------------------------------------------------

bool RowSet::isNull(int col, int src) const
{
    const Column& c = m_cols[size_t(col)];
    // Text columns have no null marks, and an empty nulls vector means no NULL was read.
    return c.type != Type::Text && !c.nulls.empty() && c.nulls[size_t(src)];
}

QVariant RowSet::value(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    // Values are stored in read order; the display row is mapped to its stored row, which differs
    // once an in-memory sort is in place.
    const int s = sourceRow(row);
    if (c.type == Type::Text)
        return c.texts[size_t(s)];
    if (isNull(col, s))
        return {};
    return c.ints[size_t(s)];
}

QString RowSet::text(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    const int s = sourceRow(row);
    if (c.type == Type::Text)
        return c.texts[size_t(s)];
    if (isNull(col, s))
        return {};
    if (c.type == Type::Number)
        return Decimal4::fromRaw(c.ints[size_t(s)]).toPlain();
    return QString::number(c.ints[size_t(s)]);
}

Decimal4 RowSet::number(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    const int s = sourceRow(row);
    if (c.type == Type::Number)
        return Decimal4::fromRaw(c.ints[size_t(s)]);
    if (c.type == Type::Integer)
        return Decimal4::fromInt(c.ints[size_t(s)]);
    // A text column counts as its number when it holds one, and as zero otherwise.
    return Decimal4::parseOrZero(c.texts[size_t(s)]);
}

QString RowSet::displayText(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    if (c.type != Type::Number)
        return text(row, col);
    const int s = sourceRow(row);
    if (isNull(col, s))
        return {};
    const Decimal4 d = Decimal4::fromRaw(c.ints[size_t(s)]);
    return format(col) == Rows::Format::Fixed2 ? d.toFixed2() : d.toPlain();
}

Decimal4 RowSet::sum(const QString& field)
{
    const int c = columnOf(field);
    if (c < 0)
        return {};
    // The total covers every row of the statement, not only those loaded so far.
    fetchAll();
    Decimal4 total;
    for (int r = 0; r < m_loaded; ++r)
        total += number(r, c);
    return total;
}

Rows::Look RowSet::look(int row) const
{
    if (!m_list.rowRule || row < 0 || row >= m_loaded)
        return {};
    const size_t s = size_t(sourceRow(row));
    // Bit 1 is red, bit 2 is green and -1 means not yet computed, so a red-only row caches 1; the
    // cache is indexed by stored row, so it survives a sort.
    if (s < m_lookCache.size() && m_lookCache[s] >= 0)
        return {bool(m_lookCache[s] & 1), bool(m_lookCache[s] & 2)};
    const Rows::Look l = m_list.rowRule(*this, row);
    if (s < m_lookCache.size())
        m_lookCache[s] = qint8((l.red ? 1 : 0) | (l.green ? 2 : 0));
    return l;
}

// --- sorting ---------------------------------------------------------------------------------

QString RowSet::sortTermOf(int col, Qt::SortOrder order) const
{
    const Column& c = m_cols[size_t(col)];
    // Texts in the name order, so that a title click agrees with the lists' ORDER BY and with
    // the in-memory sort of a list read to its end.
    QString term = c.type == Type::Text ? m_db->nameOrder(c.name) : c.name;
    if (order == Qt::DescendingOrder)
        term += QStringLiteral(" DESC");
    return term;
}

int RowSet::sort(int col, Qt::SortOrder order, int currentRow)
{
    if (col < 0 || col >= int(m_cols.size()))
        return -1;
    // A described list not read to its end (or one the database sorts already) is sorted by the
    // database: the first rows show without reading every row first.
    if (m_list.sortsInSql() && (m_query || m_sqlSorted)) {
        // The current row is found again by its id after the statement reruns in the new order;
        // without an id column the position is not kept.
        const int idCol = columnOf(QStringLiteral("id"));
        const bool keep = idCol >= 0 && currentRow >= 0 && currentRow < m_loaded;
        const qint64 keptId = keep ? value(currentRow, idCol).toLongLong() : 0;
        m_sortField = m_cols[size_t(col)].name;
        m_sortOrder = order;
        m_sortCol = col;
        m_sortTerm = sortTermOf(col, order);
        // run() picks up the m_sortField, m_sortCol and m_sortTerm set just above.
        run();
        if (keep) {
            const int id2 = columnOf(QStringLiteral("id"));
            for (int r = 0; id2 >= 0 && r < m_loaded; ++r)
                if (value(r, id2).toLongLong() == keptId)
                    return r;
        }
        return -1;
    }

    // The in-memory sort orders only the permutation; the stored columns stay in read order.
    fetchAll();
    const int keepSource = currentRow >= 0 && currentRow < m_loaded ? sourceRow(currentRow) : -1;
    std::vector<int> perm(static_cast<size_t>(m_loaded));
    std::iota(perm.begin(), perm.end(), 0);
    const Column& c = m_cols[size_t(col)];
    const bool desc = order == Qt::DescendingOrder;
    if (c.type == Type::Text) {
        // Keys are computed once per row, so each comparison below is a byte compare.
        std::vector<QByteArray> keys;
        keys.reserve(perm.size());
        for (const QString& t : c.texts)
            keys.push_back(NameOrder::sortKey(t));
        // stable_sort with the comparison reversed for descending keeps equal rows in read order
        // either way.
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
            // A NULL keys as (0, 0) and a value v as (1, v), so NULLs come first ascending and
            // last descending.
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
    m_sortTerm = sortTermOf(col, order); // a reload sorts in the statement
    endResetModel();
    if (keepSource < 0)
        return -1;
    // The new display position of the row that was current.
    const auto it = std::find(m_perm.begin(), m_perm.end(), keepSource);
    return int(it - m_perm.begin());
}

void RowSet::unsort()
{
    const bool wasSql = m_sqlSorted;
    m_sortCol = -1;
    m_sortField.clear();
    m_sortOrder = Qt::AscendingOrder;
    m_sortTerm.clear();
    // A database-sorted list reruns the statement in its own order; an in-memory sort just drops
    // the permutation.
    if (wasSql) {
        run();
        return;
    }
    beginResetModel();
    m_perm.clear();
    endResetModel();
}

// --- streaming -------------------------------------------------------------------------------

RowSet::Reader::Reader(RowSet& rows) : m_rows(rows)
{
    // When isComplete() holds, next() walks the loaded rows in display order, so sorted rows come
    // out sorted.
    if (rows.isComplete())
        return;
    // Not read to its end: the same statement in the same order, row by row (an in-memory sort
    // means every row is in already, so the order here is the statement's).
    m_query = std::make_unique<Query>(*rows.m_db, rows.m_list.sql(rows.m_sqlSorted ? rows.m_sortTerm : QString()));
    for (const QVariant& a : rows.m_list.args)
        m_query->add(bindable(a));
    m_query->exec();
    // Formats are taken now, so rows read later show as the grid shows them.
    for (int c = 0; c < rows.columnCount(); ++c)
        m_formats.push_back(rows.format(c));
}

RowSet::Reader::~Reader() = default;

bool RowSet::Reader::next()
{
    const int cols = m_rows.columnCount();
    m_cells.clear();
    if (!m_query) {
        if (m_row + 1 >= m_rows.loaded())
            return false;
        ++m_row;
        for (int c = 0; c < cols; ++c)
            m_cells << m_rows.displayText(m_row, c);
        return true;
    }
    if (!m_query->next())
        return false;
    ++m_row;
    for (int c = 0; c < cols; ++c) {
        const QVariant v = m_query->value(c);
        // Cells are converted by the grid's column types, so they read as displayText() would show
        // them.
        const Type type = m_rows.m_cols[size_t(c)].type;
        if (type == Type::Text)
            m_cells << v.toString();
        else if (v.isNull())
            m_cells << QString();
        else if (type == Type::Integer)
            m_cells << QString::number(integerOf(v));
        else {
            const Decimal4 d = Decimal4::fromRaw(integerOf(v));
            m_cells << (m_formats[size_t(c)] == Rows::Format::Fixed2 ? d.toFixed2() : d.toPlain());
        }
    }
    return true;
}

void RowSet::forEach(const std::function<bool(const QStringList& cells)>& visit)
{
    Reader r(*this);
    while (r.next())
        if (!visit(r.cells()))
            return;
}

// --- Qt model --------------------------------------------------------------------------------

int RowSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_loaded; }
int RowSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_cols.size());
}
bool RowSet::canFetchMore(const QModelIndex& parent) const
{
    // More rows exist while the statement is still open.
    return !parent.isValid() && m_query != nullptr;
}
void RowSet::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        fetch(ScrollBatch, -1);
}

QVariant RowSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_loaded || role != Qt::DisplayRole)
        return {};
    return displayText(index.row(), index.column());
}

QVariant RowSet::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_cols.size()))
        return title(section);
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags RowSet::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
