#pragma once

#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "documents/DocumentKind.h"

#include <QDate>
#include <QString>
#include <optional>

enum class SaveAction { Print, Hold, Finish };

// The header boxes of an entry window, as the window gathers them for F7, F8 and F9.
struct DocumentDraft
{
    QString dh;           // the window's number
    bool editing = false; // "修改": dh is a held document reopened with F6
    QDate rq;             // the date picker
    QString party;        // ghs, kh or lx, by kind
    QString jsr;
    QString bz;
    Decimal4 yhe;                  // 抹零额 (purchase and sales)
    std::optional<Decimal4> paid;  // 实付额 / 实收额; absent: equal to the payable / receivable
    // The grid as the window shows it. saveDocument replaces these with the stored lines.
    int lineCount = 0;
    Decimal4 hjsl, hjje;

    // 应付额 / 应收额: the total less the write-off.
    Decimal4 due() const { return hjje - yhe; }
    Decimal4 paidAmount() const { return paid.value_or(due()); }
};

// Texts trimmed, money rounded to two decimals, as the boxes are before a save.
DocumentDraft normalized(const DocumentDraft& draft);

// The checks that precede print (F7), finish (F8) and hold (F9), in the window's order: handler,
// party (not for printing), at least one line, then the settlement checks with the kind's
// wording. The first failure, or nothing when the draft passes. Pure: the windows call it too.
std::optional<Outcome> checkDraft(const DocumentKind& kind, const DocumentDraft& draft,
                                  SaveAction action);
