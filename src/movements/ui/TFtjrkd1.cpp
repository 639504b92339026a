#include "movements/ui/TFtjrkd1.h"

#include "movements/ui/TFrklx1.h"
#include "movements/ui/TFxgmx2.h"
#include "movements/ui/TFxzrk1.h"
#include "widgets/KeyNav.h"

#include <QLineEdit>

TFtjrkd1::TFtjrkd1(AppContext& ctx, QWidget* parent) : DocumentEntryWindow(ctx, DocumentKind::movement(), parent)
{
    // With no money boxes the note is the last header box: Enter goes on to the goods code.
    keyNav()->onEnter(noteBox(), [this] { codeBox()->setFocus(); });
}

void TFtjrkd1::runPartyPicker()
{
    TFrklx1 reasons(context(), this);
    if (reasons.exec() == QDialog::Accepted)
        partyBox()->setText(reasons.chosenName());
}

std::optional<QString> TFtjrkd1::runChooser(const QString& partyText)
{
    TFxzrk1 chooser(context(), partyText, this);
    chooser.exec();
    return chooser.chosen();
}

bool TFtjrkd1::runLineEditor(const DocumentLine& line)
{
    TFxgmx2 editor(context(), line, this);
    return editor.exec() == QDialog::Accepted;
}

void TFtjrkd1::clearAfterSave()
{
    // A movement's note belongs to it alone; the reason is chosen afresh as well.
    noteBox()->clear();
}
