/*
 * Runs the command-line tool: commands register themselves in a process-wide list, and runCli
 * reads the global options, picks the named command, prepares its clock, database and operator
 * session, and then calls it. CliContext carries the arguments, database, session, clock and two
 * output streams to each command. It also gives the command its helpers: refusals that exit 1,
 * usage errors that exit 2, removal of options from the arguments, and tab-separated rows. A
 * DbError thrown during login or by the command, and a Decimal4::RangeError thrown by the command,
 * are caught here and become refusals.
 */
#include "Cli.h"
#include "core/Messages.h"

#include "core/DbSettings.h"
#include "core/Operators.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A function-local static, so registrations made from other files' static initialisers find the
// list constructed whatever order those files initialise in.
QList<CliCommand>& registry()
{
    static QList<CliCommand> list;
    return list;
}
} // namespace

// Returns true so that a registration can initialise a namespace-scope const bool, which makes it
// run at static initialisation.
bool registerCliCommand(CliCommand command)
{
    registry().append(std::move(command));
    return true;
}

const QList<CliCommand>& cliCommands() { return registry(); }

int CliContext::refuse(const QString& message)
{
    err << message << Qt::endl;
    return 1;
}

int CliContext::refuse(const DbError& error)
{
    // The driver's text and the statement help whoever reads the log; the sentence comes last.
    const QStringList lines = QString::fromUtf8(error.what()).split(u'\n', Qt::SkipEmptyParts);
    // Every non-empty line of the error text is printed except one equal to the busy sentence, so
    // that sentence appears only once, on the last line.
    for (const QString& line : lines)
        if (line != CommonMsg::DatabaseBusy)
            err << line << Qt::endl;
    return refuse(error.busy() ? CommonMsg::DatabaseBusy : CommonMsg::DatabaseFailed);
}

int CliContext::usage(const QString& text)
{
    err << "usage: huizhan-cli " << text << Qt::endl;
    return 2;
}

bool CliContext::hasRight(const QString& right) { return session.has(right); }

int CliContext::missingRight(const QString& right)
{
    return refuse(QStringLiteral("当前操作员没有“%1”权限！").arg(right));
}

// Only the first occurrence counts; a name that stands last with no value after it returns def and
// is left in args.
QString CliContext::takeOption(const QString& name, const QString& def)
{
    const int i = args.indexOf(name);
    if (i < 0 || i + 1 >= args.size())
        return def;
    const QString v = args.at(i + 1);
    args.remove(i, 2);
    return v;
}

bool CliContext::takeFlag(const QString& name)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return false;
    args.removeAt(i);
    return true;
}

bool CliContext::keyValues(const QStringList& items, QList<QPair<QString, QString>>* out)
{
    for (const QString& item : items) {
        const int eq = item.indexOf(u'=');
        // eq <= 0 rejects both an item with no '=' and an item starting with '='; "a=b=c" gives
        // the field "a" and the value "b=c".
        if (eq <= 0) {
            err << "expected FIELD=VALUE, got: " << item << Qt::endl;
            return false;
        }
        out->append({item.left(eq), item.mid(eq + 1)});
    }
    return true;
}

void CliContext::printRow(const QStringList& cells)
{
    QStringList clean;
    for (QString c : cells) {
        // Tabs and newlines inside a cell become spaces, so each row stays on one line and the
        // tabs only separate cells.
        c.replace(u'\t', u' ').replace(u'\n', u' ');
        clean << c;
    }
    out << clean.join(u'\t') << '\n';
}

