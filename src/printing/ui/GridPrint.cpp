/*
 * Adapts a DataGrid's rows for printing and opens the preview over them.
 */
#include "printing/ui/GridPrint.h"
#include "core/Messages.h"

#include "printing/Sources.h"
#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

namespace Print {

PrintRows gridRows(const DataGrid& grid)
{
    // The no-op deleter leaves the RowSet owned by the grid, so the grid must outlive the returned
    // rows.
    return printRows(std::shared_ptr<RowSet>(grid.rows(), [](RowSet*) {}));
}

void previewGrid(AppContext& ctx, DataGrid& grid, const PrintForm& form, const Slots& values,
                 QWidget* parent)
{
    if (!grid.isOpen()) {
        ctx.prompt().warn(CommonMsg::ListNotOpen, parent);
        return;
    }
    showPreview(ctx, form, values, gridRows(grid), parent);
}

} // namespace Print
