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

// A fresh database of this program in a temporary directory, removed with the fixture.
class TestDb
{
public:
    TestDb();
    Db& db() { return *m_db; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Db> m_db;
};
