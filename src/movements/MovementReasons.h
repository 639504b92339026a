#pragma once

#include "masterdata/NameLists.h"

// The reasons a stock movement names (table rklx, field lx): a list of names kept like the goods
// categories, through NameLists::add / remove / entries. A movement stores the reason's text,
// so adding or deleting a reason changes no document.
namespace MovementReasons {
const NameListKind& kind();
}
