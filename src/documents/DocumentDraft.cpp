/*
 * Trims a draft's texts and rounds its money, then runs the checks that come before print, hold
 * and finish. checkDraft works on a normalized copy. It checks the handler and party (not when
 * printing), then the line count. For kinds with a money table it hands over to settlement, which
 * branches on the sign of the total and returns the first refusal together with its field.
 */
#include "documents/DocumentDraft.h"

#include "core/BoxText.h"
#include "documents/DocumentMessages.h"

DocumentDraft normalized(const DocumentDraft& in)
{
    DocumentDraft d = in;
    d.dh = boxText(d.dh);
    d.party = boxText(d.party);
    d.jsr = boxText(d.jsr);
    d.bz = boxText(d.bz);
    // Rounding here means the settlement comparisons work on the two-decimal values the boxes
    // show.
    d.yhe = d.yhe.round2();
    if (d.paid)
        d.paid = d.paid->round2();
    return d;
}

namespace {

// Bounds depend on the total's sign. For example, total 100 and write-off 5 give due 95. An absent
// paid amount counts as 95 and passes; 96 is refused as greater than the due word. A refund
// mirrors this: total -100, write-off -5, due -95, and paid -96 is refused.
std::optional<Outcome> settlement(const DocumentKind& kind, const DocumentDraft& d, SaveAction action)
{
    const QString yheField = QStringLiteral("yhe");
    const QString paidField = kind.paidField;
    const Decimal4 zero;
    const Decimal4 total = d.hjje;
    const Decimal4 yhe = d.yhe;
    const Decimal4 due = d.due();
    const Decimal4 paid = d.paidAmount();
    auto refuse = [](const QString& m, const QString& f) { return Outcome::refused(m, f); };

    if (total == zero) {
        if (yhe != zero)
            return refuse(QStringLiteral("总金额为零，抹零额只可为零！"), yheField);
        if (paid != zero)
            return refuse(QStringLiteral("总金额为零，%1只可为零！").arg(kind.paidWord), paidField);
        return std::nullopt;
    }
    if (total > zero) {
        const QString w = kind.positiveDocWord;
        if (yhe < zero) {
            // Only retail sets spacedFinishRefusal, so only the retail finish refusal gets the
            // extra space in %2.
            const bool spaced = kind.spacedFinishRefusal && action == SaveAction::Finish;
            return refuse(QStringLiteral("%1，%2抹零额不可为负数！").arg(w, spaced ? " " : ""), yheField);
        }
        if (yhe > total)
            return refuse(QStringLiteral("%1，抹零额不可大于总金额！").arg(w), yheField);
        if (paid < zero)
            return refuse(QStringLiteral("%1，%2不可为负数！").arg(w, kind.paidWord), paidField);
        if (paid > due)
            return refuse(QStringLiteral("%1，%2不可大于%3！").arg(w, kind.paidWord, kind.dueWord), paidField);
        return std::nullopt;
    }
    // A negative total is a refund: every bound is the positive case turned around.
    const QString w = QStringLiteral("退款单据");
    if (yhe > zero)
        return refuse(QStringLiteral("%1，抹零额不可为正数！").arg(w), yheField);
    if (yhe < total)
        return refuse(QStringLiteral("%1，抹零额不可小于总金额！").arg(w), yheField);
    if (paid > zero)
        return refuse(QStringLiteral("%1，%2不可为正数！").arg(w, kind.paidWord), paidField);
    if (paid < due)
        return refuse(QStringLiteral("%1，%2不可小于%3！").arg(w, kind.paidWord, kind.dueWord), paidField);
    return std::nullopt;
}

} // namespace

std::optional<Outcome> checkDraft(const DocumentKind& kind, const DocumentDraft& draft, SaveAction action)
{
    const DocumentDraft d = normalized(draft);
    if (action != SaveAction::Print) {
        if (d.jsr.isEmpty())
            return Outcome::refused(DocMsg::HandlerMissing, "jsr");
        if (d.party.isEmpty())
            return Outcome::refused(kind.partyMissing, kind.partyField);
    }
    if (d.lineCount <= 0)
        return Outcome::refused(DocMsg::LinesMissing);
    // Movements have no money table, so a draft that passes the line check needs nothing more.
    if (!kind.hasMoney())
        return std::nullopt;
    return settlement(kind, d, action);
}
