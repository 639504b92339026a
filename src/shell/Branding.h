#pragma once

#include <QString>

// The names the program shows of itself.
namespace Branding {
inline const QString ApplicationTitle = QStringLiteral("汇栈软件建材行业版");
inline const QString ProductName = QStringLiteral("汇栈软件建材行业版R2013");
inline const QString Version = QStringLiteral("R2013 1.0");
inline const QString Build = QStringLiteral("Build 2013.01.12");

// The pictures are compiled into the UI library; a static library needs them registered once
// before first use.
void ensureResources();
} // namespace Branding
