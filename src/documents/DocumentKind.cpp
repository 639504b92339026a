#include "documents/DocumentKind.h"

#include "core/Session.h"

namespace {

DocumentKind makePurchase()
{
    DocumentKind k;
    k.id = DocKindId::Purchase;
    k.code = "purchase";
    k.prefix = "CGD";
    k.headerTable = "cgglz";
    k.lineTable = "cgglc";
    k.ledgerTable = "cgfx";
    k.moneyTable = "fkfx";
    k.partyField = "ghs";
    k.partyPicker = "ghs";
    k.priceField = "jj";
    k.dueField = "yfe";
    k.paidField = "sfe";
    k.moneyRemark = QStringLiteral("采购业务");
    k.right = Rights::PurchaseEntry;
    k.kindLabel = QStringLiteral("采购入库单");
    k.captionNew = QStringLiteral("新增采购入库单");
    k.captionEdit = QStringLiteral("修改采购入库单");
    k.queriesNotOpen = QStringLiteral("采购数据未打开，关闭窗口后重新打开！");
    k.printNotOpen = QStringLiteral("数据未打开，关闭窗口后重新打开！");
    k.partyMissing = QStringLiteral("厂商不可为空！");
    k.partyPickerHint = QStringLiteral("选择厂商");
    k.quantityHint = QStringLiteral("采购数量");
    k.pickerMode = "tjcg";
    k.chooserWindow = "TFxzcg1";
    k.lineEditorWindow = "TFxgmx1";
    k.lineEditorCode = "cgmx";
    k.lineEditorCaption = QStringLiteral("修改采购明细");
    k.lineQuantityNote = QStringLiteral("数量＜0：退货");
    k.entryWindow = "TFtjcgd1";
    k.printForm = "TFdycgd1";
    k.printTitle = QStringLiteral("采购单");
    k.negativeMark = QStringLiteral("(退)");
    k.positiveDocWord = QStringLiteral("付款单据");
    k.paidWord = QStringLiteral("实付额");
    k.dueWord = QStringLiteral("应付额");
    return k;
}

DocumentKind makeRetail()
{
    DocumentKind k;
    k.id = DocKindId::Retail;
    k.code = "retail";
    k.prefix = "XSD";
    k.headerTable = "xsglz";
    k.lineTable = "xsglc";
    k.ledgerTable = "xsfx";
    k.moneyTable = "skfx";
    k.partyField = "kh";
    k.priceField = "xjls";
    k.dueField = "yse";
    k.paidField = "sse";
    k.moneyRemark = QStringLiteral("零售业务");
    k.right = Rights::RetailEntry;
    k.kindLabel = QStringLiteral("零售出库单");
    k.captionNew = QStringLiteral("新增零售出库单");
    k.captionEdit = QStringLiteral("修改零售出库单");
    k.queriesNotOpen = QStringLiteral("销售数据未打开，关闭窗口后重新打开！");
    k.printNotOpen = k.queriesNotOpen;
    k.partyMissing = QStringLiteral("客户不可为空！");
    k.partyPickerHint = QStringLiteral("选择客户");
    k.quantityHint = QStringLiteral("销售数量");
    k.pickerMode = "tjxs";
    k.chooserWindow = "TFxzxs1";
    k.lineEditorWindow = "TFxgmx1";
    k.lineEditorCode = "xsmx";
    k.lineEditorCaption = QStringLiteral("修改零售明细");
    k.lineQuantityNote = QStringLiteral("数量＜0：退货");
    k.entryWindow = "TFtjxsd1";
    k.printForm = "TFdyxsd1";
    k.printTitle = QStringLiteral("销售单");
    k.negativeMark = QStringLiteral("(退)");
    k.positiveDocWord = QStringLiteral("收款单据");
    k.paidWord = QStringLiteral("实收额");
    k.dueWord = QStringLiteral("应收额");
    return k;
}

DocumentKind makeWholesale()
{
    DocumentKind k = makeRetail();
    k.id = DocKindId::Wholesale;
    k.code = "wholesale";
    k.prefix = "PFD";
    k.priceField = "xjpf";
    k.partyPicker = "kh"; // the wholesale customer box is read-only, filled by the picker
    k.moneyRemark = QStringLiteral("批发业务");
    k.right = Rights::WholesaleEntry;
    k.kindLabel = QStringLiteral("批发出库单");
    k.captionNew = QStringLiteral("新增批发出库单");
    k.captionEdit = QStringLiteral("修改批发出库单");
    k.pickerMode = "tjpf";
    k.lineEditorCode = "pfmx";
    k.lineEditorCaption = QStringLiteral("修改批发明细");
    k.entryWindow = "TFtjpfd1";
    return k;
}

DocumentKind makeMovement()
{
    DocumentKind k;
    k.id = DocKindId::Movement;
    k.code = "movement";
    k.prefix = "YDD";
    k.headerTable = "rkglz";
    k.lineTable = "rkglc";
    k.ledgerTable = "rkfx";
    k.partyField = "lx";
    k.priceField = "kcjg";
    k.right = Rights::MovementEntry;
    k.kindLabel = QStringLiteral("库存异动单");
    k.captionNew = QStringLiteral("新增库存异动单");
    k.captionEdit = QStringLiteral("修改库存异动单");
    k.queriesNotOpen = QStringLiteral("异动数据未打开，关闭窗口后重新打开！");
    k.printNotOpen = QStringLiteral("数据未打开，关闭窗口后重新打开！");
    k.partyMissing = QStringLiteral("异动原因不可为空！");
    k.partyPickerHint = QStringLiteral("选择异动原因");
    k.quantityHint = QStringLiteral("异动数量");
    k.explanation = QStringLiteral("    数量＞0：入库    数量＜0：出库");
    k.pickerMode = "tjrk";
    k.chooserWindow = "TFxzrk1";
    k.lineEditorWindow = "TFxgmx2";
    k.lineEditorCode = "rkmx";
    k.lineEditorCaption = QStringLiteral("修改异动明细");
    k.lineQuantityNote = QStringLiteral("数量＜0：出库");
    k.entryWindow = "TFtjrkd1";
    k.printForm = "TFdyrkd1";
    k.printTitle = QStringLiteral("库存异动单");
    k.negativeMark = QStringLiteral("(出)");
    return k;
}

} // namespace

const DocumentKind& DocumentKind::purchase()
{
    static const DocumentKind k = makePurchase();
    return k;
}

const DocumentKind& DocumentKind::retail()
{
    static const DocumentKind k = makeRetail();
    return k;
}

const DocumentKind& DocumentKind::wholesale()
{
    static const DocumentKind k = makeWholesale();
    return k;
}

const DocumentKind& DocumentKind::movement()
{
    static const DocumentKind k = makeMovement();
    return k;
}

const DocumentKind* DocumentKind::byCode(const QString& code)
{
    for (const DocumentKind* k : {&purchase(), &retail(), &wholesale(), &movement()})
        if (k->code == code)
            return k;
    return nullptr;
}

const DocumentKind* DocumentKind::byNumber(const QString& dh)
{
    for (const DocumentKind* k : {&purchase(), &retail(), &wholesale(), &movement()})
        if (dh.startsWith(k->prefix))
            return k;
    return nullptr;
}
