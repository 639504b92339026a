#pragma once

#include <QString>

// A text as an entry box holds it before any check or write: control characters (which no box
// lets the operator type) taken out, then trimmed. Windows and the command-line tool store
// texts through here, so "\u0000" is an empty name everywhere.
QString boxText(const QString& text);
