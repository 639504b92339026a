#include "Cli.h"
#include "cmd_masterdata.h"

#include "admin/AutoBackup.h"
#include "admin/Backup.h"
#include "admin/Clearing.h"
#include "admin/HealthCheck.h"
#include "admin/Import.h"
#include "admin/OperatorAdmin.h"

#include "core/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A refusal: the reason first, for whoever reads the log, then the operator's sentence.
int refuseWithReason(CliContext& ctx, const Outcome& r)
{
    if (!r.detail.isEmpty())
        ctx.err << r.detail << Qt::endl;
    return ctx.refuse(r);
}

// Where the backup folder and the templates go: beside the database file; for a database on a
// server, the folder the command runs in (a timer's unit or a cron line sets it).
QString homeOf(const CliContext& ctx)
{
    return Db::isServerLocation(ctx.dbPath) ? QDir::currentPath() : QFileInfo(ctx.dbPath).absolutePath();
}

int addOperator(CliContext& ctx, const AddFields& fields)
{
    if (!ctx.hasRight(Rights::System))
        return ctx.missingRight(Rights::System);
    QString name;
    QString password;
    for (const auto& [k, v] : fields) {
        if (k == "yhmc")
            name = v;
        else if (k == "yhmm")
            password = v;
        else
            return ctx.usage("add yhsz yhmc=NAME [yhmm=PASSWORD]");
    }
    const Outcome r = OperatorAdmin::add(ctx.db, name, password, password);
    if (!r.ok)
        return ctx.refuse(r);
    ctx.out << r.detail << '\n';
    return 0;
}

int runGrant(CliContext& ctx)
{
    if (ctx.args.isEmpty())
        return ctx.usage("grant NAME [RIGHT...]");
    if (!ctx.hasRight(Rights::System))
        return ctx.missingRight(Rights::System);
    const QString name = ctx.args.takeFirst();
    QStringList rights;
    // Stored in the order of the dialog's boxes, whatever order they were given in.
    for (const QString& right : Rights::all())
        if (ctx.args.contains(right))
            rights << right;
    for (const QString& given : ctx.args)
        if (!Rights::all().contains(given))
            return ctx.usage(QStringLiteral("grant NAME [RIGHT...]: no right %1 (rights: %2)")
                                 .arg(given, Rights::all().join(u' ')));
    const Outcome r = OperatorAdmin::grant(ctx.db, name, rights);
    return r.ok ? 0 : ctx.refuse(r);
}

int runImport(CliContext& ctx)
{
    const QString usage = QStringLiteral("import sp|ghs|kh|yg FILE | import templates [DIR]");
    if (ctx.args.isEmpty())
        return ctx.usage(usage);
    const QString what = ctx.args.takeFirst();
    if (what == "templates") {
        if (ctx.args.size() > 1)
            return ctx.usage(usage);
        const QString dir = ctx.args.isEmpty() ? homeOf(ctx) : ctx.args.first();
        const Outcome r = Import::writeMissingTemplates(dir);
        if (!r.ok)
            return ctx.refuse(r);
        ctx.out << r.detail << '\n';
        return 0;
    }
    const Import::Target* target = Import::target(what);
    if (!target || ctx.args.size() != 1)
        return ctx.usage(usage);
    if (!ctx.hasRight(Rights::MasterData))
        return ctx.missingRight(Rights::MasterData);
    const Outcome r = Import::importWorkbook(ctx.db, *target, ctx.args.first());
    if (!r.ok)
        return refuseWithReason(ctx, r);
    ctx.out << r.detail << '\n';
    return 0;
}

// backup --auto [FOLDER]: the automatic backup for a timer. The settings ([autobackup] of
// 汇栈.ini) are read where the backups live (homeOf: beside the database file, or for a server
// the folder the command runs in); FOLDER overrides the settings' folder. Always writes a copy
// (the timer decides how often).
int runAutoBackup(CliContext& ctx)
{
    if (ctx.args.size() > 1)
        return ctx.usage("backup --auto [FOLDER]");
    AutoBackup::Settings settings = AutoBackup::read(homeOf(ctx));
    if (!ctx.args.isEmpty()) {
        settings.folder = QDir::cleanPath(QDir::current().absoluteFilePath(ctx.args.first()));
        settings.ownFolder = true;
    }
    // The connection the command opened proves the location; the run opens its own.
    const QString location = Db::isServerLocation(ctx.dbPath) ? ctx.dbPath : QFileInfo(ctx.dbPath).absoluteFilePath();
    const AutoBackup::Result r = AutoBackup::run(location, settings, ctx.clock->now());
    if (!r.copy.isEmpty())
        ctx.out << r.copy << '\n';
    for (const QString& gone : r.removed)
        ctx.out << QStringLiteral("已删除\t") << gone << '\n';
    ctx.out.flush();
    if (!r.ok())
        return ctx.refuse(r.problem.split(u'\n').join(QStringLiteral(" ")));
    return 0;
}

