#include "admin/AutoBackup.h"

#include "admin/Backup.h"
#include "core/DbSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace AutoBackup {

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd-hhmmss");

int count(const QSettings& s, const char* key, int fallback, QString& error)
{
    const QString text = s.value(QLatin1String(key)).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > 10000) {
        error = QStringLiteral("%1 的 %2“%3”不是 0 到 10000 之间的整数")
                    .arg(DbSettings::FileName, QLatin1String(key), text);
        return fallback;
    }
    return n;
}

} // namespace

Settings read(const QString& programDir)
{
    const QDir dir(programDir);
    Settings out;
    out.folder = QDir(Backup::folder(programDir)).filePath(QStringLiteral("自动备份"));
    const QString ini = dir.filePath(DbSettings::FileName);
    if (!QFileInfo::exists(ini))
        return out;
    QSettings s(ini, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        out.error = QStringLiteral("无法读取%1").arg(DbSettings::FileName);
        return out;
    }
    s.beginGroup(QStringLiteral("autobackup"));
    const QString enabled = s.value(QStringLiteral("enabled")).toString().trimmed().toLower();
    if (enabled == u"false" || enabled == u"0" || enabled == u"no" || enabled == u"off")
        out.enabled = false;
    else if (!enabled.isEmpty() && enabled != u"true" && enabled != u"1" && enabled != u"yes" && enabled != u"on")
        out.error = QStringLiteral("%1 的 enabled 只能是 true 或 false，而不是“%2”").arg(DbSettings::FileName, enabled);
    const QString folder = s.value(QStringLiteral("folder")).toString().trimmed();
    if (!folder.isEmpty())
        out.folder = QDir::cleanPath(dir.absoluteFilePath(folder));
    out.daily = count(s, "daily", out.daily, out.error);
    out.monthly = count(s, "monthly", out.monthly, out.error);
    return out;
}

QString fileName(const QDateTime& at)
{
    return QStringLiteral("ZRQ") + at.toString(StampFormat) + QStringLiteral(".bak");
}

QList<Copy> copies(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^ZRQ(\\d{8}-\\d{6})\\.bak$"));
    QList<Copy> out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        const QRegularExpressionMatch m = name.match(fi.fileName());
        if (!m.hasMatch())
            continue;
        const QDateTime taken = QDateTime::fromString(m.captured(1), StampFormat);
        if (taken.isValid())
            out.push_back({fi.absoluteFilePath(), taken});
    }
    std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) { return a.taken > b.taken; });
    return out;
}

} // namespace AutoBackup
