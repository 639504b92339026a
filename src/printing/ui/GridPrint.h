#pragma once

#include "printing/Report.h"

class AppContext;
class DataGrid;
class QWidget;

namespace Print {

// The rows a grid shows, in its current (sorted) order, as the cells show them; bound by the
// grid's field names.
PrintRows gridRows(const DataGrid& grid);

// A list window's "打印": refuses a closed list ("数据表未打开，请先查询！"), else previews the
// form over the grid's rows. The caller fills the slots (title, totals from its status bar).
void previewGrid(AppContext& ctx, DataGrid& grid, const PrintForm& form, const Slots& values,
                 QWidget* parent = nullptr);

} // namespace Print
