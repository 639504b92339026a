/*
 * Passes a document printout's form, slot values and rows to the print preview.
 */
#include "documents/ui/DocumentPreview.h"

#include "printing/ui/TFdyPreview1.h"

void showDocumentPreview(AppContext& ctx, const DocumentPrintout& p, QWidget* parent)
{
    Print::showPreview(ctx, p.form, p.slotValues, p.rows, parent);
}
