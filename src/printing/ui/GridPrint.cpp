#include "printing/ui/GridPrint.h"
#include "core/Messages.h"

#include "printing/ui/TFdyPreview1.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"

namespace Print {

PrintRows gridRows(const DataGrid& grid)
{
    PrintRows rows;
    rows.fields = grid.fields();
    rows.count = [&grid] { return grid.rowCount(); };
    rows.text = [&grid](int row, const QString& field) { return grid.displayText(row, field); };
    return rows;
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
