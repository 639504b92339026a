#pragma once

// The four kinds of business document (purchase, retail, wholesale, stock movement) share one
// mechanism: numbering, line staging, hold / finish / abandon, the settlement checks, posting
// and un-posting. A DocumentKind is the descriptor that tells that mechanism which tables,
// fields, rules and messages belong to a kind; the mechanism reads these fields rather than
// asking which kind it has. What only the windows show lives in DocumentKindUi (documents/ui).

#include <QString>
#include <QStringList>

enum class DocKindId { Purchase, Retail, Wholesale, Movement };

// How a posted line moves the stock of its goods (un-posting moves it back the same way).
enum class StockRule {
    AverageIn, // quantity and amount in; the unit cost follows as the moving average
    OutAtCost, // quantity out at the unchanged unit cost
    AtCost,    // quantity in (negative: out) at the unchanged unit cost, whatever the line's price
};

// The unit cost of the goods row posting makes for a line that matches no goods.
enum class UnknownGoodsCost {
    LinePrice, // the line's price, its amount as the value
    LineCost,  // the cost price the line carries
};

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
    // Any one of them opens the kind's management: browse, un-audit, delete, print.
    QStringList manageRights;

    StockRule stockRule = StockRule::AverageIn;
    UnknownGoodsCost unknownGoodsCost = UnknownGoodsCost::LinePrice;
    bool linesCarryCost = false;       // lines and ledger rows keep cbjg, cbje, maoli
    bool linePriceEditable = true;     // the line editor may change a line's price
    QString goodsMissingField;         // where a missing goods name sends the cursor on F10
    bool printShowsSettlement = false; // due, paid, the debt line and the shop footer printed

    // Texts of the domain's refusals and printouts.
    QString partyMissing;       // "厂商不可为空！"
    QString printForm;          // "TFdycgd1", "TFdyxsd1", "TFdyrkd1"
    QString printTitle;         // after danwei.mcdy: "采购单", "销售单", "库存异动单"
    QString negativeMark;       // after the capitals of a negative total: "(退)", "(出)"

    // Settlement wording.
    QString positiveDocWord;    // "付款单据" / "收款单据"
    QString paidWord;           // "实付额" / "实收额"
    QString dueWord;            // "应付额" / "应收额"
    // The retail till's refusal of a negative write-off on F8 carries a space of its own.
    bool spacedFinishRefusal = false;

    bool hasMoney() const { return !moneyTable.isEmpty(); }

    static const DocumentKind& purchase();
    static const DocumentKind& retail();
    static const DocumentKind& wholesale();
    static const DocumentKind& movement();
    // By CLI code; nullptr when unknown.
    static const DocumentKind* byCode(const QString& code);
    // By the prefix of a document number; nullptr when it is no document number.
    static const DocumentKind* byNumber(const QString& dh);
};
