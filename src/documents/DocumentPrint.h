#pragma once

#include "core/Db.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentLines.h"
#include "documents/Documents.h"
#include "printing/Report.h"

// What the print form of a document receives: the entry windows print the document as they
// show it (saved or not), the browse windows and the CLI print a saved one. One filling of the
// slots for all of them.
struct DocumentPrintout
{
    Print::PrintForm form;
    Print::Slots slotValues;
    Print::PrintRows rows;
};

// header: the values as shown (party, jsr, bz, dh, rq, hjsl, hjje, and for purchases and sales
// due and paid); lines in the order shown; operatorName prints as "制单:".
DocumentPrintout documentPrintout(const Db& db, const DocumentKind& kind, const DocumentHeader& header,
                                  const QList<DocumentLine>& lines, const QString& operatorName);
