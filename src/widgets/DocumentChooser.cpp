/*
 * A dialog that lists documents in a DataGrid under a filter bar and returns the field dh of the
 * row chosen. Buttons, a double click and KeyNav keys all lead to query, choose or reject. query
 * asks Setup::list for a list built from the filter text and the dates, then shows it with
 * setList. choose stores the chosen number in m_chosen and accepts. The constructor runs query
 * once, so Setup::list must be set before the dialog is built.
 */
#include "widgets/DocumentChooser.h"

#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/DateRange.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

DocumentChooser::DocumentChooser(AppContext& ctx, Setup setup, const QString& partyText, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    // With an empty title the window keeps whatever title it already has.
    if (!m_setup.title.isEmpty())
        setWindowTitle(m_setup.title);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);
    m_party = new QLineEdit(partyText, this);
    m_party->setObjectName(m_setup.partyObjectName);
    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期"));
    // The range defaults to the month up to the clock's today but starts unchecked, so the first
    // listing has no dates.
    m_dates->setToday(ctx.clock().today());
    m_dates->setChecked(false);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the dialog's default, so Enter is left to the KeyNav bindings instead
        // of pressing a button.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* queryButton = button("query", QStringLiteral("查询"));
    QPushButton* chooseButton = button("choose", QStringLiteral("选择"));
    QPushButton* closeButton = button("close", QStringLiteral("关闭"));

    auto* bar = new QHBoxLayout;
    m_partyCaption = new QLabel(m_setup.partyCaption, this);
    bar->addWidget(m_partyCaption);
    bar->addWidget(m_party, 1);
    bar->addWidget(m_dates);
    bar->addWidget(queryButton);
    bar->addWidget(chooseButton);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    if (m_setup.filterOnTop)
        layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    if (!m_setup.filterOnTop)
        layout->addLayout(bar);
    resize(760, 420);

    connect(queryButton, &QPushButton::clicked, this, &DocumentChooser::query);
    connect(chooseButton, &QPushButton::clicked, this, &DocumentChooser::choose);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked row index is ignored; choose reads the current row.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });

    auto* keys = new KeyNav(this);
    // Enter moves along this chain; the party box and the grid have Enter actions of their own,
    // which take the place of moving on.
    keys->setChain({m_party, m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_grid});
    keys->onEnter(m_party, [this] { query(); });
    keys->onEnter(m_grid, [this] { choose(); });
    // Esc rejects the dialog, in place of KeyNav's own closing of the window.
    keys->onEscape([this] { reject(); });

    query();
}

void DocumentChooser::setFilterCaption(const QString& caption) { m_partyCaption->setText(caption); }

void DocumentChooser::query()
{
    const bool dated = m_dates->isChecked();
    // With the box unchecked both dates are invalid QDates, which Setup::list takes as no range.
    if (!m_grid->setList(m_ctx.db(), m_setup.list(m_party->text(), dated ? m_dates->from() : QDate(),
                                                  dated ? m_dates->to() : QDate())))
        m_ctx.prompt().warn(m_setup.failed(m_grid->lastError()), this);
    // Focus goes to the grid even after a failed listing, so Enter there runs choose.
    m_grid->view()->setFocus();
}

void DocumentChooser::choose()
{
    // rowCount reads every row first; over an empty list the dialog stays open and m_chosen keeps
    // its value.
    if (m_grid->rowCount() == 0) {
        m_ctx.prompt().warn(m_setup.nothingToChoose, this);
        return;
    }
    // With no current row the first row is taken.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    m_chosen = m_grid->text(row, QStringLiteral("dh"));
    accept();
}
