// Random sequences of payments, 反审, edits, deletes and document un-audits and re-finishes,
// against a model kept apart from the program: after every step each document's paid amount
// equals what was paid with the document plus its audited later payments, and its debt equals
// the payable less that. The seed is printed; HUIZHAN_SEED=<n> replays a failing run.

#include "FinanceTestKit.h"

#include "finance/FinanceMessages.h"

#include <QRandomGenerator>

using namespace fin;

namespace {

// Model of one finished document. It holds the kind, the money side, dh, the payable it was
// finished with and whether it is audited now. An audited document takes its paid amount from its
// audited model payments; a held one reports heldPaid.
struct ModelDoc
{
    const DocumentKind* kind;
    const MoneySide* side;
    QString dh;
    Decimal4 due;
    // Every starting document is finished, so each one begins audited.
    bool audited = true;
    Decimal4 heldPaid; // a held document keeps the paid amount it had (what finishing pays)
};

// Model of one payment row: the document it belongs to, its rounded amount and its audit mark.
// Only audited rows add to the document's paid amount.
struct ModelPayment
{
    int doc; // index into docs
    Decimal4 je;
    bool audited;
};

} // namespace

class TestPaymentProperty : public QObject
{
    Q_OBJECT
    FixedClock clock;

    // Documents are appended only at the start, so the indices kept in ModelPayment::doc stay
    // valid for the whole run.
    QList<ModelDoc> docs;
    // Ids come from two separate tables, so the side index is part of the key to keep the two
    // sides' rows apart.
    QMap<QPair<int, qint64>, ModelPayment> payments; // (side 0/1, id) -> payment
    // Seeded once in randomSequences, so the same seed replays the same sequence of choices.
    QRandomGenerator rng;

    // Gives the first element of a payment key: 0 for the payments side and 1 for any other side.
    int sideIndex(const MoneySide* s) { return s == &MoneySide::payments() ? 0 : 1; }

    // What the program should show as paid. A held document reports what it had at its 反审. An
    // audited one reports the sum of its audited model payments; for example, audited 300 and −50
    // plus an un-audited 100 give 250.
    Decimal4 expectedPaid(int i)
    {
        if (!docs[i].audited)
            return docs[i].heldPaid;
        Decimal4 sum;
        for (const ModelPayment& p : payments)
            if (p.doc == i && p.audited)
                sum += p.je;
        return sum;
    }

    // Every document against the model, and the payment tables against it.
    void verify(int step, const QString& what)
    {
        const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(what);
        // For each document, its row must exist, paid must match the model, qk must equal due −
        // paid, due must be unchanged and shbj must match the audit flag.
        for (int i = 0; i < docs.size(); ++i) {
            const ModelDoc& m = docs[i];
            // The column and table names come from the side, so one query serves both purchase and
            // sales documents.
            Query q(t->db(), QStringLiteral("SELECT %1, %2, qk, shbj FROM %3 WHERE dh=?")
                                 .arg(m.side->dueField, m.side->paidField, m.side->docTable));
            q.add(m.dh).exec();
            QVERIFY2(q.next(), qPrintable(where));
            const Decimal4 paid = expectedPaid(i);
            QVERIFY2(q.number(m.side->paidField) == paid,
                     qPrintable(QStringLiteral("%1: %2 paid %3, expected %4").arg(where, m.dh,
                                q.number(m.side->paidField).toPlain(), paid.toPlain())));
            QVERIFY2(q.number("qk") == q.number(m.side->dueField) - q.number(m.side->paidField),
                     qPrintable(where + ": qk is not due − paid on " + m.dh));
            QVERIFY2(q.number(m.side->dueField) == m.due, qPrintable(where));
            QCOMPARE(q.text("shbj") == QStringLiteral("已审核"), m.audited);
        }
        // Each side's payment table must hold exactly the model's rows. Every row must be known to
        // the model with matching dh, je and shbj. The row count must also match, which catches
        // rows the model dropped but the program kept.
        for (const MoneySide* s : {&MoneySide::payments(), &MoneySide::receipts()}) {
            Query q(t->db(), QStringLiteral("SELECT id, dh, je, shbj FROM %1").arg(s->table));
            q.exec();
            int rows = 0;
            while (q.next()) {
                ++rows;
                const auto key = qMakePair(sideIndex(s), q.integer("id"));
                QVERIFY2(payments.contains(key), qPrintable(where + ": unexpected payment row"));
                const ModelPayment& p = payments[key];
                QCOMPARE(q.text("dh"), docs[p.doc].dh);
                QVERIFY2(q.number("je") == p.je, qPrintable(where));
                QCOMPARE(q.text("shbj") == QStringLiteral("已审核"), p.audited);
            }
            int expected = 0;
            // Counts the model's keys on this side; each match adds one through the bool.
            for (auto it = payments.cbegin(); it != payments.cend(); ++it)
                expected += it.key().first == sideIndex(s);
            QVERIFY2(rows == expected, qPrintable(where + ": payment rows differ"));
        }
    }

