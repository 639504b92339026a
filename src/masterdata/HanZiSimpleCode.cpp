#include "masterdata/HanZiSimpleCode.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <iconv.h>

namespace HanZiSimpleCode {

namespace {

#include "masterdata/PinyinTable.inc"

constexpr unsigned LeadFirst = 0x81, LeadLast = 0xFE;
constexpr unsigned TrailFirst = 0x40, TrailLast = 0xFE;
constexpr unsigned Trails = TrailLast - TrailFirst + 1; // 191

// Row A2 turns numbered symbols into their numbers (roman, dotted, parenthesised, circled,
// parenthesised ideographic, capital roman).
QByteArray rowA2(unsigned trail)
{
    struct Run { unsigned first, last; };
    static constexpr Run runs[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                   {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Run& r : runs)
        if (trail >= r.first && trail <= r.last)
            return QByteArray::number(trail - r.first + 1);
    return {};
}

// Greek letters of row A6, capital and small share one table.
const char* const kGreek[24] = {"a", "b", "g", "d", "e",  "z",  "e",  "th", "i", "k", "l",  "m",
                                "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o"};

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

QByteArray upper(QByteArray s)
{
    for (char& c : s)
        c = upper(c);
    return s;
}

// The syllable number of a double-byte code, 0 when it has none. Codes outside the index
// (trail 0xFF, lead 0xFF) have none rather than reading past the table.
unsigned syllableOf(unsigned lead, unsigned trail)
{
    if (lead < LeadFirst || lead > LeadLast || trail < TrailFirst || trail > TrailLast)
        return 0;
    const unsigned n = kCharIndex[(lead - LeadFirst) * Trails + (trail - TrailFirst)];
    return n <= unsigned(kSyllableCount) ? n : 0;
}

} // namespace

QByteArray fromGbk(const QByteArray& gbk, int options, int maxLength)
{
    if (options < 0 || maxLength <= 0)
        return {};
    const bool fullSyllable = options & FullSyllable;
    const bool markMissing = options & MarkMissing;
    const bool keepAll = options & KeepAll;
    const QByteArray missing = markMissing ? QByteArray("?") : QByteArray();

    QByteArray out;
    out.reserve(gbk.size());
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.constData());
    const qsizetype n = gbk.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned b1 = p[i];
        const unsigned b2 = i + 1 < n ? p[i + 1] : 0;
        if (b1 < 0x81 || b2 < 0x40) {
            if (keepAll || isAsciiAlnum(static_cast<unsigned char>(b1)))
                out.append(upper(char(b1)));
            ++i;
            continue;
        }
        QByteArray piece;
        if (b1 == 0xA2) {
            piece = b2 >= 0xA1 ? rowA2(b2) : missing;
        } else if (b1 == 0xA3) {
            const unsigned char c = static_cast<unsigned char>(b2 - 0x80);
            if (keepAll || isAsciiAlnum(c))
                piece = QByteArray(1, char(c));
        } else if (b1 == 0xA6) {
            if (b2 >= 0xA1 && b2 <= 0xB8)
                piece = upper(QByteArray(kGreek[b2 - 0xA1]));
            else if (b2 >= 0xC1 && b2 <= 0xD8)
                piece = upper(QByteArray(kGreek[b2 - 0xC1]));
            else
                piece = missing;
        } else if (const unsigned s = syllableOf(b1, b2)) {
            const QByteArray syllable(kSyllables[s]);
            piece = upper(fullSyllable ? syllable.left(6) : syllable.left(1));
        } else {
            piece = missing;
        }
        out.append(piece);
        i += 2;
    }
    if (out.size() > maxLength)
        out.truncate(maxLength);
    return out;
}

QByteArray toGbk(char32_t codePoint)
{
    // One converter for the process; iconv descriptors are not safe to share between threads.
    static QMutex mutex;
    static iconv_t cd = iconv_open("GBK", "UTF-32LE");
    if (cd == iconv_t(-1))
        return {};
    QMutexLocker lock(&mutex);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[4] = {char(codePoint & 0xFF), char((codePoint >> 8) & 0xFF),
                  char((codePoint >> 16) & 0xFF), char((codePoint >> 24) & 0xFF)};
    char buf[8];
    char* src = in;
    char* dst = buf;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    return QByteArray(buf, qsizetype(sizeof buf - outLeft));
}

QString simpleCode(const QString& text, int options, int maxLength)
{
    if (options < 0 || maxLength <= 0)
        return {};
    QByteArray out;
    // Characters are converted one at a time so that one outside GBK counts as a character
    // without an entry instead of spoiling the conversion of the whole name.
    for (const char32_t cp : text.toUcs4()) {
        if (cp < 0x80) {
            out += fromGbk(QByteArray(1, char(cp)), options, maxLength);
        } else {
            const QByteArray gbk = toGbk(cp);
            if (gbk.size() == 2)
                out += fromGbk(gbk, options, maxLength);
            else if (options & MarkMissing)
                out += '?';
        }
        if (out.size() >= maxLength)
            break;
    }
    out.truncate(maxLength);
    return QString::fromLatin1(out);
}

} // namespace HanZiSimpleCode
