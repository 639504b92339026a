#pragma once

#include "admin/AutoBackup.h"
#include "admin/Backup.h"
#include "../documents/DocTestKit.h"
#include "core/Db.h"
#include "core/Operators.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

// Shop files made and damaged by hand, for the health check and the recovery at start.
namespace health {

constexpr qint64 Page = 4096;

inline QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Fills a shop file's tables: the documents (sales numbers) and enough suppliers for many pages.
inline void fill(Db& db, const QStringList& documents)
{
    WriteTransaction tx(db);
    for (const QString& dh : documents) {
        Query q(db, "INSERT INTO xsglz (dh, kh) VALUES (?, ?)");
        q.add(dh).add(QStringLiteral("客户")).exec();
    }
    for (int i = 0; i < 2000; ++i) {
        Query q(db, "INSERT INTO ghs (mc) VALUES (?)");
        q.add(QStringLiteral("厂商%1").arg(i).repeated(5)).exec();
    }
    tx.commit();
}

// A closed shop file at path holding the documents.
inline void makeShop(const QString& path, const QStringList& documents)
{
    if (!Operators::initDatabase(path).ok)
        qFatal("cannot create %s", qPrintable(path));
    Db db;
    if (db.open(path) != Db::OpenResult::Ok)
        qFatal("cannot open %s", qPrintable(path));
    fill(db, documents);
}

// An automatic copy taken at `taken` in folder, holding the documents, written as the program
// writes its copies.
inline QString makeCopy(const QString& folder, const QDateTime& taken, const QStringList& documents)
{
    QDir().mkpath(folder);
    const QString scratch = QDir(folder).filePath("scratch.mdb");
    makeShop(scratch, documents);
    const QString path = QDir(folder).filePath(AutoBackup::fileName(taken));
    {
        Db db;
        db.open(scratch);
        if (!Backup::writeBackup(db, path).ok)
            qFatal("cannot write the copy %s", qPrintable(path));
    }
    QFile::remove(scratch);
    return path;
}

// Overwrites one page with garbage; offset -1: a page in the middle (supplier rows).
inline void damage(const QString& path, qint64 offset = -1)
{
    QByteArray all = bytes(path);
    if (offset < 0)
        offset = (all.size() / Page / 2) * Page;
    QByteArray garbage(Page, '\0');
    QRandomGenerator gen(18);
    for (char& c : garbage)
        c = char(gen.bounded(256));
    garbage[0] = '\x5a'; // no page type the engine knows
    all.replace(offset, Page, garbage);
    write(path, all);
}

// Names and contents of the files in a folder and below it.
inline QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDir root(dir);
    const QStringList files = [&] {
        QStringList list;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            list << it.next();
        return list;
    }();
    for (const QString& f : files)
        out.insert(root.relativeFilePath(f), bytes(f));
    return out;
}

using kit::Run;

// huizhan-cli --db location check
inline Run cliCheck(const QString& location) { return kit::runCli({"--db", location, "check"}); }

} // namespace health
