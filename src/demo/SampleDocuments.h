#pragma once

// Posted purchase, sales and stock movement documents for the sample shop, day by day, through
// the document operations themselves. install() registers the day hooks; the CLI calls it from a
// static initialiser so the hooks are linked in.
namespace SampleDocuments {
bool install();
}
