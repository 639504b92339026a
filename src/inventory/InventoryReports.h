#pragma once

#include "core/Outcome.h"
#include "masterdata/MasterData.h"
#include "printing/Sources.h"

// The stock list and the statistics as the command-line tool reads, prints and exports them:
// the same rows, titles, forms and rights as the windows. Options are the query dialogs' boxes:
//   stock: --lb T --txm T --ppgg T --kcsl all|gt0|eq0|lt0; printing also --with-prices or
//          --without-prices (default: with prices when the operator holds the price right)
//   stats: --goods T --from D --to D (either date ticks the range; the other defaults to one
//          month before today / today)
namespace InventoryReports {

// The rows and the totals line ("总计" first, then the totals panels' texts in order).
struct Table
{
    Print::TextTable rows;
    QStringList totals;
};

Outcome stockTable(Print::SourceRequest& request, Table* out);
Outcome stockPrint(Print::SourceRequest& request, Print::PrintJob* job);
Outcome stockExport(Print::SourceRequest& request, Print::ExportJob* job);

Outcome statsTable(Print::SourceRequest& request, Table* out);
Outcome statsPrint(Print::SourceRequest& request, Print::PrintJob* job);
Outcome statsExport(Print::SourceRequest& request, Print::ExportJob* job);

// The goods condition of --lb --txm --ppgg --kcsl (taken from the request); refused (usage) for
// a --kcsl value that is none of all, gt0, eq0, lt0.
Outcome stockCondition(Print::SourceRequest& request, MasterData::SqlFilter* filter);

} // namespace InventoryReports
