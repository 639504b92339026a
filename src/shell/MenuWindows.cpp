// Which window each menu item opens:
//   {"N201", child<TFsp1>()},        an MDI child, one at most
//   {"N101", modal<TFdanwei1>()},    a dialog created for one use
#include "shell/MenuWindows.h"

#include "admin/ui/MaintenanceWindows.h"
#include "admin/ui/OperatorWindows.h"
#include "admin/ui/TFdanwei1.h"
#include "admin/ui/TFlikai1.h"
#include "inventory/ui/TFkcfx1.h"
#include "inventory/ui/TFkctj1.h"
#include "finance/ui/DebtWindows.h"
#include "finance/ui/LedgerWindows.h"
#include "finance/ui/PaymentWindows.h"
#include "finance/ui/TFsztj1.h"
#include "documents/ui/DocumentListWindow.h"
#include "documents/ui/FamilyUi.h"
#include "documents/ui/LedgerReportWindows.h"
#include "masterdata/ui/EmployeeWindows.h"
#include "masterdata/ui/PartyWindows.h"
#include "masterdata/ui/TFsp1.h"
#include "movements/ui/TFtjrkd1.h"
#include "printing/ui/TFntoc1.h"
#include "purchasing/ui/TFtjcgd1.h"
#include "sales/ui/TFtjxsd1.h"
#include "sales/ui/TFxstj3.h"
#include "sales/ui/TFzhaoling1.h"
#include "shell/AboutBox.h"
#include "widgets/AppContext.h"

namespace {
using DocumentReports::Family;
// One window class per list serves the three families; the frame keeps one of each.
MenuAction documentList(Family f)
{
    return child(FamilyUi::of(f).listWindow, [f](AppContext& c) -> QWidget* { return new DocumentListWindow(c, f); });
}
MenuAction ledgerDetail(Family f)
{
    return child(detailWindowKey(f), [f](AppContext& c) -> QWidget* { return new LedgerDetailWindow(c, f); });
}
MenuAction ledgerSummary(Family f)
{
    return child(summaryWindowKey(f), [f](AppContext& c) -> QWidget* { return new LedgerSummaryWindow(c, f); });
}
} // namespace

const QList<MenuEntry>& menuEntries()
{
    static const QList<MenuEntry> entries = {
        // 系统
        {"N101", modal<TFdanwei1>()}, // 店铺信息
        {"N102", modal<TFyhsz1>()}, // 操作员与权限
        {"N104", modal<TFqingkong1>()}, // 清空数据库
        {"N105", modal<TFbeifen1>()}, // 备份数据库
        {"N106", modal<TFhuifu1>()}, // 恢复数据库
        {"N107", modal<TFyasuo1>()}, // 压缩数据库
        {"N109", modal<TFlikai1>()}, // 暂时离开系统: its 取消 ends the program
        {"N110", modal([](AppContext& c) -> QWidget* {
             return new TFtjyh1(c, TFtjyh1::Mode::OwnPassword, c.session().operatorName);
         })}, // 更改我的密码
        // 基本资料
        {"N201", child<TFsp1>()}, // 商品资料
        {"N202", child<TFghs1>()}, // 厂商资料
        {"N203", child<TFkh1>()}, // 客户资料
        {"N204", child<TFyg1>()}, // 员工资料
        // 日常业务
        {"N301", child<TFtjcgd1>()}, // 采购
        {"N302", child<TFtjxsd1>()}, // 零售
        {"N303", child<TFtjpfd1>()}, // 批发
        {"N304", child<TFtjrkd1>()}, // 库存异动
        // 查询统计
        {"N401", documentList(Family::Purchase)}, // TFcggl1 采购单据
        {"N402", ledgerDetail(Family::Purchase)}, // TFcgfx1 采购明细表
        {"N403", ledgerSummary(Family::Purchase)}, // TFcghz1 采购统计表
        {"N405", documentList(Family::Sales)}, // TFxsgl1 销售单据
        {"N406", ledgerDetail(Family::Sales)}, // TFxsfx1 销售明细表
        {"N407", ledgerSummary(Family::Sales)}, // TFxshz1 销售统计表
        {"N408", child<TFxstj3>()}, // TFxstj3 员工提成表
        {"N410", documentList(Family::Movement)}, // TFrkgl1 异动单据
        {"N411", ledgerDetail(Family::Movement)}, // TFrkfx1 异动明细表
        {"N412", ledgerSummary(Family::Movement)}, // TFrkhz1 异动统计表
        {"N414", child<TFkcfx1>()}, // 商品库存明细表
        {"N415", child<TFkctj1>()}, // 商品进销存统计表
        // 财务管理
        {"N601", child("TFyffx1", [](AppContext& c) -> QWidget* { return new DebtList(c, MoneySide::payments()); })},
        {"N602", child("TFysfx1", [](AppContext& c) -> QWidget* { return new DebtList(c, MoneySide::receipts()); })},
        {"N603", child("TFfkfx1", [](AppContext& c) -> QWidget* { return new PaymentList(c, MoneySide::payments()); })},
        {"N604", child("TFskfx1", [](AppContext& c) -> QWidget* { return new PaymentList(c, MoneySide::receipts()); })},
        {"N606", child<LedgerList>()}, // TFszfx1 其他收支明细表
        {"N607", child<TFsztj1>()}, // 进销存财综合统计表
        // 帮助
        {"N802", child<TFntoc1>()}, // 金额大小写转换
        {"N811", child<TFzhaoling1>()}, // 找零钱工具
        {"N809", modal<AboutBox>()},
    };
    return entries;
}

const MenuEntry* menuEntry(const QString& item)
{
    for (const MenuEntry& e : menuEntries())
        if (e.item == item)
            return &e;
    return nullptr;
}
