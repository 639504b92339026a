#pragma once

#include "core/Db.h"

#include <QStringList>
#include <QVariantList>

// "Some of these fields contains the typed text", as a list's FROM and WHERE. Where the engine
// keeps a substring index of the fields (SQLite's FTS5 trigram index, kept in step by triggers),
// a text of three characters or more is looked up through it; a shorter one is matched by LIKE
// over the table, whose rows are then sorted, not walked along the name index: a search that
// matches little costs what the matches cost. The text is matched as typed (quotes, %, _ and \
// are plain characters), with LIKE's case rule, on every engine.
namespace TextSearch {

struct Condition
{
    QString from;  // the table, with what keeps the planner off the name index
    QString where; // without the keyword
    QVariantList args;
};

Condition containsAny(const Db& db, const QString& table, const QStringList& fields, const QString& typed);

// The tables and fields that have a substring index (goods: name, code, category).
bool hasIndex(const QString& table);
// Creates the index and its triggers where the engine has them and they are missing (a file
// made before them gets them filled from the table). Part of opening and creating a database.
void ensureIndexes(Db& db);

} // namespace TextSearch
