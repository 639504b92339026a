/*
 * Builds the FROM, WHERE and arguments for a substring search over some fields of a table, and
 * creates the FTS5 trigram tables that speed that search up on SQLite. indexed() is the one list
 * of searchable tables; hasIndex, indexPresent, containsAny and ensureIndexes all read it.
 * containsAny always starts with one LIKE per field. On SQLite it adds NOT INDEXED, and it adds a
 * MATCH prefilter only when the fields equal an indexed set and ensureIndexes has created that
 * table.
 */
#include "core/TextSearch.h"

#include <QSet>

namespace TextSearch {

namespace {

struct Indexed
{
    QString table;
    QStringList fields;
};

// The goods picker finds goods by name, code or category.
const QList<Indexed>& indexed()
{
    static const QList<Indexed> list{{QStringLiteral("sp"), {"ppgg", "txm", "lb"}}};
    return list;
}

// For sp this gives sp_search, the FTS table's name, which also prefixes its three triggers.
QString indexName(const QString& table) { return table + QStringLiteral("_search"); }

bool indexPresent(const Db& db, const QString& table)
{
    // Non-SQLite engines and unlisted tables report no index. The FTS5 virtual table is looked up
    // by name among sqlite_master's table rows.
    if (!db.isSqlite() || !hasIndex(table))
        return false;
    return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {indexName(table)})
               .toInt()
           == 1;
}

QString likeAny(const QStringList& fields)
{
    QStringList parts;
    for (const QString& f : fields)
        parts << f + QStringLiteral(" LIKE ? ESCAPE '\\'");
    return parts.join(QStringLiteral(" OR "));
}

} // namespace

bool hasIndex(const QString& table)
{
    for (const Indexed& i : indexed())
        if (i.table == table)
            return true;
    return false;
}

Condition containsAny(const Db& db, const QString& table, const QStringList& fields, const QString& typed)
{
    Condition c;
    c.from = table;
    const QString pattern = Query::likePattern(typed);
    c.where = likeAny(fields);
    // The same pattern is bound once per field, matching the ORed placeholders one for one.
    for (int i = 0; i < fields.size(); ++i)
        c.args << pattern;
    if (!db.isSqlite())
        return c;
    // Walking the name index to find a few matches would visit every row: scan the table, sort
    // the matches.
    c.from = table + QStringLiteral(" NOT INDEXED");
    bool covered = false;
    for (const Indexed& i : indexed())
        covered = covered || (i.table == table && QSet<QString>(fields.begin(), fields.end())
                                                      == QSet<QString>(i.fields.begin(), i.fields.end()));
    // Trigram MATCH needs at least three characters. They are counted as UCS-4, so a character
    // outside the BMP counts once; shorter text keeps the LIKE scan.
    if (covered && typed.toUcs4().size() >= 3 && indexPresent(db, table)) {
        // The trigram index finds the candidates; LIKE keeps its own rule (case, as typed).
        QString phrase = typed;
        // Doubling each quote and wrapping the whole text in quotes makes FTS5 read it as one
        // phrase, not as query syntax.
        phrase.replace(u'"', QStringLiteral("\"\""));
        c.where = QStringLiteral("id IN (SELECT rowid FROM %1 WHERE %1 MATCH ?) AND (%2)")
                      .arg(indexName(table), c.where);
        // Prepended because the MATCH placeholder comes before the LIKE placeholders in the WHERE
        // text.
        c.args.prepend(u'"' + phrase + u'"');
    }
    return c;
}

void ensureIndexes(Db& db)
{
    // Without FTS5 nothing is created. indexPresent then stays false, so containsAny keeps to
    // LIKE.
    if (!db.isSqlite() || !scalar(db, QStringLiteral("SELECT sqlite_compileoption_used('ENABLE_FTS5')")).toBool())
        return; // searches fall back to LIKE
    for (const Indexed& i : indexed()) {
        // Tables that already exist are skipped, so running this on every open builds each index
        // only once.
        if (indexPresent(db, i.table))
            continue;
        const QString name = indexName(i.table);
        const QString cols = i.fields.join(QStringLiteral(", "));
        QStringList news, olds;
        for (const QString& f : i.fields) {
            news << QStringLiteral("new.") + f;
            olds << QStringLiteral("old.") + f;
        }
        const QString add = QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (new.id, %3);")
                                .arg(name, cols, news.join(QStringLiteral(", ")));
        // FTS5's external-content delete: inserting 'delete' into the column named like the table,
        // together with the old values, removes that row's terms.
        const QString drop = QStringLiteral("INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.id, %3);")
                                 .arg(name, cols, olds.join(QStringLiteral(", ")));
        // The table, its triggers and the rebuild go into one write transaction and are committed
        // together.
        WriteTransaction tx(db);
        db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='id', "
                               "tokenize='trigram')")
                    .arg(name, cols, i.table));
        db.exec(QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(name, i.table, add));
        db.exec(QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN %3 END").arg(name, i.table, drop));
        // Only the indexed fields: posting changes stock, never these.
        db.exec(QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                    .arg(name, cols, i.table, drop, add));
        // 'rebuild' fills the index from the rows already in the table, because the triggers only
        // see later changes.
        db.exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(name));
        tx.commit();
    }
}

} // namespace TextSearch
