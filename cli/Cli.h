#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Outcome.h"
#include "core/Session.h"

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

// What a command runs with: its own arguments, the opened database, the checked operator,
// the clock (--today) and the two output streams.
struct CliContext
{
    QStringList args; // after the command name, global options removed
    QString dbPath;
    Db db;
    Session session;
    std::unique_ptr<Clock> clock;
    QTextStream out{stdout};
    QTextStream err{stderr};

    // Exit 1 with the system's message alone on the last line of standard error.
    int refuse(const QString& message);
    int refuse(const Outcome& outcome) { return refuse(outcome.message); }
    // A failed statement: its details, then the sentence the operator reads.
    int refuse(const DbError& error);
    // Exit 2 with a usage line.
    int usage(const QString& text);
    // The operator's right; refuses with a message when missing.
    bool hasRight(const QString& right);
    int missingRight(const QString& right);

    // Removes "--name VALUE" from args; returns VALUE or def when absent.
    QString takeOption(const QString& name, const QString& def = {});
    bool takeFlag(const QString& name);
    // FIELD=VALUE pairs; false (and a usage message) on a malformed one.
    bool keyValues(const QStringList& items, QList<QPair<QString, QString>>* out);

    // Tab-separated output: header of field names, then rows.
    void printRow(const QStringList& cells);
};

struct CliCommand
{
    enum class Needs { Nothing, Database, Operator };
    QString name;
    Needs needs;
    QString usage;
    std::function<int(CliContext&)> run;
};

// Commands register themselves from their own source file:
//   static const bool reg = registerCliCommand({"init", Needs::Nothing, "init", runInit});
bool registerCliCommand(CliCommand command);
const QList<CliCommand>& cliCommands();

int runCli(int argc, char** argv);
