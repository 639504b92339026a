/*
 * Turns the settings file beside the program into a database location. read checks the [database]
 * group and, for a server, builds a postgresql URL through serverUrl. Each refusal comes back in
 * Location::error with an empty location. A missing file, an empty driver or sqlite gives the
 * default file's path.
 */
#include "core/DbSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace DbSettings {

QString serverUrl(const QString& host, int port, const QString& name, const QString& user,
                  const QString& password, const QString& passfile)
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    QUrlQuery query;
    // A host starting with a slash is a socket folder, so it goes into the query as host= because
    // a URL's host part cannot hold a path; an empty host becomes localhost.
    if (host.startsWith(u'/'))
        query.addQueryItem(QStringLiteral("host"), host); // a Unix socket folder
    else
        url.setHost(host.isEmpty() ? QStringLiteral("localhost") : host);
    if (port > 0)
        url.setPort(port);
    url.setUserName(user);
    if (!password.isEmpty())
        url.setPassword(password);
    url.setPath(u'/' + name);
    if (!passfile.isEmpty())
        query.addQueryItem(QStringLiteral("passfile"), passfile);
    url.setQuery(query);
    // FullyEncoded percent-encodes reserved characters in the user, password and path, so they do
    // not split the URL.
    return url.toString(QUrl::FullyEncoded);
}

Location read(const QString& programDir, const QString& defaultFile)
{
    const QDir dir(programDir);
    const QString file = dir.filePath(defaultFile);
    const QString ini = dir.filePath(FileName);
    if (!QFileInfo::exists(ini))
        return {file, {}};
    QSettings s(ini, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return {{}, QStringLiteral("无法读取%1").arg(FileName)};
    s.beginGroup(QStringLiteral("database"));
    const QString driver = s.value(QStringLiteral("driver"), QStringLiteral("sqlite")).toString().trimmed().toLower();
    if (driver == u"sqlite" || driver.isEmpty())
        return {file, {}};
    if (driver != u"postgresql")
        return {{}, QStringLiteral("driver 只能是 sqlite 或 postgresql，而不是“%1”").arg(driver)};
    const QString name = s.value(QStringLiteral("name")).toString().trimmed();
    const QString user = s.value(QStringLiteral("user")).toString().trimmed();
    if (name.isEmpty() || user.isEmpty())
        return {{}, QStringLiteral("postgresql 需要 name（数据库名）和 user（用户）")};
    bool ok = true;
    const QString portText = s.value(QStringLiteral("port")).toString().trimmed();
    // An empty port means 5432. Text such as "54x" makes toInt clear ok, and 0 or 70000 fall
    // outside 1..65535; all of these are refused.
    const int port = portText.isEmpty() ? 5432 : portText.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return {{}, QStringLiteral("port“%1”不是端口号").arg(portText)};
    QString passfile = s.value(QStringLiteral("passfile")).toString().trimmed();
    // A relative passfile is taken from the program's folder, not the working directory.
    if (!passfile.isEmpty() && QFileInfo(passfile).isRelative())
        passfile = dir.filePath(passfile);
    return {serverUrl(s.value(QStringLiteral("host")).toString().trimmed(), port, name, user,
                      s.value(QStringLiteral("password")).toString(), passfile),
            {}};
}

} // namespace DbSettings