    // A random amount, two or three decimals (three get rounded), never zero after rounding.
    QString amountText()
    {
        for (;;) {
            // Draws from −300000 up to 1299999 thousandths, so amounts run from −300 to just under
            // 1300 and can be refunds.
            const qint64 thousandths = qint64(rng.bounded(1600000)) - 300000;
            const QString text = Decimal4::fromRaw(thousandths * 10).toPlain();
            // Amounts that round to zero, such as 0.004, are drawn again, because add refuses
            // them.
            if (!Payments::typedAmount(text)->isZero())
                return text;
        }
    }

    // A document takes payments only while it is audited and its debt is not exactly zero. A
    // negative debt still counts as open: due 1000 with 1000 paid is closed, but 1200 paid is
    // open.
    bool isOpen(int i)
    {
        return docs[i].audited && !(docs[i].due - expectedPaid(i)).isZero();
    }

    // Created inside randomSequences, so verify and recordPosting may only run after that point.
    std::unique_ptr<TestDb> t;

    // Reads every payment row on dh and records each one as audited. Rows already in the map are
    // overwritten, because QMap::insert replaces the value stored under an existing key.
    void recordPosting(int i, const QString& dh)
    {
        // Posting wrote the amount paid with the document as one audited row.
        Query q(t->db(), QStringLiteral("SELECT id, je FROM %1 WHERE dh=?").arg(docs[i].side->table));
        q.add(dh).exec();
        while (q.next())
            payments.insert(qMakePair(sideIndex(docs[i].side), q.integer("id")), ModelPayment{i, q.number("je"), true});
    }

private slots:
    void randomSequences()
    {
        // HUIZHAN_SEED, when it is set, overrides the fixed default, so a failing run can be
        // replayed.
        const quint32 seed = qEnvironmentVariableIsSet("HUIZHAN_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("HUIZHAN_SEED"))
                                 : 20261212u;
        qInfo("payment property seed %u (set HUIZHAN_SEED to replay)", seed);
        rng.seed(seed);
        t = std::make_unique<TestDb>();
        Db& db = t->db();
        // One goods item, used on every starting document.
        kit::addGoods(db, {"SN425", "水泥425", "包", "1000", "10000", "10", "10", "20", "15"});
        struct Start
        {
            const DocumentKind* kind;
            const char* sl;
            std::optional<Decimal4> paid;
        };
        // Five starts: three purchases (one with a negative quantity, one with paid left unset), a
        // retail document with 50 paid and a wholesale document. Together they give both sides
        // several documents.
        const QList<Start> starts{{&DocumentKind::purchase(), "100", d("0")},
                                  {&DocumentKind::purchase(), "30", std::nullopt},
                                  {&DocumentKind::purchase(), "-5", d("0")},
                                  {&DocumentKind::retail(), "10", d("50")},
                                  {&DocumentKind::wholesale(), "40", d("0")}};
        for (const Start& s : starts) {
            // Finishing posts the document. r.detail carries the new dh, which then keys the model
            // document and every query on it.
            const Outcome r = kit::document(db, *s.kind, clock, {{"SN425", s.sl, nullptr}}, SaveAction::Finish,
                                            s.kind->id == DocKindId::Purchase ? QStringLiteral("东方建材")
                                                                              : QStringLiteral("张三"),
                                            s.paid);
            QVERIFY2(r.ok, qPrintable(r.message));
            const MoneySide* side = s.kind->id == DocKindId::Purchase ? &MoneySide::payments() : &MoneySide::receipts();
            // due is read from the header the program wrote rather than computed here.
            const auto h = readHeader(db, *s.kind, r.detail);
            docs << ModelDoc{s.kind, side, r.detail, h->due, true, {}};
            // The payment rows written while posting enter the model as audited payments.
            recordPosting(docs.size() - 1, r.detail);
        }
        // Step 0 checks the starting state before any random operation.
        verify(0, "start");

        const int steps = 400;
        for (int step = 1; step <= steps; ++step) {
            // op selects the operation: below 35 pay, up to 54 反审, up to 74 edit, up to 87 delete.
            // The remaining 12 either un-audit the document or finish it again, depending on its
            // current state.
            const int op = int(rng.bounded(100));
            const int i = int(rng.bounded(docs.size()));
            ModelDoc& m = docs[i];
            const int s = sideIndex(m.side);
            // Ids of every payment on the chosen document's side. The picked id may therefore
            // belong to another document of that side.
            QList<qint64> ids;
            for (auto it = payments.cbegin(); it != payments.cend(); ++it)
                if (it.key().first == s)
                    ids << it.key().second;
            // 0 means the side has no payments. The branches below then skip the step with
            // continue, which also skips verify for that step.
            const qint64 id = ids.isEmpty() ? 0 : ids.at(int(rng.bounded(ids.size())));
            QString what;
            if (op < 35) { // pay
                const QString amount = amountText();
                what = "pay " + amount + " on " + m.dh;
                const Outcome r = Payments::add(db, *m.side, draft(m.dh, amount));
                // The model decides the outcome: add must succeed exactly when the document is
                // open. A refused add leaves the model unchanged.
                if (isOpen(i)) {
                    QVERIFY2(r.ok, qPrintable(what + ": " + r.message));
                    // r.detail holds the new payment id. The model stores the rounded amount from
                    // typedAmount, not the typed text.
                    payments.insert(qMakePair(s, r.detail.toLongLong()),
                                    ModelPayment{i, *Payments::typedAmount(amount), true});
                } else {
                    QVERIFY2(!r.ok, qPrintable(what + " was accepted"));
                }
            } else if (op < 55) { // 反审
                if (!id)
                    continue;
                what = QStringLiteral("unaudit %1").arg(id);
                ModelPayment& p = payments[qMakePair(s, id)];
                const Outcome r = Payments::unaudit(db, *m.side, id);
                // Only an audited payment can be un-audited; a second attempt gives
                // AlreadyUnaudited. Either way the payment ends un-audited.
                QCOMPARE(r.ok, p.audited);
                if (!r.ok)
                    QCOMPARE(r.message, FinMsg::AlreadyUnaudited);
                p.audited = false;
            } else if (op < 75) { // 修改, possibly onto another document of the side
                if (!id)
                    continue;
                ModelPayment& p = payments[qMakePair(s, id)];
                int target = int(rng.bounded(docs.size()));
                // Redraws until the target is on the same side. This always ends, because the
                // current document qualifies.
                while (docs[target].side != m.side)
                    target = int(rng.bounded(docs.size()));
                const QString amount = amountText();
                what = QStringLiteral("edit %1 to %2 on %3").arg(id).arg(amount, docs[target].dh);
                // Openness is measured before the edit, while this payment is still un-audited and
                // so not counted.
                const bool open = isOpen(target);
                const Outcome r = Payments::edit(db, *m.side, id, draft(docs[target].dh, amount));
                // An audited payment is refused with AuditedNoEdit and the model is unchanged. An
                // un-audited one moved onto a closed document is refused. Otherwise it moves to
                // the target with the new amount and counts as audited.
                if (p.audited) {
                    QCOMPARE(r.message, FinMsg::AuditedNoEdit);
                } else if (!open) {
                    QVERIFY2(!r.ok, qPrintable(what + " was accepted"));
                } else {
                    QVERIFY2(r.ok, qPrintable(what + ": " + r.message));
                    p = ModelPayment{target, *Payments::typedAmount(amount), true};
                }
            } else if (op < 88) { // 删除
                if (!id)
                    continue;
                what = QStringLiteral("delete %1").arg(id);
                // Delete must succeed whether or not the payment is audited.
                QVERIFY(Payments::remove(db, *m.side, id).ok);
                payments.remove(qMakePair(s, id));
            } else if (m.audited) { // the document's 反审: every payment of it goes
                what = "unaudit document " + m.dh;
                const Decimal4 paid = expectedPaid(i);
                const Outcome r = unauditDocument(db, *m.kind, m.dh);
                QVERIFY2(r.ok, qPrintable(what + ": " + r.message));
                for (auto it = payments.begin(); it != payments.end();)
                    it = it.value().doc == i ? payments.erase(it) : std::next(it);
                m.audited = false;
                m.heldPaid = paid;
            } else { // finishing the held document again, paying a random amount with it
                // Finishing accepts a paid amount between zero and the payable.
                const Decimal4 paid = (m.due * Decimal4::fromRaw(qint64(rng.bounded(101)) * 100)).round2();
                what = "finish " + m.dh + " paying " + paid.toPlain();
                // The held document must be opened before it can be saved again.
                QVERIFY(openHeld(db, *m.kind, m.dh).ok);
                DocumentDraft dd;
                dd.dh = m.dh;
                dd.editing = true;
                dd.rq = clock.today();
                dd.party = m.kind->id == DocKindId::Purchase ? QStringLiteral("东方建材") : QStringLiteral("张三");
                dd.jsr = QStringLiteral("李四");
                dd.paid = paid;
                const Outcome r = saveDocument(db, *m.kind, dd, SaveAction::Finish, kit::clerk(), clock);
                QVERIFY2(r.ok, qPrintable(what + ": " + r.message));
                m.audited = true;
                // The rows written by this posting become audited model payments. heldPaid is no
                // longer read once audited is true.
                recordPosting(i, m.dh);
            }
            verify(step, what);
            // Stops at the first failed step, so the warning's step and seed point at the first
            // divergence.
            if (QTest::currentTestFailed()) {
                qWarning("failed at step %d with seed %u", step, seed);
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPaymentProperty)
#include "tst_payment_property.moc"
