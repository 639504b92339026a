/*
 * Builds, parses and checks document numbers of the form prefix + yyyyMMdd + three digits, and
 * finds today's next free one. The fixed offsets (the date at index 3, the sequence at index 11, a
 * length of 14) assume a three-character prefix. nextNumber starts from the highest number among
 * headers first saved today and scans upward, skipping numbers in use.
 */
#include "documents/Numbering.h"

#include "documents/DocumentMessages.h"

namespace Numbering {

QString make(const DocumentKind& kind, QDate day, int sequence)
{
    // The sequence is zero-padded to three digits: 7 gives "007". Callers stop at 999, since a
    // larger value would give more than three digits.
    return kind.prefix + day.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
}

int sequenceOf(const QString& dh)
{
    // Strings shorter than 14 characters, or with non-numeric characters at indexes 11 to 13, give
    // 0.
    if (dh.size() < 14)
        return 0;
    bool ok = false;
    const int n = dh.mid(11, 3).toInt(&ok);
    return ok ? n : 0;
}

bool isWellFormed(const DocumentKind& kind, const QString& dh)
{
    if (dh.size() != 14 || !dh.startsWith(kind.prefix))
        return false;
    for (int i = 3; i < 14; ++i)
        if (!dh.at(i).isDigit() || dh.at(i).unicode() > 127)
            return false;
    // A shape of digits that is no real date, such as month 13, fails here.
    return QDate::fromString(dh.mid(3, 8), QStringLiteral("yyyyMMdd")).isValid();
}

bool isTaken(const Db& db, const DocumentKind& kind, const QString& dh)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE dh=?").arg(kind.headerTable),
                  {dh})
               .toLongLong()
           > 0;
}

bool isInUse(const Db& db, const DocumentKind& kind, const QString& dh)
{
    // isTaken looks only at headers; lines staged under dh in lineTable also make the number in
    // use.
    return isTaken(db, kind, dh)
           || scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE dh=?").arg(kind.lineTable), {dh})
                      .toLongLong()
                  > 0;
}

} // namespace Numbering

Outcome nextNumber(const Db& db, const DocumentKind& kind, QDate today)
{
    // max(dh) compares text. Within one prefix the width is fixed, so the highest text is the
    // highest sequence.
    const QVariant last = scalar(
        db,
        QStringLiteral("SELECT max(dh) FROM %1 WHERE kdrq=? AND dh LIKE ?").arg(kind.headerTable),
        {today.toString(Qt::ISODate), kind.prefix + u'%'});
    // With no header saved today, the scan starts at 1. If the last number was 041, it tries 042
    // and upward until a number is free.
    int n = last.isNull() ? 0 : Numbering::sequenceOf(last.toString());
    if (n >= 999)
        return Outcome::refused(DocMsg::TooManyToday);
    // Skip numbers saved under another day's count or still being entered elsewhere.
    for (++n; n <= 999; ++n) {
        const QString dh = Numbering::make(kind, today, n);
        if (!Numbering::isInUse(db, kind, dh))
            return Outcome::done(dh);
    }
    return Outcome::refused(DocMsg::TooManyToday);
}

Outcome nextNumberAfter(const DocumentKind& kind, const QString& saved, QDate today)
{
    const int n = Numbering::sequenceOf(saved);
    if (n >= 999)
        return Outcome::refused(DocMsg::TooManyToday);
    // Nothing is queried, so the number may already be in use. Sequence 999 is refused.
    return Outcome::done(Numbering::make(kind, today, n + 1));
}
