// Finishing a document (save, post, confirm the staging) against the bare SQL statements the
// finish performs, in the same run: a 50-line purchase and a 20-line sale.
//
//   build-*/bin/bench_post [goods] [documents]
#include "TestDb.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "documents/Documents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {

// "69" followed by i zero-padded to 11 digits: i = 42 gives "6900000000042", 13 characters.
QString codeOf(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }

void fillCatalogue(Db& db, int goods)
{
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcjg, kcje) "
                "VALUES (:lb,:txm,:ppgg,:dw,:jj,:xjls,:xjpf,:kcsl,:kcjg,:kcje)");
    // Every goods starts with 100 in stock at its cost price, so kcje is 100 × kcjg; for i = 3: jj
    // 8, retail 11, wholesale 10, kcje 800.
    for (int i = 0; i < goods; ++i) {
        q.bind(":lb", QStringLiteral("类别%1").arg(i % 40)).bind(":txm", codeOf(i));
        q.bind(":ppgg", QStringLiteral("商品%1").arg(i)).bind(":dw", QStringLiteral("个"));
        q.bind(":jj", Decimal4::fromInt(5 + i % 50)).bind(":xjls", Decimal4::fromInt(8 + i % 50));
        q.bind(":xjpf", Decimal4::fromInt(7 + i % 50)).bind(":kcsl", Decimal4::fromInt(100));
        q.bind(":kcjg", Decimal4::fromInt(5 + i % 50)).bind(":kcje", Decimal4::fromInt(100 * (5 + i % 50))).exec();
    }
    tx.commit();
}

// Stages n lines of consecutive goods under a fresh number (not timed).
QString stage(Db& db, const DocumentKind& kind, const Clock& clock, int first, int n)
{
    // detail carries the new document number.
    const QString dh = startDocument(db, kind, clock).detail;
    WriteTransaction tx(db);
    for (int i = 0; i < n; ++i) {
        const auto g = lookupCode(db, kind, codeOf(first + i));
        // Quantities cycle from 1 to 7.
        addLine(db, kind, dh, {g->txm, g->ppgg, g->dw, Decimal4::fromInt(1 + i % 7), g->price, g->kcjg});
    }
    tx.commit();
    return dh;
}