int runBackup(CliContext& ctx)
{
    if (ctx.takeFlag(QStringLiteral("--auto")))
        return runAutoBackup(ctx);
    if (ctx.args.size() > 1)
        return ctx.usage("backup [FILE]");
    const QString target = ctx.args.isEmpty() ? Backup::defaultPath(homeOf(ctx), ctx.clock->today())
                                              : ctx.args.first();
    const Outcome r = Backup::writeBackup(ctx.db, target, homeOf(ctx));
    if (!r.ok)
        return refuseWithReason(ctx, r);
    ctx.out << r.detail << '\n';
    return 0;
}

int runRestore(CliContext& ctx)
{
    if (ctx.args.size() != 1)
        return ctx.usage("restore FILE");
    const Outcome r = Backup::restore(ctx.db, ctx.args.first(), *ctx.clock, homeOf(ctx));
    if (!r.ok)
        return refuseWithReason(ctx, r);
    ctx.out << r.detail << '\n'; // where the replaced data was kept
    return 0;
}

int runCompact(CliContext& ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage("compact");
    const Outcome r = Backup::compact(ctx.db);
    return r.ok ? 0 : refuseWithReason(ctx, r);
}

int runClear(CliContext& ctx)
{
    const QString usage = QStringLiteral("clear base|purchase|sales|stock|finance...");
    if (ctx.args.isEmpty())
        return ctx.usage(usage);
    if (!ctx.hasRight(Rights::System))
        return ctx.missingRight(Rights::System);
    QList<Clearing::Group> groups;
    for (const QString& word : ctx.args) {
        const Clearing::GroupInfo* g = Clearing::byWord(word);
        if (!g)
            return ctx.usage(usage);
        groups << g->group;
    }
    const Outcome r = Clearing::clear(ctx.db, groups);
    return r.ok ? 0 : ctx.refuse(r);
}

// Needs no operator and opens nothing itself: a damaged file may not open at all, and a timer
// runs the check without a password.
int runCheck(CliContext& ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage("check");
    HealthCheck::Verdict v = HealthCheck::check(ctx.dbPath);
    Db db;
    // Busy a moment ago, or a journal left by a crash that a read-only check may not roll back:
    // once opening has done its part, check again.
    if (v.state == HealthCheck::State::NotChecked && db.open(ctx.dbPath) == Db::OpenResult::Ok) {
        db.close();
        v = HealthCheck::check(ctx.dbPath);
    }
    switch (v.state) {
    case HealthCheck::State::Sound:
        ctx.out << "ok\n";
        return 0;
    case HealthCheck::State::Damaged:
        return ctx.refuse(HealthCheck::Msg::Damaged + u' ' + v.detail);
    case HealthCheck::State::NotChecked:
        break;
    }
    // Missing, not ours, unreachable or busy: the reason opening gives.
    const Db::OpenResult r = db.open(ctx.dbPath);
    if (r == Db::OpenResult::Ok)
        return ctx.refuse(CommonMsg::DatabaseBusy);
    if (!db.lastDetail().isEmpty())
        ctx.err << db.lastDetail().trimmed() << Qt::endl;
    return ctx.refuse(Db::openRefusal(r));
}

using Needs = CliCommand::Needs;
const bool registered =
    registerAddTable("yhsz", addOperator) &&
    registerCliCommand({"grant", Needs::Operator, "grant NAME [RIGHT...]", runGrant}) &&
    registerCliCommand({"import", Needs::Operator, "import sp|ghs|kh|yg FILE | import templates [DIR]",
                        runImport}) &&
    registerCliCommand({"backup", Needs::Operator, "backup [FILE] | backup --auto [FOLDER]", runBackup}) &&
    registerCliCommand({"restore", Needs::Operator, "restore FILE", runRestore}) &&
    registerCliCommand({"compact", Needs::Operator, "compact", runCompact}) &&
    registerCliCommand({"check", Needs::Nothing, "check", runCheck}) &&
    registerCliCommand({"clear", Needs::Operator, "clear base|purchase|sales|stock|finance...", runClear});

} // namespace
