#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class AppContext;
class Clock;
class DataGrid;
class DateRange;
class QDialog;
class KeyNav;
class QHBoxLayout;
class QPushButton;

namespace FinanceUi {

// A red square with its legend, at the left of a list's tool bar.
QWidget* legend(const QString& text, QWidget* parent);
// A push button that Enter in a box never presses by default.
QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption);
// Runs open() on a double click into box (a picker behind a read-only box).
void onDoubleClick(QWidget* box, std::function<void()> open);

// The query windows ("按条件查询"): their date range "日期从", not ticked, made first; then the
// layout under it, a label and a box a row, and "查询" (accepts) and "关闭" (rejects). The
// caller sets the returned key navigation's chain and keys.
DateRange* queryDates(QDialog* dialog, const Clock& clock);
KeyNav* layOutQuery(QDialog* dialog, DateRange* dates, const QList<QPair<QString, QWidget*>>& rows);

// The common frame of the finance lists: a row of buttons with the legend at its left, the
// read-only grid DBGrid1 with its status bar. Esc closes unless the window says otherwise.
class ListWindow : public QWidget
{
    Q_OBJECT
public:
    DataGrid* grid() const { return m_grid; }
    KeyNav* keys() const { return m_keys; }
    QPushButton* button(const QString& objectName) const;

protected:
    ListWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& legendText,
               QWidget* parent);
    QPushButton* addButton(const QString& objectName, const QString& caption, std::function<void()> run);
    // Warns "…未打开…" (message) while the grid holds no query.
    bool requireOpen(const QString& message);
    // Warns message when the list has no row.
    bool requireRow(const QString& message);
    qint64 currentId() const;
    void closeWindow();

    AppContext& m_ctx;

private:
    QHBoxLayout* m_bar;
    DataGrid* m_grid;
    KeyNav* m_keys;
};

} // namespace FinanceUi
