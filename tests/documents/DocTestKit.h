#pragma once

// Small helpers shared by the document tests: goods rows, one-call documents, stock as text.

#include "TestDb.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "documents/DocumentMessages.h"
#include "documents/Documents.h"
#include "documents/Numbering.h"

#include <QProcess>
#include <QtTest>

namespace kit {

inline Decimal4 d(const char* text) { return *Decimal4::parse(QString::fromUtf8(text)); }

inline Session clerk(const QString& name = QStringLiteral("张会计"))
{
    Session s;
    s.operatorName = name;
    return s;
}

struct Goods
{
    QString txm, ppgg, dw;
    const char* kcsl = "0";
    const char* kcje = "0";
    const char* kcjg = "0";
    const char* jj = "0";
    const char* xjls = "0";
    const char* xjpf = "0";
};

inline qint64 addGoods(Db& db, const Goods& g)
{
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcje, kcjg) VALUES (?,?,?,?,?,?,?,?,?,?)");
    q.add(QStringLiteral("水泥")).add(g.txm).add(g.ppgg).add(g.dw).add(d(g.jj)).add(d(g.xjls)).add(d(g.xjpf))
        .add(d(g.kcsl)).add(d(g.kcje)).add(d(g.kcjg)).exec();
    return q.lastInsertId();
}

// "kcsl kcje kcjg" of the first goods row with this code, exactly as stored.
inline QString stock(const Db& db, const QString& txm)
{
    Query q(db, "SELECT kcsl, kcje, kcjg FROM sp WHERE txm=? ORDER BY id");
    q.add(txm).exec();
    if (!q.next())
        return "none";
    return QStringLiteral("%1 %2 %3").arg(q.number("kcsl").toPlain(), exact2(q.number("kcje")),
                                          exact2(q.number("kcjg")));
}

inline qint64 count(const Db& db, const QString& sql, const QVariantList& args = {})
{
    return scalar(db, sql, args).toLongLong();
}

struct LineSpec
{
    QString txm;
    const char* sl;
    const char* jg; // nullptr: the kind's price of the goods
};

// Starts a document, stages the lines through the code lookup, saves it. The outcome of the
// save; QFAIL-style checks are left to the caller.
inline Outcome document(Db& db, const DocumentKind& kind, const Clock& clock, const QList<LineSpec>& lines,
                        SaveAction action = SaveAction::Finish, const QString& party = QStringLiteral("东方建材"),
                        std::optional<Decimal4> paid = std::nullopt, Decimal4 yhe = {},
                        QDate rq = {})
{
    const Outcome n = startDocument(db, kind, clock);
    if (!n.ok)
        return n;
    for (const LineSpec& l : lines) {
        const auto g = lookupCode(db, kind, l.txm);
        if (!g)
            return Outcome::refused("no goods " + l.txm);
        LineInput in{g->txm, g->ppgg, g->dw, d(l.sl), l.jg ? d(l.jg) : g->price, g->kcjg};
        const Outcome r = addLine(db, kind, n.detail, in);
        if (!r.ok)
            return r;
    }
    DocumentDraft draft;
    draft.dh = n.detail;
    draft.rq = rq.isValid() ? rq : clock.today();
    draft.party = party;
    draft.jsr = QStringLiteral("李四");
    draft.yhe = yhe;
    draft.paid = paid;
    return saveDocument(db, kind, draft, action, clerk(), clock);
}

// One run of huizhan-cli on the test's database as a given operator, on a fixed day.
struct Run
{
    int code = -1;
    QString out;
    QString lastError;
};

// One run of huizhan-cli with these arguments, in folder `dir` when one is given.
inline Run runCli(const QStringList& args, const QByteArray& input = {}, const QString& dir = {})
{
    QProcess p;
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(qEnvironmentVariable("HUIZHAN_CLI"), args);
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    const QStringList err = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    r.lastError = err.isEmpty() ? QString() : err.last();
    return r;
}

inline Run cli(const TestDb& t, const QStringList& args, const QByteArray& input = {},
               const QString& user = QStringLiteral("系统管理员"))
{
    // A server's backups go to the folder the command runs in.
    return runCli(QStringList{"--db", t.path(), "--user", user, "--password", "888", "--today", "2026-12-12"} + args,
                  input, t.dir());
}

} // namespace kit
