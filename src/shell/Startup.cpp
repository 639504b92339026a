#include "shell/Startup.h"
#include "core/DbSettings.h"
#include "core/Messages.h"
#include "printing/Report.h"

#include "shell/Branding.h"
#include "shell/StartupHealth.h"
#include "shell/TFdl1.h"
#include "shell/TFmain1.h"
#include "shell/TFqd1.h"
#include "widgets/AppContext.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <memory>

namespace Startup {

void installChineseEnvironment(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);

    // Print forms and windows name the usual Windows fonts; these are their installed twins.
    Print::installChineseFontSubstitutes();
    QFont ui(QStringLiteral("WenQuanYi Zen Hei"));
    ui.setPointSize(10);
    QApplication::setFont(ui);

    Branding::ensureResources();
    QCoreApplication::setApplicationName(Branding::ApplicationTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo.svg")));
}

int run(AppContext& ctx, const Options& options)
{
    // Nothing but the main window's close ends the program once it runs; until then the
    // splash and the login come and go without quitting.
    QApplication::setQuitOnLastWindowClosed(false);

    auto splash = std::make_unique<TFqd1>();
    splash->show();
    splash->repaint();
    {
        QEventLoop wait;
        QTimer::singleShot(options.splashMs, &wait, &QEventLoop::quit);
        wait.exec();
    }

    const DbSettings::Location where = DbSettings::read(ctx.programDir(), QString::fromLatin1(DatabaseFileName));
    if (!where.error.isEmpty()) {
        splash.reset();
        ctx.prompt().fatal(CommonMsg::SettingsInvalid + where.error);
        return 1;
    }
    // Damage is found before the file is opened: opening writes (upgrades, indexes).
    if (!StartupHealth::passes(ctx, where.location, [&splash] { splash->hide(); })) {
        splash.reset();
        return 1;
    }
    if (const Db::OpenResult opened = ctx.db().open(where.location); opened != Db::OpenResult::Ok) {
        splash.reset();
        ctx.prompt().fatal(Db::openRefusal(opened));
        return 1;
    }

    TFmain1 main(ctx);
    if (!main.ok()) // the window has said why
        return 1;
    main.showChart();

    splash->hide();
    splash.reset();

    {
        TFdl1 login(ctx);
        if (login.exec() != QDialog::Accepted)
            return 0;
    }

    // Fill the screen even where no window manager honours the maximised state.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    return code;
}

} // namespace Startup
