#pragma once

#include "core/Db.h"

#include <QTemporaryDir>
#include <memory>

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
