/*
 * Decides at startup whether the database location may be opened, and restores it from the newest
 * good automatic copy when the operator agrees. passes gets a verdict from HealthCheck and finds
 * the copy in the folder named by the AutoBackup settings. It counts the documents the copy lacks
 * before asking, and offerText turns these facts into one question. A server location is restored
 * over an opened Db connection; a file location is restored in place.
 */
#include "shell/StartupHealth.h"

#include "admin/AutoBackup.h"
#include "admin/Backup.h"
#include "admin/HealthCheck.h"
#include "core/Db.h"
#include "widgets/AppContext.h"

#include <QFileInfo>

namespace StartupHealth {

namespace {

// lostDocuments picks the clause: 0 says none of the lost data are documents, 3 appends "，其中有单据 3
// 张", and any negative value adds nothing about documents.
QString offerText(const AutoBackup::Copy& copy, int lostDocuments, const QString& kept)
{
    const QString when = copy.taken.toString(QStringLiteral("yyyy年M月d日 hh:mm"));
    QString lost = QStringLiteral("恢复后，%1之后录入的数据都将丢失").arg(when);
    if (lostDocuments == 0)
        lost += QStringLiteral("（其中没有单据）");
    else if (lostDocuments > 0)
        lost += QStringLiteral("，其中有单据 %1 张").arg(lostDocuments);
    QString text = HealthCheck::Msg::Damaged +
                   QStringLiteral("是否用%1的自动备份恢复？").arg(when) + lost + QStringLiteral("。");
    if (!kept.isEmpty())
        text += QStringLiteral("损坏的文件将保留为%1。").arg(QFileInfo(kept).fileName());
    return text + QStringLiteral("选“否”则退出软件，不作任何改动。");
}

} // namespace

bool passes(AppContext& ctx, const QString& location, const std::function<void()>& beforeDialog)
{
    const HealthCheck::Verdict verdict = HealthCheck::check(location);
    if (verdict.state != HealthCheck::State::Damaged)
        return true;
    const AutoBackup::Settings settings = AutoBackup::read(ctx.programDir());
    const AutoBackup::Copy copy = HealthCheck::newestGoodCopy(settings.folder);
    // An invalid time is taken as no good copy found, which ends the program after the fatal
    // message.
    if (!copy.taken.isValid()) {
        if (beforeDialog)
            beforeDialog();
        ctx.prompt().fatal(HealthCheck::Msg::DamagedNoCopy);
        return false;
    }
    const bool onServer = Db::isServerLocation(location);
    const QDateTime at = ctx.clock().now();
    // A server location keeps no file, so kept stays empty and offerText leaves out its sentence.
    // The name is built from the same instant at that restoreFile receives below.
    const QString kept = onServer ? QString() : HealthCheck::keptPath(location, at);
    const int lost = HealthCheck::documentsMissingFrom(location, copy.path);
    if (beforeDialog)
        beforeDialog();
    if (!ctx.prompt().ask(offerText(copy, lost, kept), Prompt::Buttons::YesNo))
        return false;
    Outcome restored;
    if (onServer) {
        // The server's tables are replaced in one transaction, its readable data kept first as
        // a shop file, as the restore window does.
        if (const Db::OpenResult r = ctx.db().open(location); r != Db::OpenResult::Ok) {
            ctx.prompt().fatal(Db::openRefusal(r));
            return false;
        }
        restored = Backup::restore(ctx.db(), copy.path, ctx.clock());
        ctx.db().close();
    } else {
        restored = HealthCheck::restoreFile(location, copy.path, at);
    }
    if (!restored.ok) {
        ctx.prompt().fatal(restored.detail.isEmpty() ? restored.message
                                                     : restored.message + u'\n' + restored.detail);
        return false;
    }
    ctx.prompt().info(Backup::Msg::RestoreDone);
    return true;
}

} // namespace StartupHealth
