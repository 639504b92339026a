/*
 * Registers the compiled-in resources exactly once, through a function-local static's thread-safe
 * initialisation.
 */
#include "shell/Branding.h"

#include <QtGlobal>

static void initHuizhanResources() { Q_INIT_RESOURCE(resources); }

void Branding::ensureResources()
{
    static const bool done = (initHuizhanResources(), true);
    Q_UNUSED(done);
}
