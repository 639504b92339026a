#pragma once

class AppContext;
class QApplication;

namespace Startup {

// Chinese texts for Qt's own dialogs (确定/取消), the fonts 宋体/黑体 mapped to installed ones,
// a default font that shows Chinese, and the application title.
void installChineseEnvironment(QApplication& app);

struct Options
{
    int splashMs = 1000; // the splash stays at least this long
};

// Runs the program in the context's program directory: splash, database, main window, chart,
// login, then the event loop until the main window closes. Returns the exit code: 0 after a
// normal end or a cancelled login, 1 when the database cannot be used (after the fatal message).
int run(AppContext& ctx, const Options& options = {});

inline constexpr const char* DatabaseFileName = "ZRQData1.mdb";

} // namespace Startup
