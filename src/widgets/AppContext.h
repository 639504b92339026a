#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Session.h"
#include "widgets/Prompt.h"

#include <QString>

// What every window is handed: the database, the logged-in operator, the prompt and the clock.
// No globals; tests build one with a temporary database, a RecordingPrompt and a FixedClock.
class AppContext
{
public:
    AppContext(Db& db, Prompt& prompt, Clock& clock) : m_db(db), m_prompt(prompt), m_clock(clock) {}

    Db& db() const { return m_db; }
    Prompt& prompt() const { return m_prompt; }
    const Clock& clock() const { return m_clock; }
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    // The directory of the program: database, help documents, backups, templates.
    QString programDir() const { return m_programDir; }
    void setProgramDir(const QString& dir) { m_programDir = dir; }

private:
    Db& m_db;
    Prompt& m_prompt;
    Clock& m_clock;
    Session m_session;
    QString m_programDir;
};
