/*
 * Extends MasterListWindow with a goods category tree beside the grid and goods-specific list
 * actions. Choosing a tree node builds Goods::categoryWhere from the node's text, or from an empty
 * name for the root. list() then reloads the grid and selects the first row. Add and edit run
 * TFtjsp1 through the base's addThrough and editThrough, delete goes through Goods::remove, and
 * query hands over to TFcxsp1 in mode sp. The context menu adds delete and batch code regeneration
 * over the rows shown.
 */
#include "masterdata/ui/TFsp1.h"

#include "masterdata/MasterLists.h"
#include "masterdata/Goods.h"
#include "masterdata/NameLists.h"
#include "masterdata/ui/TFcxsp1.h"
#include "masterdata/ui/TFtjsp1.h"
#include "admin/ui/TFdr1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

namespace {
// The root is told apart by having no parent in onTreeChoice, not by this text.
const QString RootNode = QStringLiteral("全部类别");
}

TFsp1::TFsp1(AppContext& ctx, QWidget* parent)
    : MasterListWindow(ctx, QStringLiteral("TFsp1"), QStringLiteral("商品资料"), parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("TreeView1");
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(200);
    // Index 0 puts the tree to the left of the grid in the base window's body layout.
    body()->insertWidget(0, m_tree);
    // One query per choice, by mouse or by the arrow keys.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { onTreeChoice(item); });

    grid()->setAlignment("dw", Qt::AlignCenter);
    // id is hidden but stays in the grid, where regenerateCodes reads it through value().
    grid()->setHidden("id");

    QAction* n1 = contextMenu()->addAction(QStringLiteral("删除"));
    n1->setObjectName("N1");
    QAction* n2 = contextMenu()->addAction(QStringLiteral("批量生成拼音码"));
    n2->setObjectName("N2");
    connect(n1, &QAction::triggered, this, &TFsp1::deleteRecord);
    connect(n2, &QAction::triggered, this, &TFsp1::regenerateCodes);

    buildTree();
    list({});
}

void TFsp1::buildTree()
{
    // Built once: categories added later appear when the window is opened again.
    m_tree->blockSignals(true);
    // Signals stay blocked while the tree is cleared and filled, so no currentItemChanged fires
    // and no query runs per node; the constructor lists once afterwards.
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, {RootNode});
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    for (const QString& name : NameLists::names(m_ctx.db(), NameListKind::categories())) {
        auto* node = new QTreeWidgetItem(root, {name});
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    m_tree->expandAll();
    m_tree->blockSignals(false);
}

void TFsp1::list(const MasterData::SqlFilter& filter)
{
    // A failed listing is reported but does not stop the method; the first-row selection below
    // happens only when rows exist.
    if (!grid()->setList(m_ctx.db(), MasterLists::list(m_ctx.db(), "sp", filter)))
        m_ctx.prompt().warn(grid()->lastError(), this);
    if (grid()->recordCount() > 0)
        grid()->setCurrentRow(0);
}

void TFsp1::onTreeChoice(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The root gives an empty name, meaning all categories; a child gives its own text.
    const QString name = item->parent() ? item->text(0) : QString();
    list(Goods::categoryWhere(name));
}

void TFsp1::importRecords()
{
    if (!requireOpen())
        return;
    TFdr1 dialog(m_ctx, QStringLiteral("sp"), this);
    dialog.exec();
    reload(); // whatever the outcome, the list shows the table as it now is
}

void TFsp1::addRecord()
{
    addThrough([this] { return std::make_unique<TFtjsp1>(m_ctx, this); });
}

void TFsp1::editRecord()
{
    editThrough(Goods::Msg::NothingToEdit,
                [this] { return std::make_unique<TFtjsp1>(m_ctx, this); });
}

void TFsp1::deleteRecord()
{
    deleteThrough(Goods::Msg::NothingToDelete, Goods::Msg::DeleteQuestion,
                  [this](qint64 id) { return Goods::remove(m_ctx.db(), id); });
}

void TFsp1::queryRecords()
{
    TFcxsp1 dialog(m_ctx, this);
    dialog.setMode(QStringLiteral("sp"));
    dialog.setTarget(grid());
    // Only on accept: TFcxsp1 has re-listed the grid itself, so id is hidden again and the first
    // row selected, as list() does.
    if (dialog.exec() == QDialog::Accepted) {
        grid()->setHidden("id");
        if (grid()->recordCount() > 0)
            grid()->setCurrentRow(0);
    }
}

void TFsp1::regenerateCodes()
{
    if (!requireOpen())
        return;
    QList<qint64> ids;
    // The ids come from every row currently in the grid, so a category choice or a query narrows
    // which goods get new codes.
    const int n = grid()->rowCount();
    ids.reserve(n);
    for (int r = 0; r < n; ++r)
        ids << grid()->value(r, "id").toLongLong();
    // The current id is taken before regeneration so that reload(keep) returns to the same record.
    const qint64 keep = currentId();
    const Outcome r = Goods::regenerateCodes(m_ctx.db(), ids);
    if (!r.ok) {
        // On refusal nothing is reloaded.
        showRefusal(r);
        return;
    }
    reload(keep);
}

void TFsp1::printList() { printIfOpen(QStringLiteral("sp")); }

void TFsp1::exportList() { exportIfOpen(QStringLiteral("sp")); }