int runCli(int argc, char** argv)
{
    // Laying out print pages needs fonts, and fonts need a GUI application; the offscreen
    // platform needs no display.
    const bool paints = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return qstrcmp(a, "print") == 0 || qstrcmp(a, "--chart") == 0;
    });
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session runtime directory Qt warns on standard error, which scripts read for
    // our messages: give it a private one.
    if (paints && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // One directory per user id; the result of mkdir is ignored, so an existing directory is
        // simply reused.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/huizhan-runtime-" +
                               QByteArray::number(::getuid());
        ::mkdir(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    const std::unique_ptr<QCoreApplication> application(
        // Widgets' application: the overall statistics' chart is drawn by Qt Charts.
        paints ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *application;
    CliContext ctx;
    QStringList args = app.arguments().mid(1);
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString user = env.value("HUIZHAN_USER");
    QString password = env.value("HUIZHAN_PASSWORD");
    bool passwordGiven = env.contains("HUIZHAN_PASSWORD");
    QString today;
    // Without --db: the database the settings beside the program name (the file by default).
    const DbSettings::Location settings =
        DbSettings::read(QCoreApplication::applicationDirPath(), QStringLiteral("ZRQData1.mdb"));
    ctx.dbPath = settings.location;
    bool dbGiven = false;

    // Global options may stand anywhere; the first other word is the command.
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Consumes the option's value by advancing i past it; returns false when the option is the
        // last argument.
        auto value = [&](QString* target) {
            if (i + 1 >= args.size())
                return false;
            *target = args.at(++i);
            return true;
        };
        bool ok = true;
        if (a == "--db") {
            ok = value(&ctx.dbPath);
            // Marks --db as given, so a broken settings file no longer stops the run.
            dbGiven = true;
        }
        else if (a == "--user")
            ok = value(&user);
        else if (a == "--password") {
            ok = value(&password);
            passwordGiven = true;
        } else if (a == "--today")
            ok = value(&today);
        else
            rest << a;
        if (!ok)
            return ctx.usage(QStringLiteral("%1 needs a value").arg(a));
    }
    if (rest.isEmpty() || rest.first() == "--help" || rest.first() == "help") {
        ctx.out << "usage: huizhan-cli [--db PATH|postgresql://USER@HOST:PORT/NAME] [--user NAME] [--password PW] [--today DATE] "
                   "COMMAND [ARGS...]\ncommands:\n";
        for (const CliCommand& c : cliCommands())
            ctx.out << "  " << c.usage << '\n';
        // Exit 2 when no command word was given at all, and 0 when help was asked for.
        return rest.isEmpty() ? 2 : 0;
    }
    const QString name = rest.takeFirst();
    const CliCommand* command = nullptr;
    // The loop keeps the last match, so a later registration of the same name wins.
    for (const CliCommand& c : cliCommands())
        if (c.name == name)
            command = &c;
    if (!command)
        return ctx.usage(QStringLiteral("unknown command %1").arg(name));
    ctx.args = rest;

    if (today.isEmpty()) {
        ctx.clock = std::make_unique<SystemClock>();
    } else {
        const QDate d = QDate::fromString(today, Qt::ISODate);
        if (!d.isValid())
            return ctx.usage(QStringLiteral("--today yyyy-mm-dd"));
        // --today fixes the date but keeps the current time of day.
        ctx.clock = std::make_unique<FixedClock>(QDateTime(d, QTime::currentTime()));
    }

    // The settings' error only matters when their location would actually be used.
    if (!dbGiven && !settings.error.isEmpty())
        return ctx.refuse(CommonMsg::SettingsInvalid + settings.error);
    // Commands needing Nothing never open the database; Operator commands also log in, and a
    // failed login refuses before the command runs.
    if (command->needs != CliCommand::Needs::Nothing) {
        if (const Db::OpenResult opened = ctx.db.open(ctx.dbPath); opened != Db::OpenResult::Ok) {
            // The driver's words help whoever reads the log; the sentence comes last.
            if (!ctx.db.lastDetail().isEmpty())
                ctx.err << ctx.db.lastDetail().trimmed() << Qt::endl;
            return ctx.refuse(Db::openRefusal(opened));
        }
        if (command->needs == CliCommand::Needs::Operator) {
            Q_UNUSED(passwordGiven);
            try {
                const Outcome r = Operators::login(ctx.db, user, password, &ctx.session);
                if (!r.ok)
                    return ctx.refuse(r);
            } catch (const DbError& e) {
                return ctx.refuse(e);
            }
        }
    }
    try {
        return command->run(ctx);
    } catch (const DbError& e) {
        return ctx.refuse(e);
    } catch (const Decimal4::RangeError& e) {
        return ctx.refuse(QString::fromUtf8(e.what()));
    }
}