// The statements a finish needs, prepared once per document as the domain does.
void bareFinish(Db& db, const DocumentKind& kind, const QString& dh, const QDate& day)
{
    // Sale kinds carry cost columns on their lines and take stock out; purchase kinds add stock.
    const bool sales = kind.linesCarryCost;
    WriteTransaction tx(db);
    // Only staged lines (bj 'dz') are read, in entry order.
    Query lines(db, QStringLiteral("SELECT * FROM %1 WHERE dh=? AND bj='dz' ORDER BY id").arg(kind.lineTable));
    lines.add(dh).exec();
    struct L { QString txm, ppgg, dw; qint64 sl, jg, je, cbjg, cbje, maoli; };
    QList<L> ls;
    qint64 hjsl = 0, hjje = 0;
    while (lines.next()) {
        L l{lines.text("txm"), lines.text("ppgg"), lines.text("dw"), lines.integer("sl"), lines.integer("jg"),
            lines.integer("je"), sales ? lines.integer("cbjg") : 0, sales ? lines.integer("cbje") : 0,
            sales ? lines.integer("maoli") : 0};
        hjsl += l.sl;
        hjje += l.je;
        ls << l;
    }
    // Due and paid are both set to the line total, so the header leaves nothing owing.
    Query h(db, QStringLiteral("INSERT INTO %1 (dh, rq, kdrq, %2, hjsl, hjje, yhe, %3, %4, qk, jsr, zhidan, bz, shbj) "
                               "VALUES (?,?,?,?,?,?,0,?,?,0,?,?,'','已审核')")
                    .arg(kind.headerTable, kind.partyField, kind.dueField, kind.paidField));
    h.add(dh).add(day.toString(Qt::ISODate)).add(day.toString(Qt::ISODate)).add("东方").add(hjsl).add(hjje)
        .add(hjje).add(hjje).add("李四").add("张会计").exec();
    const QString cost = sales ? ", cbjg, cbje, maoli" : "";
    const QString costV = sales ? ", :cbjg, :cbje, :maoli" : "";
    Query led(db, QStringLiteral("INSERT INTO %1 (rq, dh, txm, ppgg, dw, sl, jg, je, %2, jsr%3) VALUES "
                                 "(:rq,:dh,:txm,:ppgg,:dw,:sl,:jg,:je,:p,:jsr%4)")
                      .arg(kind.ledgerTable, kind.partyField, cost, costV));
    // Prepared once and reused for every line.
    Query find(db, "SELECT id, kcsl, kcjg, kcje FROM sp WHERE ppgg=:ppgg AND txm=:txm AND dw=:dw ORDER BY id LIMIT 1");
    Query upd(db, "UPDATE sp SET kcsl=:kcsl, kcjg=:kcjg, kcje=:kcje WHERE id=:id");
    for (const L& l : ls) {
        led.bind(":rq", day.toString(Qt::ISODate)).bind(":dh", dh).bind(":txm", l.txm).bind(":ppgg", l.ppgg);
        led.bind(":dw", l.dw).bind(":sl", QVariant(l.sl)).bind(":jg", QVariant(l.jg)).bind(":je", QVariant(l.je));
        led.bind(":p", "东方").bind(":jsr", "李四");
        if (sales)
            led.bind(":cbjg", QVariant(l.cbjg)).bind(":cbje", QVariant(l.cbje)).bind(":maoli", QVariant(l.maoli));
        led.exec();
        find.bind(":ppgg", l.ppgg).bind(":txm", l.txm).bind(":dw", l.dw).exec();
        find.next();
        const qint64 id = find.integer("id"), kcsl = find.integer("kcsl"), kcjg = find.integer("kcjg"),
                     kcje = find.integer("kcje");
        // Releases the previous result so the statement can run again for the next line.
        find.raw().finish();
        // The same arithmetic as the rules, without their branches.
        const qint64 nsl = sales ? kcsl - l.sl : kcsl + l.sl;
        const qint64 nje = sales ? kcjg * nsl / 10000 : kcje + l.je;
        const qint64 njg = (!sales && nsl != 0) ? nje * 10000 / nsl : kcjg;
        upd.bind(":kcsl", QVariant(nsl)).bind(":kcjg", QVariant(njg)).bind(":kcje", QVariant(nje))
            .bind(":id", QVariant(id)).exec();
    }
    Query pay(db, QStringLiteral("INSERT INTO %1 (rq, dh, %2, je, jsr, bz, shbj) VALUES (?,?,?,?,?,?,'已审核')")
                      .arg(kind.moneyTable, kind.partyField));
    pay.add(day.toString(Qt::ISODate)).add(dh).add("东方").add(hjje).add("李四").add(kind.moneyRemark).exec();
    // The staged lines become confirmed, then lines marked 'ds' are deleted, all in the one
    // transaction.
    Query conf(db, QStringLiteral("UPDATE %1 SET bj='yz' WHERE dh=? AND bj='dz'").arg(kind.lineTable));
    conf.add(dh).exec();
    Query del(db, QStringLiteral("DELETE FROM %1 WHERE dh=? AND bj='ds'").arg(kind.lineTable));
    del.add(dh).exec();
    tx.commit();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // Upper middle for an even count; an empty list gives 0.
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void run(Db& db, const DocumentKind& kind, int lines, int goods, int documents, FixedClock& clock)
{
    Session who;
    who.operatorName = QStringLiteral("张会计");
    QList<double> ours, bare;
    for (int d = 0; d < documents; ++d) {
        // Alternate so both see the same cache and file growth.
        const int first = (d * lines * 2) % (goods - 2 * lines);
        const QString a = stage(db, kind, clock, first, lines);
        DocumentDraft draft;
        draft.dh = a;
        draft.rq = clock.today();
        draft.party = QStringLiteral("东方");
        draft.jsr = QStringLiteral("李四");
        QElapsedTimer t;
        t.start();
        // Only the finish itself is timed; staging happened before.
        const Outcome r = saveDocument(db, kind, draft, SaveAction::Finish, who, clock);
        ours << t.nsecsElapsed() / 1e6;
        // The first refusal ends this kind's run without printing its figures.
        if (!r.ok) {
            std::fprintf(stderr, "finish refused: %s\n", qPrintable(r.message));
            return;
        }
        const QString b = stage(db, kind, clock, first + lines, lines);
        t.restart();
        bareFinish(db, kind, b, clock.today());
        bare << t.nsecsElapsed() / 1e6;
    }
    const double o = median(ours), b = median(bare);
    std::printf("%-10s %2d lines: finish %.2f ms, bare SQL %.2f ms, ratio %.2f (median of %d)\n",
                qPrintable(kind.code), lines, o, b, b > 0 ? o / b : 0.0, documents);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int documents = argc > 2 ? std::atoi(argv[2]) : 31;
    TestDb t;
    fillCatalogue(t.db(), goods);
    FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    // Spread over days so the 999-a-day limit never stops a long run.
    for (int round = 0; round < 2; ++round) {
        // Round 0 runs on the 12th and round 1 on the 13th.
        clock.setDate(QDate(2026, 12, 12).addDays(round));
        run(t.db(), DocumentKind::purchase(), 50, goods, documents, clock);
        run(t.db(), DocumentKind::retail(), 20, goods, documents, clock);
    }
    return 0;
}
