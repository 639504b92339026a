/*
 * Defines the two sides' fixed tables, fields and wording as function-local statics, built once on
 * first use, and looks a side up by its command-line code.
 */
#include "finance/MoneySide.h"

#include "finance/FinanceMessages.h"

const MoneySide& MoneySide::payments()
{
    // Positional initialization follows the struct's member order, so reordering members would
    // shift every value.
    static const MoneySide side{
        "payment", "fkfx", "cgglz", "ghs", "yfe", "sfe",
        "采购付款明细表", "付款＜0：采购退款", "厂商", "付款金额", "本次付款",
        "新增付款", "修改付款", "浏览付款",
        "选择应付帐单（采购欠款单）", "应付额", "实付额",
        {"全部", "采购付款", "采购退款"},
        "付款明细表", "付款单", "厂商名称", "本次付款不可为零！", "0", "tjfkfx",
        "采购应付明细表", "欠款＜0：采购应退款（厂商欠本店的款）",
        {"全部", "采购应付", "采购应退"}, "应付明细表", FinMsg::NoPayableToOpen};
    return side;
}

const MoneySide& MoneySide::receipts()
{
    static const MoneySide side{
        "receipt", "skfx", "xsglz", "kh", "yse", "sse",
        "销售收款明细表", "收款＜0：销售退款", "客户", "收款金额", "本次收款",
        "新增收款", "修改收款", "浏览收款",
        "选择应收帐单（销售欠款单）", "应收额", "实收额",
        {"全部", "销售收款", "销售退款"},
        "收款明细表", "收款单", "客户名称", "本次收款不可为零！", "0.00", "tjskfx",
        "销售应收明细表", "欠款＜0：销售应退款（本店欠客户的款）",
        {"全部", "销售应收", "销售应退"}, "应收明细表", FinMsg::NoReceivableToOpen};
    return side;
}

const MoneySide* MoneySide::byCode(const QString& code)
{
    for (const MoneySide* s : {&payments(), &receipts()})
        if (s->code == code)
            return s;
    // An unknown code gives nullptr, which callers must check.
    return nullptr;
}
