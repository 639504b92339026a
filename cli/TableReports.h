#pragma once

// Reports built whole as text (finance): one builder fills the text table, the print job and the
// export alike, so the three never disagree. `report NAME` (cmd_reports.cpp) dispatches to them.

#include "printing/Sources.h"

#include <QStringList>
#include <functional>

struct TableReport
{
    QStringList fields;        // header line
    QList<QStringList> rows;
    QStringList totals;        // status bar panels, printed after "总计" (none: no total line)
    QStringList lines;         // instead of a table: lines printed as they stand
    Print::PrintJob print;
    QString title;             // what the export is, e.g. "采购付款明细表"
    Xlsx::ExportTable table;
};

// Reads its options from request (takeOption / takeFlag); options left over are a usage error.
using TableReportBuilder = std::function<Outcome(Print::SourceRequest& request, TableReport* report)>;
bool registerTableReport(const QString& name, TableReportBuilder builder);
QStringList tableReportNames();
bool hasTableReport(const QString& name);
// The report named by request's first argument (removed); "usage:" refusals for unknown ones.
Outcome buildTableReport(Print::SourceRequest& request, TableReport* report);
struct CliContext;
// Prints a built report as `report NAME` does: header, rows, the totals line; or its lines.
void writeTableReport(CliContext& ctx, const TableReport& report);
