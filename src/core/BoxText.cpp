#include "core/BoxText.h"

QString boxText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out.append(c);
    return out.trimmed();
}
