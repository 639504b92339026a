#pragma once

// Posted purchase, sales and stock movement documents for the sample shop, day by day, through
// the document operations themselves. install() registers the day hooks (once, however often it is
// called); whoever generates a shop with documents calls it first, as the CLI's demo command does.
namespace SampleDocuments {
bool install();
}
