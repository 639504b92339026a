/*
 * Builds the shared picker body and turns its widgets' events into five signals, which each picker
 * dialog connects to its own slots. The constructor places the caption and search box beside the
 * buttons, and an optional category tree to the left of the grid. An event filter on the search
 * box sends the arrow and page keys to the grid. Enter and Esc are handled by a KeyNav created on
 * the window passed in. setCategories acts only when the tree was requested.
 */
#include "masterdata/ui/PickerPanel.h"

#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

PickerPanel::PickerPanel(QWidget* window, const QString& searchCaption, bool withCategoryTree)
    : QWidget(window)
{
    m_caption = new QLabel(searchCaption, this);
    m_search = new QLineEdit(this);
    m_search->setObjectName("Edit1");
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);

    auto* choose = new QPushButton(QStringLiteral("选择"), this);
    choose->setObjectName("xuan");
    auto* add = new QPushButton(QStringLiteral("新增"), this);
    add->setObjectName("xin");
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName("guan");
    // The buttons are for the mouse: the keys stay in the search box or the list.
    for (QPushButton* b : {choose, add, close}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    auto* searchColumn = new QVBoxLayout;
    searchColumn->addWidget(m_caption);
    searchColumn->addWidget(m_search);
    // Stretch factor 1 gives the search column the spare width, while the buttons keep their size
    // and sit aligned with the bottom of the search box.
    top->addLayout(searchColumn, 1);
    top->addWidget(choose, 0, Qt::AlignBottom);
    top->addWidget(add, 0, Qt::AlignBottom);
    top->addWidget(close, 0, Qt::AlignBottom);

    auto* body = new QHBoxLayout;
    if (withCategoryTree) {
        m_tree = new QTreeWidget(this);
        m_tree->setObjectName("TreeView1");
        m_tree->setHeaderHidden(true);
        // The tree keeps a fixed width, and the grid added with stretch 1 below takes the rest of
        // the row.
        m_tree->setFixedWidth(150);
        body->addWidget(m_tree);
        connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
            // Only child items carry a category. The root, which has no parent, and a null item
            // both emit an empty string. The root is recognised by its lack of a parent, not by
            // its text, so a category named like the root still works as a child.
            emit categoryChosen(item && item->parent() ? item->text(0) : QString());
        });
        // itemActivated repeats the same mapping, so activating a node by keyboard or by double
        // click also filters, not only a single click.
        connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
            emit categoryChosen(item && item->parent() ? item->text(0) : QString());
        });
    }
    body->addWidget(m_grid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    connect(m_search, &QLineEdit::textChanged, this, &PickerPanel::searchChanged);
    connect(choose, &QPushButton::clicked, this, &PickerPanel::chooseRequested);
    connect(add, &QPushButton::clicked, this, &PickerPanel::addRequested);
    connect(close, &QPushButton::clicked, this, &PickerPanel::closeRequested);
    // The row index is dropped because chooseRequested carries no row; the receiver reads the
    // grid's current row itself.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { emit chooseRequested(); });

    // The arrow keys in the search box move the highlight in the list, which Enter chooses.
    m_search->installEventFilter(this);
    m_search->setFocus();

    // The KeyNav is created on the window, so Enter on the search box or the grid and Esc in that
    // window reach these signals.
    m_keys = new KeyNav(window);
    m_keys->onEnter(m_search, [this] { emit chooseRequested(); });
    m_keys->onEnter(m_grid, [this] { emit chooseRequested(); });
    m_keys->onEscape([this] { emit closeRequested(); });
}

bool PickerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Keypad arrows carry KeypadModifier, so it is masked off. With Shift, Ctrl or Alt held,
        // for example Shift+Up, the key stays in the search box for editing.
        const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (plain) {
                // The same event object goes to the grid's view, and returning true keeps the line
                // edit from handling it too.
                QCoreApplication::sendEvent(m_grid->view(), event);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PickerPanel::setCategories(const QStringList& names)
{
    // Without a tree, because withCategoryTree was false, the call does nothing.
    if (!m_tree)
        return;
    // Clearing removes any previous list, so calling again replaces the categories rather than
    // appending to them.
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, {allCategories()});
    for (const QString& n : names)
        new QTreeWidgetItem(root, {n});
    root->setExpanded(true);
}
