#pragma once

#include "documents/DocumentKind.h"

// What only the windows of a document kind show or do: names, captions, hints, picker modes and
// the few key-path differences. The domain never reads it.
struct DocumentKindUi
{
    QString entryWindow;        // "TFtjcgd1"
    QString captionNew;         // "新增采购入库单"
    QString captionEdit;        // "修改采购入库单"
    QString kindLabel;          // "采购入库单"
    QString queriesNotOpen;     // "采购数据未打开，关闭窗口后重新打开！"
    QString printNotOpen;       // F7 with the lines not open (sales: queriesNotOpen)
    QString partyPickerHint;    // "选择厂商", "选择客户", "选择异动原因"
    QString quantityHint;       // "采购数量", "销售数量", "异动数量"
    QString paidHint;           // the paid box's tooltip; empty at the till
    QString explanation;        // the fixed text of the movement window's 异动说明; empty elsewhere
    QString pickerMode;         // "tjcg", "tjxs", "tjpf", "tjrk"
    QString chooserWindow;      // "TFxzcg1"
    QString lineEditorWindow;   // "TFxgmx1" / "TFxgmx2"
    QString lineEditorCode;     // "cgmx", "xsmx", "pfmx", "rkmx"
    QString lineEditorCaption;  // "修改采购明细"
    QString lineQuantityNote;   // beside the line editor's quantity: "数量＜0：退货"

    // Enter in the price box adds the line (the till); otherwise it goes on to the quantity.
    bool priceEntersLine = false;
    // A new total settles in full at once, even when the payable shown already matched it.
    bool newTotalSettlesInFull = false;
    // A picked party's address and telephone replace the note (trade customers).
    bool partyContactIntoNote = false;

    static const DocumentKindUi& of(DocKindId id);
    static const DocumentKindUi& of(const DocumentKind& kind) { return of(kind.id); }
};
