#pragma once

#include <QString>
#include <functional>

class AppContext;

namespace StartupHealth {

// The health check before the database is opened. A sound database, or one that is missing or
// not ours (opening it says why), goes on. A damaged one: the operator is told so and offered
// the newest automatic copy that passes the backup check, with its time and what would be lost;
// accepting puts that copy in place (the damaged file kept beside it) and goes on. Returns false
// when the program must end with exit code 1: the offer declined (nothing changed), no good
// copy, or the restore refused (said why). beforeDialog runs before the first message shows.
bool passes(AppContext& ctx, const QString& location, const std::function<void()>& beforeDialog = {});

} // namespace StartupHealth
