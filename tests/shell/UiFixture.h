#pragma once

#include "TestDb.h"
#include "core/Clock.h"
#include "core/Operators.h"
#include "widgets/AppContext.h"
#include "widgets/Prompt.h"

// A fresh shop database, a recording prompt and a clock standing on Saturday 2026-12-12 09:00.
struct UiFixture
{
    TestDb t;
    RecordingPrompt prompt;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0))};
    AppContext ctx{t.db(), prompt, clock};

    UiFixture() { ctx.setProgramDir(t.dir()); }

    // An operator holding exactly these rights, logged in.
    void loginAs(const QString& name, const QStringList& rights)
    {
        Operators::addOperator(t.db(), name, QStringLiteral("pw"));
        Operators::setRights(t.db(), name, rights);
        const Outcome r = Operators::login(t.db(), name, QStringLiteral("pw"), &ctx.session());
        if (!r.ok)
            qFatal("login failed");
    }
};
