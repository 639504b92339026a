/*
 * Implements the modal party picker on a PickerPanel without a category tree. Typing re-lists the
 * grid from MasterLists::partySearch. Choosing copies the current row's id, mc, lxdz and lxdh into
 * m_chosen and accepts. Esc or the close button rejects. TFghs2 and TFkh2 only fix the PartyKind
 * and the object name, and their static pick runs the dialog and returns chosen(), which stays
 * empty unless a row was chosen.
 */
#include "masterdata/ui/PickerParties.h"

#include "masterdata/MasterLists.h"
#include "core/Db.h"
#include "masterdata/Parties.h"
#include "masterdata/ui/PartyWindows.h"
#include "masterdata/ui/PickerPanel.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <memory>
#include <QVBoxLayout>

PartyPicker::PartyPicker(AppContext& ctx, const PartyKind& kind, const QString& mode, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind), m_mode(mode)
{
    // The kind's table decides every supplier-or-customer difference here: the title, the search
    // caption and which add dialog 新增 opens.
    const bool suppliers = kind.table == u"ghs";
    setWindowTitle(suppliers ? QStringLiteral("选择厂商资料") : QStringLiteral("选择客户资料"));
    m_panel = new PickerPanel(this, suppliers ? QStringLiteral("录入厂商名称查询") : QStringLiteral("录入客户名称查询"),
                              false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(720, 380);
    connect(m_panel, &PickerPanel::searchChanged, this, &PartyPicker::search);
    connect(m_panel, &PickerPanel::chooseRequested, this, &PartyPicker::choose);
    connect(m_panel, &PickerPanel::closeRequested, this, &QDialog::reject);
    // "新增": the add dialog of the list's table; what it saves is listed at once.
    connect(m_panel, &PickerPanel::addRequested, this, [this] {
        // Both add dialogs are held through the PartyDialog base, so the same setAddMode, saved
        // and exec calls serve either kind.
        std::unique_ptr<PartyDialog> dlg;
        if (m_kind.table == u"ghs")
            dlg = std::make_unique<TFtjghs1>(m_ctx, this);
        else
            dlg = std::make_unique<TFtjkh1>(m_ctx, this);
        dlg->setAddMode();
        connect(dlg.get(), &PartyDialog::saved, this, [this] { m_panel->grid()->reload(); });
        dlg->exec();
        // One more reload runs after the add dialog closes, whether or not anything was saved.
        m_panel->grid()->reload();
    });
    // The grid is filled with an empty search before the dialog opens, rather than waiting for the
    // first keystroke.
    search({});
    m_panel->searchBox()->setFocus();
}

void PartyPicker::search(const QString& text)
{
    DataGrid* g = m_panel->grid();
    g->setList(m_ctx.db(), MasterLists::partySearch(m_kind, text));
}

void PartyPicker::choose()
{
    DataGrid* g = m_panel->grid();
    // With an empty grid nothing is chosen, and the dialog stays open after the warning.
    if (g->rowCount() == 0) {
        m_ctx.prompt().warn(m_kind.nothingToChoose, this);
        return;
    }
    // With no current row (-1) the choice falls back to row 0, so Enter straight after opening
    // picks the top entry.
    const int row = g->currentRow() < 0 ? 0 : g->currentRow();
    m_chosen = PickedParty{g->value(row, "id").toLongLong(), g->text(row, "mc"), g->text(row, "lxdz"),
                           g->text(row, "lxdh")};
    accept();
}

TFghs2::TFghs2(AppContext& ctx, const QString& mode, QWidget* parent)
    : PartyPicker(ctx, PartyKind::suppliers(), mode, parent)
{
    setObjectName("TFghs2");
}

std::optional<PickedParty> TFghs2::pick(AppContext& ctx, QWidget* parent, const QString& mode)
{
    // exec's result is ignored: a rejected dialog leaves m_chosen empty, so the returned optional
    // alone tells whether a party was picked.
    TFghs2 dlg(ctx, mode, parent);
    dlg.exec();
    return dlg.chosen();
}

TFkh2::TFkh2(AppContext& ctx, const QString& mode, QWidget* parent)
    : PartyPicker(ctx, PartyKind::customers(), mode, parent)
{
    setObjectName("TFkh2");
}

std::optional<PickedParty> TFkh2::pick(AppContext& ctx, QWidget* parent, const QString& mode)
{
    TFkh2 dlg(ctx, mode, parent);
    dlg.exec();
    return dlg.chosen();
}
