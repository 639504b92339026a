#pragma once

#include "core/Db.h"

#include <QString>
#include <optional>

namespace ShopCaption {

// danwei.mczc of the one shop row; nullopt when it cannot be read (no table, no row, no database).
std::optional<QString> readShopName(const Db& db);
// "汇栈软件建材行业版R2013　［使用单位：" + name + "］"
QString mainWindowCaption(const QString& shopName);

} // namespace ShopCaption
