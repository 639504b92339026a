/*
 * Holds one fixed FamilyUi per document family, built on first use and returned by reference. The
 * entries are filled by position, in the order the struct declares its members.
 */
#include "documents/ui/FamilyUi.h"

using DocumentReports::Family;

const FamilyUi& FamilyUi::of(Family family)
{
    // Positional aggregate init: the eleventh and twelfth strings are docPartyCaption and
    // ledgerPartyCaption, and the closing {} leaves browseNote empty.
    static const FamilyUi purchase{
        "TFcggl1",
        "采购单据",
        "TFcxcg1",
        "TFllcgd1",
        "浏览采购入库单",
        "采购入库单",
        "TFcgfx1",
        "TFcxcgfx1",
        "TFcghz1",
        "TFcxcghz1",
        "厂商",
        "厂商",
        {"全部", "采购入库", "采购退货"},
        {"不分组统计", "厂商分组统计", "员工分组统计"},
        "确定要删除此单据么？\n特别提醒：\n同时删除与本单对应的明细和欠款！",
        {}};
    static const FamilyUi sales{
        "TFxsgl1",
        "销售单据",
        "TFcxxs1",
        "TFllxsd1",
        "浏览销售出库单",
        "销售出库单",
        "TFxsfx1",
        "TFcxxsfx1",
        "TFxshz1",
        "TFcxxshz1",
        "客户",
        "客户",
        {"全部", "销售出库", "销售退货"},
        {"不分组统计", "客户分组统计", "员工分组统计"},
        "确定要删除此单据么？\n特别提醒：\n同时删除与本单对应的明细和欠款！",
        {}};
    // The only family with a browseNote, which makes the browse window add its 说明 box; its delete
    // question leaves out the debt.
    static const FamilyUi movement{"TFrkgl1",
                                   "库存异动单据",
                                   "TFcxrk1",
                                   "TFllrkd1",
                                   "浏览库存异动单",
                                   "库存异动单",
                                   "TFrkfx1",
                                   "TFcxrkfx1",
                                   "TFrkhz1",
                                   "TFcxrkhz1",
                                   "类型",
                                   "原因",
                                   {"全部", "异动入库", "异动出库"},
                                   {"不分组统计", "异动原因分组统计", "员工分组统计"},
                                   "确定要删除此单据么？\n特别提醒：\n同时删除与本单对应的明细！",
                                   "    数量＞0：入库    数量＜0：出库"};
    switch (family) {
    case Family::Purchase:
        return purchase;
    case Family::Sales:
        return sales;
    case Family::Movement:
        return movement;
    }
    // A family outside the three cases falls back to the purchase set.
    return purchase;
}
