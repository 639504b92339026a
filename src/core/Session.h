#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Rights {
inline const QString System = QStringLiteral("系统设置");
inline const QString MasterData = QStringLiteral("基本资料");
inline const QString PurchaseEntry = QStringLiteral("采购开单");
inline const QString PurchaseQuery = QStringLiteral("采购查询");
inline const QString RetailEntry = QStringLiteral("零售开单");
inline const QString WholesaleEntry = QStringLiteral("批发开单");
inline const QString SalesQuery = QStringLiteral("销售查询");
inline const QString MovementEntry = QStringLiteral("异动开单");
inline const QString MovementQuery = QStringLiteral("异动查询");
inline const QString Finance = QStringLiteral("财务管理");
inline const QString ZeroStock = QStringLiteral("库存归零");
inline const QString ShowStockPrices = QStringLiteral("显示库存价格");

// The twelve rights in the order of the rights dialog's check boxes.
inline QStringList all()
{
    return {System,        MasterData,  PurchaseEntry, PurchaseQuery,
            RetailEntry,   WholesaleEntry, SalesQuery, MovementEntry,
            MovementQuery, Finance,     ZeroStock,     ShowStockPrices};
}
} // namespace Rights

// The logged-in operator, fixed for the whole run: name, rights read once at login, and the two
// stock flags derived from them.
struct Session
{
    QString operatorName;
    QSet<QString> rights;

    bool has(const QString& right) const { return rights.contains(right); }
    bool mayZeroStock() const { return has(Rights::ZeroStock); }
    bool showsStockPrices() const { return has(Rights::ShowStockPrices); }
    // The texts the main window keeps for the stock list.
    QString zeroFlag() const { return mayZeroStock() ? QStringLiteral("归零") : QStringLiteral("不归零"); }
    QString priceFlag() const
    {
        return showsStockPrices() ? QStringLiteral("显示价格") : QStringLiteral("不显价格");
    }
    bool isAdministrator() const { return operatorName == QStringLiteral("系统管理员"); }
};
