/*
 * Supplies the widgets the finance windows share: buttons that Enter never presses, a double-click
 * hook for read-only boxes, the query dialog's date range and layout, a red legend, and
 * ListWindow, the base of the list windows. ListWindow owns the tool bar, the grid and the key
 * navigation. Subclasses add buttons through addButton and guard their actions with requireOpen
 * and requireRow before reading currentId.
 */
#include "finance/ui/FinanceUi.h"

#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace FinanceUi {

namespace {

// Parented to the box, so it is deleted along with it.
class DoubleClick : public QObject
{
public:
    DoubleClick(QWidget* box, std::function<void()> open) : QObject(box), m_open(std::move(open))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only double clicks are taken; every other event passes through to the box.
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        m_open();
        // Returning true keeps the double click from reaching the box itself.
        return true;
    }

private:
    std::function<void()> m_open;
};

} // namespace

QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Without this, a QPushButton in a dialog can become the default button and catch Enter
    // pressed in a field.
    b->setAutoDefault(false);
    return b;
}

void onDoubleClick(QWidget* box, std::function<void()> open) { new DoubleClick(box, std::move(open)); }

DateRange* queryDates(QDialog* dialog, const Clock& clock)
{
    dialog->setWindowTitle(QStringLiteral("按条件查询"));
    auto* dates = new DateRange(dialog);
    dates->setCheckText(QStringLiteral("日期从"));
    dates->setToday(clock.today());
    // Unticked, so a query ignores dates until the user ticks the range.
    dates->setChecked(false);
    return dates;
}

KeyNav* layOutQuery(QDialog* dialog, DateRange* dates, const QList<QPair<QString, QWidget*>>& rows)
{
    QPushButton* queryButton = button(dialog, "query", QStringLiteral("查询"));
    QPushButton* closeButton = button(dialog, "close", QStringLiteral("关闭"));
    auto* form = new QGridLayout;
    // The date range spans both columns on row 0, so the label rows start at row 1.
    form->addWidget(dates, 0, 0, 1, 2);
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(new QLabel(rows[i].first, dialog), i + 1, 0);
        form->addWidget(rows[i].second, i + 1, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(queryButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QObject::connect(queryButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);
    // The returned KeyNav has no chain yet; the caller sets it.
    return new KeyNav(dialog);
}

QWidget* legend(const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName("legend");
    auto* square = new QLabel(box);
    square->setFixedSize(14, 14);
    square->setStyleSheet("background: red;");
    auto* label = new QLabel(text, box);
    label->setObjectName("legendText");
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 8, 0);
    l->addWidget(square);
    l->addWidget(label);
    return box;
}

ListWindow::ListWindow(AppContext& ctx, const QString& objectName, const QString& caption, const QString& legendText,
                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // The window frees itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_bar = new QHBoxLayout;
    m_bar->addWidget(legend(legendText, this));
    // Buttons added later land after the stretch, at the right of the bar, leaving the legend
    // alone at the left.
    m_bar->addStretch(1);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_bar);
    layout->addWidget(m_grid, 1);
    resize(820, 480);
    m_keys = new KeyNav(this);
}

QPushButton* ListWindow::addButton(const QString& objectName, const QString& caption, std::function<void()> run)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    // Tab focus only, so clicking a button leaves focus in the grid.
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    m_bar->addWidget(b);
    return b;
}

QPushButton* ListWindow::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

bool ListWindow::requireOpen(const QString& message)
{
    if (m_grid->isOpen())
        return true;
    m_ctx.prompt().warn(message, this);
    return false;
}

bool ListWindow::requireRow(const QString& message)
{
    if (m_grid->rowCount() > 0 && m_grid->currentRow() >= 0)
        return true;
    m_ctx.prompt().warn(message, this);
    return false;
}

qint64 ListWindow::currentId() const
{
    const int row = m_grid->currentRow();
    // 0 when no row is current.
    return row < 0 ? 0 : m_grid->value(row, "id").toLongLong();
}

void ListWindow::closeWindow()
{
    // In the frame the sub-window holds the list; alone (tests) the list is the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace FinanceUi
