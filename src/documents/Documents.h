#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/RowSet.h"
#include "core/Outcome.h"
#include "core/Session.h"
#include "documents/DocumentDraft.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentLines.h"

#include <QList>
#include <optional>

// A saved header, as the chooser, the browse windows and print read it.
struct DocumentHeader
{
    qint64 id = 0;
    QString dh;
    QDate rq, kdrq;
    QString party, jsr, zhidan, bz, shbj;
    Decimal4 hjsl, hjje;
    Decimal4 yhe, due, paid, qk; // zero for movements
};

std::optional<DocumentHeader> readHeader(const Db& db, const DocumentKind& kind, const QString& dh);

// The same as a list for the chooser's grid: 审核 日期 单号 party 合计数量 合计金额 经办人, id hidden.
ListDescriptor heldDocumentList(const DocumentKind& kind, const QString& partyText, QDate from, QDate to);
// Inside a WriteTransaction: holds the header row of document dh until commit, so that another
// copy of the program changing the same document (a payment against it, an un-audit, a save)
// waits and then reads what this one wrote. Whatever changes a header's sfe / sse / qk from
// what it read calls this first.
void lockDocument(Db& db, const DocumentKind& kind, const QString& dh);

// The chooser of held documents (F6): the kind's "未审核" headers whose party contains
// partyText, with rq in [from, to] when both are valid, ordered by id.
QList<DocumentHeader> heldDocuments(const Db& db, const DocumentKind& kind, const QString& partyText,
                                    QDate from = {}, QDate to = {});

// newClick: the next number of today (detail), or "每天录入不可超过999单！". A number with
// lines staged under it (another window or copy at work, or a run that ended without closing its
// window) is skipped, so no one else's lines ever appear in the new document.
Outcome startDocument(Db& db, const DocumentKind& kind, const Clock& clock);

// A choice in the chooser: checks that dh is a held document of the kind and starts its edit
// from its saved lines (staging left over from an earlier run is discarded).
Outcome openHeld(Db& db, const DocumentKind& kind, const QString& dh);

// The header names an entry window takes only from its pickers: the handler must be an employee
// (yg.xm) and the party a row of kind.partyPicker's table. Refused with the picker's words
// ("没有员工可选择！", "没有厂商可选择！", "没有客户可选择！"), focus on the field. The check
// stops at an empty name: checkDraft reports it. For input that did not come through the
// pickers (the CLI).
std::optional<Outcome> checkPickedNames(const Db& db, const DocumentKind& kind, const DocumentDraft& draft);

// F8 (Finish) and F9 (Hold): checks (checkDraft on the stored lines), the header ("已审核" /
// "未审核"; a new document gets kdrq = today, a held one keeps dh and kdrq), posting on F8, and
// confirming the staging — all in one transaction. detail: the saved number. A new document
// whose number another copy of the program has saved meanwhile is saved under the next free
// number; message then says so (ok stays true).
Outcome saveDocument(Db& db, const DocumentKind& kind, const DocumentDraft& draft, SaveAction action,
                     const Session& who, const Clock& clock);

// Whether the operator may manage (un-audit, delete, look up and print) saved documents of the
// kind: any one of the kind's manage rights will do.
bool mayManage(const Session& who, const DocumentKind& kind);

// A whole document from a caller without an entry window (the CLI, an import): a new one
// (draft.editing false: the next number is taken), or the held document draft.dh reopened, its
// lines replaced by `lines` when replaceLines. The lines are added, then the document saved as
// saveDocument does; all of it lands in one transaction or none of it. Outcome as saveDocument's.
Outcome saveWholeDocument(Db& db, const DocumentKind& kind, DocumentDraft draft,
                          const QList<LineRequest>& lines, bool replaceLines, SaveAction action,
                          const Session& who, const Clock& clock);

// The management window's 反审: stock back, ledger rows and every payment / receipt of the
// document deleted, header "未审核" again. One transaction.
Outcome unauditDocument(Db& db, const DocumentKind& kind, const QString& dh);

// The management window's 删除: lines, ledger rows and header go; stock and payments stay.
Outcome deleteDocument(Db& db, const DocumentKind& kind, const QString& dh);
