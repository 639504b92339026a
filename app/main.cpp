#include "core/Clock.h"
#include "core/Db.h"
#include "shell/Startup.h"
#include "widgets/AppContext.h"
#include "widgets/Prompt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Startup::installChineseEnvironment(app);

    Db db;
    MessageBoxPrompt prompt;
    SystemClock clock;
    AppContext ctx(db, prompt, clock);
    // The database, the help documents and the backups live beside the program, wherever the
    // program was started from.
    ctx.setProgramDir(QCoreApplication::applicationDirPath());
    return Startup::run(ctx);
}
