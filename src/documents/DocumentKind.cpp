/*
 * Builds the four document kind descriptors and finds them by CLI code or number prefix. Each is
 * made once, on first use, as a function-local static. Wholesale starts as a copy of retail with
 * its differing fields overwritten, so any change to retail reaches wholesale unless wholesale
 * sets that field itself. Movement leaves its money table, due field and paid field empty. As a
 * result hasMoney is false for it, and checkDraft skips settlement.
 */
#include "documents/DocumentKind.h"

#include "core/Session.h"

namespace {

// Stock comes in at a moving average cost. A row made for unknown goods takes the line's price as
// its unit cost.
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
    k.manageRights = {Rights::PurchaseEntry};
    k.stockRule = StockRule::AverageIn;
    k.unknownGoodsCost = UnknownGoodsCost::LinePrice;
    k.goodsMissingField = "txm";
    k.partyMissing = QStringLiteral("厂商不可为空！");
    k.printForm = "TFdycgd1";
    k.printTitle = QStringLiteral("采购单");
    k.negativeMark = QStringLiteral("(退)");
    k.positiveDocWord = QStringLiteral("付款单据");
    k.paidWord = QStringLiteral("实付额");
    k.dueWord = QStringLiteral("应付额");
    return k;
}

// partyPicker stays empty because the retail customer is typed. Lines carry cost price, amount and
// margin.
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
    // Either sales right manages both sales kinds.
    k.manageRights = {Rights::RetailEntry, Rights::WholesaleEntry};
    k.stockRule = StockRule::OutAtCost;
    k.unknownGoodsCost = UnknownGoodsCost::LineCost;
    k.linesCarryCost = true;
    k.goodsMissingField = "ppgg";
    k.printShowsSettlement = true;
    k.spacedFinishRefusal = true;
    k.partyMissing = QStringLiteral("客户不可为空！");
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
    // A copy of retail: money table, stock rule, cost handling and wording all come from retail.
    DocumentKind k = makeRetail();
    k.id = DocKindId::Wholesale;
    k.code = "wholesale";
    k.prefix = "PFD";
    k.priceField = "xjpf";
    k.partyPicker = "kh"; // the wholesale customer box is read-only, filled by the picker
    k.moneyRemark = QStringLiteral("批发业务");
    k.right = Rights::WholesaleEntry;
    // Reset because the retail copy set it true.
    k.spacedFinishRefusal = false;
    return k;
}

// linePriceEditable is false, so changeLine keeps a movement line's stored price whatever price it
// is given.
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
    k.manageRights = {Rights::MovementEntry};
    k.stockRule = StockRule::AtCost;
    k.unknownGoodsCost = UnknownGoodsCost::LinePrice;
    k.linePriceEditable = false;
    k.goodsMissingField = "ppgg";
    k.partyMissing = QStringLiteral("异动原因不可为空！");
    k.printForm = "TFdyrkd1";
    k.printTitle = QStringLiteral("库存异动单");
    k.negativeMark = QStringLiteral("(出)");
    return k;
}

} // namespace

const DocumentKind& DocumentKind::purchase()
{
    // Initialised once, on the first call; later calls return the same object.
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

// Checks the four kinds in turn. An unknown code such as "refund" gives nullptr.
const DocumentKind* DocumentKind::byCode(const QString& code)
{
    for (const DocumentKind* k : {&purchase(), &retail(), &wholesale(), &movement()})
        if (k->code == code)
            return k;
    return nullptr;
}

// None of the four prefixes begins another, so at most one kind matches. A number such as "ABC001"
// gives nullptr.
const DocumentKind* DocumentKind::byNumber(const QString& dh)
{
    for (const DocumentKind* k : {&purchase(), &retail(), &wholesale(), &movement()})
        if (dh.startsWith(k->prefix))
            return k;
    return nullptr;
}
