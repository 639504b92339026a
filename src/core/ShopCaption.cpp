/*
 * Reads the shop name from the first danwei row, turning any database error into nullopt, and
 * builds the main window's title around whatever name it is given.
 */
#include "core/ShopCaption.h"

namespace ShopCaption {

std::optional<QString> readShopName(const Db& db)
{
    if (!db.isOpen())
        return std::nullopt;
    try {
        Query q(db, QStringLiteral("SELECT mczc FROM danwei ORDER BY rowid LIMIT 1"));
        q.exec();
        if (!q.next())
            return std::nullopt;
        return q.text("mczc");
    } catch (const DbError&) {
        return std::nullopt;
    }
}

QString mainWindowCaption(const QString& shopName)
{
    return QStringLiteral("汇栈软件建材行业版R2013　［使用单位：%1］").arg(shopName);
}

} // namespace ShopCaption
