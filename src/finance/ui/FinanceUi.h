#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AppContext;
class DataGrid;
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
