#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "documents/DocumentKind.h"

#include <QDate>

// Document numbers: prefix + yyyymmdd + a three-digit sequence, counted per day and kind by
// the day a header was first saved (kdrq). Retail and wholesale share a header table and
// count apart, by prefix.
namespace Numbering {

QString make(const DocumentKind& kind, QDate day, int sequence);
// The sequence of a number (characters 12 to 14), 0 when they are no number.
int sequenceOf(const QString& dh);
// Whether dh has the kind's shape: prefix, eight digits of a date, three digits.
bool isWellFormed(const DocumentKind& kind, const QString& dh);
// A saved header carries dh.
bool isTaken(const Db& db, const DocumentKind& kind, const QString& dh);
// Taken, or lines are staged under dh: another window or copy of the program is entering a
// document with this number, or a run ended without closing its window.
bool isInUse(const Db& db, const DocumentKind& kind, const QString& dh);

} // namespace Numbering

// The next number of today (detail), or the refusal "每天录入不可超过999单！". A number in use
// (saved by another copy of the program, or with lines staged under it) is skipped, so a new
// document never shares its number with unsaved work elsewhere.
Outcome nextNumber(const Db& db, const DocumentKind& kind, QDate today);

// The number following a saved one, without a query: its sequence + 1 under today's date, so a
// document numbered before midnight and saved after it continues under the new day.
Outcome nextNumberAfter(const DocumentKind& kind, const QString& saved, QDate today);
