#include "core/Schema.h"

// This file defines upgradeSteps() and nothing else: the upgrade test links its own list in
// its place to play a later version of the program.
namespace Schema {

const QList<UpgradeStep>& upgradeSteps()
{
    // Version 1 is the first schema; append {2, …} here when a table changes, and change its
    // description in Schema.cpp to match, so new and upgraded files come out alike.
    static const QList<UpgradeStep> steps{
        // Staged lines carry the copy of the program that staged them.
        {2,
         [](Db& db) {
             for (const char* t : {"cgglc", "xsglc", "rkglc"}) {
                 db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN owner TEXT NOT NULL DEFAULT ''").arg(QLatin1String(t)));
                 db.exec(QStringLiteral("CREATE INDEX %1_owner ON %1(owner)").arg(QLatin1String(t)));
             }
         }},
        // Lists and reports filter documents, ledgers and money rows by party and handler.
        {3,
         [](Db& db) {
             const QList<std::pair<const char*, const char*>> tables{
                 {"cgglz", "ghs"}, {"xsglz", "kh"}, {"rkglz", "lx"}, {"cgfx", "ghs"}, {"xsfx", "kh"},
                 {"rkfx", "lx"},   {"fkfx", "ghs"}, {"skfx", "kh"}};
             for (const auto& [table, party] : tables)
                 for (const QString field : {QString::fromLatin1(party), QStringLiteral("jsr")})
                     db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2 ON %1(%2)")
                                 .arg(QLatin1String(table), field));
         }},
    };
    return steps;
}

} // namespace Schema
