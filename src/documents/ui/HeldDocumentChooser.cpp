/*
 * Sets up the shared DocumentChooser to pick the held documents of one kind. The setup names the
 * kind's chooser window, takes the party caption from the schema's caption of the header table's
 * party field, and hands the listing to the domain.
 */
#include "documents/ui/HeldDocumentChooser.h"

#include "core/Schema.h"
#include "documents/DocumentMessages.h"
#include "documents/Documents.h"
#include "documents/ui/DocumentKindUi.h"

namespace {

DocumentChooser::Setup heldSetup(const DocumentKind& kind)
{
    DocumentChooser::Setup s;
    s.objectName = DocumentKindUi::of(kind).chooserWindow;
    s.partyCaption = Schema::caption(kind.headerTable, kind.partyField);
    s.partyObjectName = QStringLiteral("Edit2");
    s.nothingToChoose = DocMsg::NothingToChoose;
    // Which headers are held documents of this kind is the domain's rule; the grid shows them.
    s.list = [&kind](const QString& party, QDate from, QDate to) { return heldDocumentList(kind, party, from, to); };
    s.failed = DocMsg::operationFailed;
    return s;
}

} // namespace

// heldSetup runs before the base class is constructed, so the base gets a complete setup.
HeldDocumentChooser::HeldDocumentChooser(AppContext& ctx, const DocumentKind& kind, const QString& partyText,
                                         QWidget* parent)
    : DocumentChooser(ctx, heldSetup(kind), partyText, parent)
{
}
