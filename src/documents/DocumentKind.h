#pragma once

// The four kinds of business document (purchase, retail, wholesale, stock movement) share one
// mechanism: numbering, line staging, hold / finish / abandon, the settlement checks, posting
// and un-posting. A DocumentKind is the small descriptor that tells that mechanism which tables,
// fields, captions and messages belong to a kind; nothing else in the code branches on the kind.
//
// API for the entry windows (all domain calls; each returns an Outcome the window shows as is):
//
//   const DocumentKind& k = DocumentKind::purchase();        // retail(), wholesale(), movement()
//
//   newClick / F5 / after an edit-mode save:
//     Outcome n = startDocument(db, k, clock);                // Documents.h
//     n.ok ? number = n.detail : (warn(n.message), close)     // "每天录入不可超过999单！"
//   after a save in new-document mode:
//     Outcome n = nextNumberAfter(k, savedNumber, clock.today());   // Numbering.h
//
//   code box:    std::optional<GoodsMatch> g = lookupCode(db, k, txm);      // DocumentLines.h
//   F10:         Outcome r = addLine(db, k, number, LineInput{...});        // r.field to focus
//   picker:      Outcome r = addPickedGoods(db, k, number, spId);
//   F11:         Outcome r = deleteLine(db, k, lineId);   (ask "确定要删除此明细么？" first)
//   F12 editor:  Outcome r = changeLine(db, k, lineId, sl, jg);
//   grid:        QList<DocumentLine> ls = documentLines(db, k, number, editing);  totalsOf(ls)
//   F6 chooser:  QList<DocumentHeader> h = heldDocuments(db, k, partyText, from, to);
//                on a choice: abandonDocument(db, k, currentNumber) (so nothing of the document
//                left behind stays staged), Outcome r = openHeld(db, k, dh), then
//                readHeader(db, k, dh) for the boxes and documentLines(db, k, dh, true)
//   F7:          if (auto refusal = checkDraft(k, draft, SaveAction::Print)) show it;
//   F8 / F9:     Outcome r = saveDocument(db, k, draft, SaveAction::Finish / Hold, session, clock);
//                r.ok: r.detail is the saved number; a non-empty r.message on success is a
//                notice to show (the number was taken by another copy and was moved on).
//   F5 / Esc:    abandonDocument(db, k, number);   (new or edit mode alike: only this number)
//
//   management windows: unauditDocument(db, k, dh) (ask "确定要反审此单据么？" first),
//                       deleteDocument(db, k, dh).
//
// A DocumentDraft holds the header boxes (DocumentDraft.h); the lines always come from the line
// table, staged under the window's number, so the window never passes lines in.

#include <QString>

enum class DocKindId { Purchase, Retail, Wholesale, Movement };

struct DocumentKind
{
    DocKindId id;
    QString code;          // "purchase", "retail", "wholesale", "movement" (CLI)
    QString prefix;        // "CGD", "XSD", "PFD", "YDD"
    QString headerTable;   // cgglz, xsglz, rkglz
    QString lineTable;     // cgglc, xsglc, rkglc
    QString ledgerTable;   // cgfx, xsfx, rkfx
    QString moneyTable;    // fkfx, skfx; empty for movements
    QString partyField;    // ghs, kh, lx
    QString partyPicker;   // the table the party is chosen from: ghs, kh (wholesale); empty
                           // where it is typed (a retail customer) or not yet checked (lx)
    QString priceField;    // the goods' price a new line takes: jj, xjls, xjpf, kcjg
    QString dueField;      // yfe, yse; empty for movements
    QString paidField;     // sfe, sse; empty for movements
    QString moneyRemark;   // bz of the payment / receipt written by posting
    QString right;         // the operator right that opens the entry window

    // Texts the windows show.
    QString kindLabel;          // "采购入库单"
    QString captionNew;         // "新增采购入库单"
    QString captionEdit;        // "修改采购入库单"
    QString queriesNotOpen;     // "采购数据未打开，关闭窗口后重新打开！"
    QString printNotOpen;       // F7 with the lines not open (sales: queriesNotOpen)
    QString partyMissing;       // "厂商不可为空！"
    QString partyPickerHint;    // "选择厂商", "选择客户", "选择异动原因"
    QString quantityHint;       // "采购数量", "销售数量", "异动数量"
    QString explanation;        // the fixed text of the movement window's 异动说明; empty elsewhere
    QString pickerMode;         // "tjcg", "tjxs", "tjpf", "tjrk"
    QString chooserWindow;      // "TFxzcg1"
    QString lineEditorWindow;   // "TFxgmx1" / "TFxgmx2"
    QString lineEditorCode;     // "cgmx", "xsmx", "pfmx", "rkmx"
    QString lineEditorCaption;  // "修改采购明细"
    QString lineQuantityNote;   // beside the line editor's quantity: "数量＜0：退货"
    QString entryWindow;        // "TFtjcgd1"
    QString printForm;          // "TFdycgd1", "TFdyxsd1", "TFdyrkd1"
    QString printTitle;         // after danwei.mcdy: "采购单", "销售单", "库存异动单"
    QString negativeMark;       // after the capitals of a negative total: "(退)", "(出)"

    // Settlement wording.
    QString positiveDocWord;    // "付款单据" / "收款单据"
    QString paidWord;           // "实付额" / "实收额"
    QString dueWord;            // "应付额" / "应收额"

    bool hasMoney() const { return !moneyTable.isEmpty(); }
    bool isSales() const { return id == DocKindId::Retail || id == DocKindId::Wholesale; }
    // Whether the line editor may change a line's price (movement lines keep the stock cost).
    bool lineEditorChangesPrice() const { return id != DocKindId::Movement; }
    // Where a missing goods name sends the cursor on F10.
    QString goodsMissingField() const { return id == DocKindId::Purchase ? "txm" : "ppgg"; }

    static const DocumentKind& purchase();
    static const DocumentKind& retail();
    static const DocumentKind& wholesale();
    static const DocumentKind& movement();
    // By CLI code; nullptr when unknown.
    static const DocumentKind* byCode(const QString& code);
    // By the prefix of a document number; nullptr when it is no document number.
    static const DocumentKind* byNumber(const QString& dh);
};
