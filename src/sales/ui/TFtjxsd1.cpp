/*
 * Retail and wholesale sales entry windows share one base class. The base fills the customer box
 * from the party picker and opens the held-document chooser in the kind's picker mode. The two
 * subclasses only pick the document kind and set how the customer box behaves.
 */
#include "sales/ui/TFtjxsd1.h"

#include "masterdata/ui/PickerParties.h"
#include "sales/ui/TFxzxs1.h"
#include "widgets/NumberEdit.h"

#include <QLineEdit>

SalesEntryWindow::SalesEntryWindow(AppContext& ctx, const DocumentKind& kind, QWidget* parent)
    : DocumentEntryWindow(ctx, kind, parent)
{
}

void SalesEntryWindow::runPartyPicker()
{
    const auto p = TFkh2::pick(context(), this, kindUi().pickerMode);
    if (!p)
        return;
    partyBox()->setText(p->mc);
    // A trade customer's address and telephone go into the note, replacing it.
    if (kindUi().partyContactIntoNote)
        noteBox()->setText(p->lxdz + p->lxdh);
}

std::optional<QString> SalesEntryWindow::runChooser(const QString& partyText)
{
    // exec() blocks until the chooser closes; the entry window then receives its choice, or an
    // empty optional when nothing was chosen.
    TFxzxs1 chooser(context(), kindUi().pickerMode, partyText, this);
    chooser.exec();
    return chooser.chosen();
}

TFtjxsd1::TFtjxsd1(AppContext& ctx, QWidget* parent) : SalesEntryWindow(ctx, DocumentKind::retail(), parent)
{
    partyBox()->setReadOnly(false);
    partyBox()->setToolTip(QStringLiteral("直接录入客户，不进入客户资料表"));
}

TFtjpfd1::TFtjpfd1(AppContext& ctx, QWidget* parent) : SalesEntryWindow(ctx, DocumentKind::wholesale(), parent)
{
    partyBox()->setStyleSheet("background-color: #fff8dc;"); // cream: filled by the picker only
}
