#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/Messages.h"
#include "core/Outcome.h"

#include <utility>

// Runs a domain operation that writes in a transaction of its own: a busy database, a failure
// of the store or a number out of range becomes a refusal, and nothing was written. `failed`
// words the failure for the area ("操作失败，没有写入任何数据：…").
template <typename F>
Outcome guardedWrite(F&& body, QString (*failed)(const QString& why))
{
    try {
        return std::forward<F>(body)();
    } catch (const DbError& e) {
        if (e.busy())
            return Outcome::refused(CommonMsg::DatabaseBusy);
        return Outcome::refused(failed(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
    } catch (const Decimal4::RangeError& e) {
        return Outcome::refused(failed(QString::fromUtf8(e.what()).section(u'\n', 0, 0)));
    }
}
