/*
 * Holds the fixed prompt and refusal texts of the inventory windows as inline QString constants,
 * so every use shares one definition.
 */
#pragma once

#include <QString>

// The texts of the stock list, conversion, assembly, disassembly and statistics, each kept once.
namespace InventoryMsg {
inline const QString NoZeroRight = QStringLiteral("你无权归零库存！");
inline const QString NothingToZero = QStringLiteral("没有数据可归零，请先查询！");
inline const QString NothingToConvert = QStringLiteral("没有数据可换算，请先查询！");
inline const QString NothingToPrint = QStringLiteral("没有数据可打印，请先查询！");
// Four variants of the same refusal for a missing price right, one per action: convert, assemble,
// disassemble and print.
inline const QString NoPriceConvert = QStringLiteral("库存价格未显示，不可换算！");
inline const QString NoPriceAssemble = QStringLiteral("库存价格未显示，不可组装！");
inline const QString NoPriceDisassemble = QStringLiteral("库存价格未显示，不可拆零！");
inline const QString NoPricePrint = QStringLiteral("库存价格未显示，不可打印！");
// The confirmation asked before zeroing. It stresses that only the batch currently listed is set
// to 0.
inline const QString ZeroQuestion =
    QStringLiteral("确定要归零本批库存么？\n\n\n1、一旦归零，当前显示的这批库存会统一为0  \n\n\n"
                   "2、归零只对当前显示的这批库存操作，建议先查询后归零");

// Conversion.
inline const QString CurrentStockZero = QStringLiteral("当前商品数量为0，不可换算！");
inline const QString TargetEmpty = QStringLiteral("换算商品不可为空！");
inline const QString SameUnit = QStringLiteral("计量单位相同，不可转换！");
inline const QString BaseZero = QStringLiteral("换算基数不可为0！");
inline const QString QuantityZero = QStringLiteral("换算数量不可为0");

// Assembly and disassembly.
inline const QString PartIsWhole = QStringLiteral("零件不可跟整件相同！");
inline const QString NoParts = QStringLiteral("零件不可为空！");
inline const QString NothingToRemove = QStringLiteral("当前无数据，不可删除！");

// Statistics.
inline const QString StatsNotRun = QStringLiteral("统计表未打开，请先统计！");
// The balance rule shown with the statistics: closing stock equals purchases minus sales plus
// adjustments.
inline const QString StatsRule = QStringLiteral("结存＝采购－销售＋异动");
} // namespace InventoryMsg
