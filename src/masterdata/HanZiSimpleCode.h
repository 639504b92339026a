#pragma once

#include <QByteArray>
#include <QString>

// The pinyin simple code of a goods name: the first letter of each hanzi's syllable in capitals,
// Latin letters and digits kept. Operators find goods by typing these few letters.
namespace HanZiSimpleCode {

enum Option {
    FullSyllable = 1, // the whole syllable (at most six letters) instead of its initial
    MarkMissing = 2,  // "?" for a character without an entry instead of nothing
    KeepAll = 4,      // keep every single-byte and full-width (row A3) character
};

constexpr int GoodsCodeOptions = KeepAll;
constexpr int GoodsCodeMaxLength = 255;

// The byte algorithm on GBK text. Negative options give an empty result.
QByteArray fromGbk(const QByteArray& gbk, int options, int maxLength);

// The same on text: each character is taken in its GBK form; one outside GBK has no entry.
QString simpleCode(const QString& text, int options, int maxLength);

// What the goods dialog and the batch command write into the code: keep all, initials only,
// characters without an entry left out, at most 255 characters.
inline QString goodsCode(const QString& name)
{
    return simpleCode(name, GoodsCodeOptions, GoodsCodeMaxLength);
}

// The GBK bytes of one character, or an empty array when GBK has none for it.
QByteArray toGbk(char32_t codePoint);

} // namespace HanZiSimpleCode
