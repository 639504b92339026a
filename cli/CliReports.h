#pragma once

#include "Cli.h"
#include "printing/Sources.h"

#include <functional>

// `report NAME [options]`, `print report NAME … --pdf`, `export report NAME … --xlsx`: each area
// registers its reports by name from its own cmd_<area>.cpp.
struct CliReport
{
    QString name;
    // The right the report's window needs; empty when none.
    QString right;
    // The rows (printed with a header of field names) and the totals line (empty: none).
    std::function<Outcome(Print::SourceRequest&, Print::TextTable*, QStringList* totals)> table;
    Print::PrintSource print;
    Print::ExportSource exportTo;
};

bool registerCliReport(CliReport report);
