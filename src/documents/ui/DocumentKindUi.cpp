/*
 * Builds one fixed set of window names, captions, hints and key-path flags for each of the four
 * document kinds, once, and hands out references to them by kind id. Each maker fills a fresh
 * DocumentKindUi, so any field it does not set keeps its default: an empty string or a false flag.
 * Wholesale starts as a full copy of retail and overrides only what differs, so everything it
 * leaves alone is retail's.
 */
#include "documents/ui/DocumentKindUi.h"

namespace {

// Purchase sets none of the three flags, so Enter in the price box moves on to the quantity, and
// explanation stays empty.
DocumentKindUi makePurchase()
{
    DocumentKindUi u;
    u.entryWindow = "TFtjcgd1";
    u.captionNew = QStringLiteral("新增采购入库单");
    u.captionEdit = QStringLiteral("修改采购入库单");
    u.kindLabel = QStringLiteral("采购入库单");
    u.queriesNotOpen = QStringLiteral("采购数据未打开，关闭窗口后重新打开！");
    u.printNotOpen = QStringLiteral("数据未打开，关闭窗口后重新打开！");
    u.partyPickerHint = QStringLiteral("选择厂商");
    u.quantityHint = QStringLiteral("采购数量");
    u.paidHint = QStringLiteral("正负方向必须跟应付额一致");
    u.pickerMode = "tjcg";
    u.chooserWindow = "TFxzcg1";
    u.lineEditorWindow = "TFxgmx1";
    u.lineEditorCode = "cgmx";
    u.lineEditorCaption = QStringLiteral("修改采购明细");
    u.lineQuantityNote = QStringLiteral("数量＜0：退货");
    return u;
}

DocumentKindUi makeRetail()
{
    DocumentKindUi u;
    u.entryWindow = "TFtjxsd1";
    u.captionNew = QStringLiteral("新增零售出库单");
    u.captionEdit = QStringLiteral("修改零售出库单");
    u.kindLabel = QStringLiteral("零售出库单");
    u.queriesNotOpen = QStringLiteral("销售数据未打开，关闭窗口后重新打开！");
    // Retail uses one message both for closed queries and for printing with the lines not open.
    u.printNotOpen = u.queriesNotOpen;
    u.partyPickerHint = QStringLiteral("选择客户");
    u.quantityHint = QStringLiteral("销售数量");
    u.pickerMode = "tjxs";
    u.chooserWindow = "TFxzxs1";
    u.lineEditorWindow = "TFxgmx1";
    u.lineEditorCode = "xsmx";
    u.lineEditorCaption = QStringLiteral("修改零售明细");
    u.lineQuantityNote = QStringLiteral("数量＜0：退货");
    // Retail sets no paidHint, so the paid box has no tooltip at the till.
    u.priceEntersLine = true;
    u.newTotalSettlesInFull = true;
    return u;
}

DocumentKindUi makeWholesale()
{
    // The copy keeps retail's chooser, line editor window, quantity hints, both not-open messages
    // and both flags; wholesale then adds a paidHint and partyContactIntoNote on top.
    DocumentKindUi u = makeRetail();
    u.entryWindow = "TFtjpfd1";
    u.captionNew = QStringLiteral("新增批发出库单");
    u.captionEdit = QStringLiteral("修改批发出库单");
    u.kindLabel = QStringLiteral("批发出库单");
    u.paidHint = QStringLiteral("正负方向必须跟应收额一致");
    u.pickerMode = "tjpf";
    u.lineEditorCode = "pfmx";
    u.lineEditorCaption = QStringLiteral("修改批发明细");
    u.partyContactIntoNote = true;
    return u;
}

DocumentKindUi makeMovement()
{
    DocumentKindUi u;
    u.entryWindow = "TFtjrkd1";
    u.captionNew = QStringLiteral("新增库存异动单");
    u.captionEdit = QStringLiteral("修改库存异动单");
    u.kindLabel = QStringLiteral("库存异动单");
    u.queriesNotOpen = QStringLiteral("异动数据未打开，关闭窗口后重新打开！");
    u.printNotOpen = QStringLiteral("数据未打开，关闭窗口后重新打开！");
    u.partyPickerHint = QStringLiteral("选择异动原因");
    u.quantityHint = QStringLiteral("异动数量");
    u.explanation = QStringLiteral("    数量＞0：入库    数量＜0：出库");
    u.pickerMode = "tjrk";
    u.chooserWindow = "TFxzrk1";
    u.lineEditorWindow = "TFxgmx2";
    u.lineEditorCode = "rkmx";
    u.lineEditorCaption = QStringLiteral("修改异动明细");
    u.lineQuantityNote = QStringLiteral("数量＜0：出库");
    return u;
}

} // namespace

const DocumentKindUi& DocumentKindUi::of(DocKindId id)
{
    // Function-local statics are built once, on the first call, and live until exit, so the
    // returned references never dangle.
    static const DocumentKindUi purchase = makePurchase();
    static const DocumentKindUi retail = makeRetail();
    static const DocumentKindUi wholesale = makeWholesale();
    static const DocumentKindUi movement = makeMovement();
    switch (id) {
    case DocKindId::Purchase:
        return purchase;
    case DocKindId::Retail:
        return retail;
    case DocKindId::Wholesale:
        return wholesale;
    case DocKindId::Movement:
        return movement;
    }
    // An id outside the four cases falls back to the purchase set rather than leaving the function
    // without a value.
    return purchase;
}
