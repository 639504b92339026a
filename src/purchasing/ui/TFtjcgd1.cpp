/*
 * A document entry window for the purchase kind, with TFghs2 picking the party and TFxzcg1
 * choosing a held document.
 */
#include "purchasing/ui/TFtjcgd1.h"

#include "masterdata/ui/PickerParties.h"
#include "purchasing/ui/TFxzcg1.h"

#include <QLineEdit>

TFtjcgd1::TFtjcgd1(AppContext& ctx, QWidget* parent) : DocumentEntryWindow(ctx, DocumentKind::purchase(), parent) {}

void TFtjcgd1::runPartyPicker()
{
    if (const auto p = TFghs2::pick(context(), this, kindUi().pickerMode))
        partyBox()->setText(p->mc);
}

std::optional<QString> TFtjcgd1::runChooser(const QString& partyText)
{
    TFxzcg1 chooser(context(), partyText, this);
    chooser.exec();
    return chooser.chosen();
}
