#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The embedded file looked at without opening it as the program does: read-only, so a damaged
// file is never written to, upgraded or checkpointed. For the health check before the login.
namespace FileCheck {

enum class State {
    Sound,      // nothing wrong found
    Damaged,    // ours, but damaged
    NotChecked, // missing, another program's or busy: opening it says why
};

struct Verdict
{
    State state = State::NotChecked;
    QString detail; // for Damaged: what the engine found, one line
};

// PRAGMA quick_check on a read-only connection (every page of every table and index walked, no
// cross-check of an index against its table), then every table of ours present. A file whose
// header is gone is ours when it still carries every table's definition.
Verdict quickCheck(const QString& path);

// The first column of every row of `sql`, read from our file without writing to it; nothing
// when the file is not ours or cannot be read that far.
std::optional<QStringList> readColumn(const QString& path, const QString& sql);

// Whether another running process has the file open (its locks, as SQLite takes them).
bool openElsewhere(const QString& path);

} // namespace FileCheck
