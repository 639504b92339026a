#include "documents/ui/HeldDocumentChooser.h"

#include "core/Schema.h"
#include "documents/DocumentMessages.h"
#include "documents/Documents.h"
#include "documents/ui/DocumentKindUi.h"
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

HeldDocumentChooser::HeldDocumentChooser(AppContext& ctx, const DocumentKind& kind, const QString& partyText,
                                         QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind)
{
    setObjectName(DocumentKindUi::of(kind).chooserWindow);
    m_grid = new DataGrid(this);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);
    m_party = new QLineEdit(partyText, this);
    m_party->setObjectName("Edit2");
    m_dates = new DateRange(this);
    m_dates->setCheckText(QStringLiteral("日期"));
    m_dates->setToday(ctx.clock().today());
    m_dates->setChecked(false);

    auto* queryButton = new QPushButton(QStringLiteral("查询"), this);
    queryButton->setObjectName("query");
    auto* chooseButton = new QPushButton(QStringLiteral("选择"), this);
    chooseButton->setObjectName("choose");
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName("close");
    for (QPushButton* b : {queryButton, chooseButton, closeButton})
        b->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    m_partyCaption = new QLabel(Schema::caption(kind.headerTable, kind.partyField), this);
    bottom->addWidget(m_partyCaption);
    bottom->addWidget(m_party, 1);
    bottom->addWidget(m_dates);
    bottom->addWidget(queryButton);
    bottom->addWidget(chooseButton);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(760, 420);

    connect(queryButton, &QPushButton::clicked, this, &HeldDocumentChooser::query);
    connect(chooseButton, &QPushButton::clicked, this, &HeldDocumentChooser::choose);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });

    auto* keys = new KeyNav(this);
    keys->setChain({m_party, m_dates->checkBox(), m_dates->fromEdit(), m_dates->toEdit(), m_grid});
    keys->onEnter(m_party, [this] { query(); });
    keys->onEnter(m_grid, [this] { choose(); });
    keys->onEscape([this] { reject(); });

    query();
}

void HeldDocumentChooser::setFilterCaption(const QString& caption) { m_partyCaption->setText(caption); }

void HeldDocumentChooser::query()
{
    // Which headers are held documents of this kind is the domain's rule; the grid shows them.
    const bool dated = m_dates->isChecked();
    if (!m_grid->setList(m_ctx.db(), heldDocumentList(m_kind, m_party->text(), dated ? m_dates->from() : QDate(),
                                                      dated ? m_dates->to() : QDate())))
        m_ctx.prompt().info(DocMsg::operationFailed(m_grid->lastError()), this);
    m_grid->view()->setFocus();
}

void HeldDocumentChooser::choose()
{
    if (m_grid->rowCount() == 0) {
        m_ctx.prompt().warn(DocMsg::NothingToChoose, this);
        return;
    }
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    m_chosen = m_grid->text(row, "dh");
    accept();
}
