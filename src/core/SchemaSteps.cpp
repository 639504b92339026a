#include "core/Schema.h"

// This file defines upgradeSteps() and nothing else: the upgrade test links its own list in
// its place to play a later version of the program.
namespace Schema {

const QList<UpgradeStep>& upgradeSteps()
{
    // Version 1 is the first schema; append {2, …} here when a table changes, and change its
    // description in Schema.cpp to match, so new and upgraded files come out alike.
    static const QList<UpgradeStep> steps;
    return steps;
}

} // namespace Schema
