#pragma once

// `report NAME [options]`, `print report NAME … --pdf` and `export report NAME … --xlsx`: each
// area registers its reports by name from its own command file; one builder fills the text
// table, the print job and the export alike, so the three never disagree.

#include "printing/Sources.h"

#include <QStringList>
#include <functional>

struct CliReport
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
using CliReportBuilder = std::function<Outcome(Print::SourceRequest& request, CliReport* report)>;
bool registerCliReport(const QString& name, CliReportBuilder builder);
QStringList cliReportNames();
