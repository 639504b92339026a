#pragma once

#include <QString>

// Where the shop's database is: 汇栈.ini beside the program (Qt's INI format), group
// [database]: driver = sqlite (the default: the file beside the program) or postgresql with
// host (a name, an address or a socket folder), port, name, user and password or passfile.
// No settings file: the file beside the program, as always.
namespace DbSettings {

inline const QString FileName = QStringLiteral("汇栈.ini");

struct Location
{
    QString location; // a file path or a server URL, as Db::open takes it
    QString error;    // non-empty: the settings cannot be used (a Chinese sentence's tail)
};

// defaultFile: the database file's name beside the program.
Location read(const QString& programDir, const QString& defaultFile);
// The URL of a server database from its parts (what the settings file holds).
QString serverUrl(const QString& host, int port, const QString& name, const QString& user,
                  const QString& password, const QString& passfile);

} // namespace DbSettings
