#pragma once

#include "core/Db.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

// A stored amount as text, exactly: two decimals when it has no more, else all four. A value
// left unrounded ("10.6667") never reads like its rounded form ("10.67").
inline QString exact2(Decimal4 v) { return v.round2() == v ? v.toFixed2() : v.toFixed4(); }

// Tests of huizhan-cli fail, never skip, when ctest has not named the built program.
#define REQUIRE_CLI()                                                                          \
    QVERIFY2(QFileInfo(qEnvironmentVariable("HUIZHAN_CLI")).isExecutable(),                    \
             "HUIZHAN_CLI does not name the built huizhan-cli (run the test through ctest)")

// A fresh database of this program, removed with the fixture: a file in a temporary directory,
// or, when HUIZHAN_TEST_PG names a PostgreSQL server (ctest's *_pg entries), a database of its
// own on that server. path() is what --db takes either way; dir() is a scratch folder.
// An unreachable server ends the test program with SkipExitCode and a line saying why.
class TestDb
{
public:
    static constexpr int SkipExitCode = 77;
    TestDb();
    ~TestDb();
    Db& db() { return *m_db; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    bool onServer() const { return !m_serverName.isEmpty(); }

    // The server the tests run against (HUIZHAN_TEST_PG), or empty for the file.
    static QString serverBase();
    // A new empty database on that server: its URL; dbName its name for dropServerDatabase.
    static QString newServerDatabase(QString* dbName);
    static void dropServerDatabase(const QString& dbName);

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_serverName;
    std::unique_ptr<Db> m_db;
};
