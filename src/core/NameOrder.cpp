/*
 * Orders names by ICU's Chinese collation. compare takes UTF-16 views, compareUtf8 takes UTF-8
 * bytes as a SQLite collation callback receives them, and sortKey gives bytes whose byte order
 * follows the same collation. All of them use one collator per thread, opened on that thread's
 * first call.
 */
#include "core/NameOrder.h"

#include <unicode/ucol.h>

#include <memory>

namespace NameOrder
{

namespace
{

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// ICU's Chinese collation is pinyin order. A collator is not shared between threads: each
// thread opens its own.
UCollator* collator()
{
    // CollatorCloser closes the collator when the thread ends; a missing zh collation stops the
    // program through qFatal.
    thread_local const std::unique_ptr<UCollator, CollatorCloser> c([] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("zh", &status);
        if (U_FAILURE(status))
            qFatal("no Chinese collation: %s", u_errorName(status));
        return opened;
    }());
    return c.get();
}

int sign(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace

int compare(QStringView a, QStringView b)
{
    return sign(ucol_strcoll(collator(), reinterpret_cast<const UChar*>(a.utf16()),
                             int32_t(a.size()), reinterpret_cast<const UChar*>(b.utf16()),
                             int32_t(b.size())));
}

int compareUtf8(const char* a, int aSize, const char* b, int bSize)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator(), a, aSize, b, bSize, &status);
    // An ICU failure reports the names as equal.
    return U_FAILURE(status) ? 0 : sign(r);
}

QByteArray sortKey(QStringView text)
{
    const auto* s = reinterpret_cast<const UChar*>(text.utf16());
    const auto n = int32_t(text.size());
    // Four bytes per UTF-16 unit plus 16 is only a first guess. ucol_getSortKey returns the length
    // it needs, terminating zero included, so a longer key is fetched again into a buffer of that
    // size.
    QByteArray key(qsizetype(n) * 4 + 16, Qt::Uninitialized);
    int32_t size = ucol_getSortKey(collator(), s, n, reinterpret_cast<uint8_t*>(key.data()),
                                   int32_t(key.size()));
    if (size > key.size()) {
        key.resize(size);
        size = ucol_getSortKey(collator(), s, n, reinterpret_cast<uint8_t*>(key.data()),
                               int32_t(key.size()));
    }
    key.resize(size > 0 ? size - 1 : 0); // without the terminating zero
    return key;
}

QString version()
{
    UVersionInfo v;
    ucol_getVersion(collator(), v);
    return QStringLiteral("%1_%2_%3_%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

} // namespace NameOrder
