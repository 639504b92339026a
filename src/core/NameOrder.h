#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Names (goods, parties, people) in the order a Chinese reader looks them up: pinyin order, as
// a dictionary lists them, not the order of their code points. The grid's title click and the
// database's name order both compare through here, so a list reads the same either way.
namespace NameOrder
{

// < 0, 0 or > 0 as a sorts before, with or after b.
int compare(QStringView a, QStringView b);
// The same on UTF-8 text, as the database hands it over.
int compareUtf8(const char* a, int aSize, const char* b, int bSize);
// A key whose byte order (memcmp, shorter first on a common prefix) is compare()'s order: for
// sorting many texts, each key computed once.
QByteArray sortKey(QStringView text);
// The version of the order's rules; anything kept in this order (an index) must be rebuilt
// when it changes.
QString version();

} // namespace NameOrder
