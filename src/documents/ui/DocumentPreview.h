#pragma once

#include "documents/DocumentPrint.h"

class AppContext;
class QWidget;

// Shows a document's print form in the print preview, modally; the operator prints from there.
void showDocumentPreview(AppContext& ctx, const DocumentPrintout& printout, QWidget* parent);
