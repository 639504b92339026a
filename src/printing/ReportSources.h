#pragma once

#include "printing/Sources.h"

#include <functional>

// The named reports of `huizhan-cli report NAME`, `print report NAME` and `export report NAME`:
// each area registers a builder that reads the report's options from the request, checks the
// operator's right, and describes the rows. Printing takes the form the list names, titled with
// the shop's print name, its totals summed from the rows; extra slots (column captions) come from
// the builder.
namespace Reports {

struct Report
{
    ListDescriptor list;
    Print::Slots printSlots;               // beyond "title" and the totals
    QHash<QString, QString> printAliases;  // a form's field read from another row field
};
using Builder = std::function<Outcome(Print::SourceRequest& request, Report* report)>;

bool add(const QString& name, Builder builder);
QStringList names();

// Builds the report named by the request's first argument (which it removes); refuses an
// unknown name with a usage message, and options left over.
Outcome build(Print::SourceRequest& request, Report* report);

// The totals line of a report whose status bar has them: "总计" then each sum in plain form,
// an empty cell for a total the operator may not see.
QStringList totalsLine(RowSet& rows);

Outcome printSource(Print::SourceRequest& request, Print::PrintJob* job);
Outcome exportSource(Print::SourceRequest& request, Print::ExportJob* job);

// Dates of the query dialogs: "--from D --to D", both or neither; false on a malformed one.
bool takeRange(Print::SourceRequest& request, std::optional<QDate>* from, std::optional<QDate>* to,
               QString* error);

} // namespace Reports
