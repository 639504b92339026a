#pragma once

#include "core/Outcome.h"

#include <QString>
#include <functional>

class Db;

// Moving a shop between the embedded file and a server (and back, which is also the server's
// backup: a file the program itself opens). Every table of the schema, row for row with the same
// ids, into a new file or an empty server database, in one transaction: the target comes out
// whole or not at all. A target file that exists, or a server database that holds any table,
// is refused untouched.
namespace DbCopy {

// progress: a line now and then for a long copy (table and rows so far).
Outcome copy(const QString& from, const QString& to, const std::function<void(const QString&)>& progress = {});

// Every table's rows from `source` into the same tables of `target`, ids kept; the server's
// counters go on after the copied ids. For callers inside a transaction on `target` (a copy,
// a restore); throws DbError.
void copyRows(const Db& source, Db& target, const std::function<void(const QString&)>& progress = {});

} // namespace DbCopy
