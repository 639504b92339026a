/*
 * Table-driven checks of checkDraft, which judges a DocumentDraft for a document kind and save
 * action without touching a database. Each row sets handler, party, line count, total, write-off
 * and paid amount, and expects either no result (accepted) or a refusal carrying a message and the
 * name of the offending field. The rows cover blank handler or party, missing lines, the
 * zero-total rule, and the sign and bound rules for payments, receipts and refunds, where amounts
 * are rounded to two decimals before comparing. Print skips the handler and party checks but not
 * the line or money checks.
 */
#include "documents/DocumentDraft.h"

#include <QtTest>

class TestDocumentChecks : public QObject
{
    Q_OBJECT

private slots:
    void checks_data()
    {
        QTest::addColumn<QString>("kind");
        // SaveAction is stored as int and cast back in checks().
        QTest::addColumn<int>("action"); // SaveAction
        QTest::addColumn<QString>("jsr");
        QTest::addColumn<QString>("party");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("hjje");
        QTest::addColumn<QString>("yhe");
        QTest::addColumn<QString>("paid"); // empty: equal to the payable / receivable
        // Empty message means checkDraft must accept the draft; field is empty for refusals about
        // lines.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        const int print = int(SaveAction::Print), hold = int(SaveAction::Hold), finish = int(SaveAction::Finish);

        // A handler of only spaces counts as blank.
        QTest::newRow("handler blank") << "purchase" << finish << "  " << "东方" << 1 << "10" << "0" << ""
                                       << "经办人不可为空！" << "jsr";
        QTest::newRow("supplier blank") << "purchase" << hold << "李四" << "" << 1 << "10" << "0" << ""
                                        << "厂商不可为空！" << "ghs";
        QTest::newRow("supplier of spaces") << "purchase" << finish << "李四" << "   " << 1 << "10" << "0" << ""
                                            << "厂商不可为空！" << "ghs";
        QTest::newRow("customer blank") << "retail" << finish << "李四" << "" << 1 << "10" << "0" << ""
                                        << "客户不可为空！" << "kh";
        // For a movement the party slot carries the movement reason, reported as field lx.
        QTest::newRow("reason blank") << "movement" << finish << "李四" << "" << 1 << "10" << "0" << ""
                                      << "异动原因不可为空！" << "lx";
        QTest::newRow("no lines") << "purchase" << finish << "李四" << "东方" << 0 << "0" << "0" << ""
                                  << "明细不可为空！" << "";
        // Print skips the handler and party checks, yet the next row shows it still needs a line.
        QTest::newRow("print skips handler and party") << "purchase" << print << "" << "" << 1 << "10" << "0"
                                                       << "" << "" << "";
        QTest::newRow("print needs a line") << "movement" << print << "" << "" << 0 << "0" << "0" << ""
                                            << "明细不可为空！" << "";
        // With a zero total both write-off and paid must be zero; here paid is given as 0
        // explicitly.
        QTest::newRow("zero total, all zero passes") << "purchase" << finish << "李四" << "东方" << 2 << "0"
                                                     << "0" << "0" << "" << "";
        QTest::newRow("zero total, write-off") << "purchase" << finish << "李四" << "东方" << 2 << "0" << "1"
                                               << "-1" << "总金额为零，抹零额只可为零！" << "yhe";
        QTest::newRow("zero total, paid") << "purchase" << finish << "李四" << "东方" << 2 << "0" << "0" << "5"
                                          << "总金额为零，实付额只可为零！" << "sfe";
        QTest::newRow("zero total, received") << "retail" << finish << "李四" << "散客" << 2 << "0" << "0" << "5"
                                              << "总金额为零，实收额只可为零！" << "sse";
        // For a payment (positive total) the write-off must lie from 0 up to the total.
        QTest::newRow("payment, negative write-off") << "purchase" << finish << "李四" << "东方" << 1 << "100"
                                                     << "-1" << "" << "付款单据，抹零额不可为负数！" << "yhe";
        QTest::newRow("payment, write-off above total") << "purchase" << finish << "李四" << "东方" << 1 << "100"
                                                        << "101" << "" << "付款单据，抹零额不可大于总金额！" << "yhe";
        QTest::newRow("payment, write-off equal to the total") << "purchase" << finish << "李四" << "东方" << 1
                                                               << "100" << "100" << "" << "" << "";
        // 10.004 rounds to 10.00, equal to the total, so it passes.
        QTest::newRow("payment, write-off of three decimals checked at two") << "purchase" << finish << "李四"
                                                                             << "东方" << 1 << "10" << "10.004"
                                                                             << "" << "" << "";
        // 0.505 rounds up to 0.51, above the total 0.50, so it is refused.
        QTest::newRow("payment, 0.505 rounds up past the total") << "purchase" << finish << "李四" << "东方" << 1
                                                                 << "0.5" << "0.505" << "" << "付款单据，抹零额不可大于总金额！"
                                                                 << "yhe";
        // Paid must lie from 0 up to the payable, which is total minus write-off.
        QTest::newRow("payment, negative paid") << "purchase" << finish << "李四" << "东方" << 1 << "100" << "0"
                                                << "-1" << "付款单据，实付额不可为负数！" << "sfe";
        // Payable is 100.5 − 0.5 = 100.00, and 100.01 exceeds it.
        QTest::newRow("payment, paid above payable") << "purchase" << finish << "李四" << "东方" << 1 << "100.5"
                                                     << "0.5" << "100.01" << "付款单据，实付额不可大于应付额！"
                                                     << "sfe";
        // Paying less than the payable is allowed; the rest is owed.
        QTest::newRow("payment, paid below payable leaves a debt") << "purchase" << finish << "李四" << "东方" << 1
                                                                   << "100.5" << "0.5" << "60" << "" << "";
        // Refund: total −100, write-off −0.5, payable −99.5; paid −99.5 sits within −99.5..0.
        QTest::newRow("refund -100/-0.5/-99.5 passes") << "purchase" << finish << "李四" << "东方" << 1 << "-100"
                                                       << "-0.5" << "-99.5" << "" << "";
        QTest::newRow("refund, write-off equal to the total") << "purchase" << finish << "李四" << "东方" << 1
                                                              << "-50" << "-50" << "" << "" << "";
        QTest::newRow("refund, write-off of three decimals checked at two") << "retail" << finish << "李四"
                                                                            << "散客" << 1 << "-10" << "-10.004"
                                                                            << "" << "" << "";
        QTest::newRow("receipt, write-off equal to the total") << "wholesale" << finish << "李四" << "甲公司" << 1
                                                               << "35.5" << "35.5" << "" << "" << "";
        // −120 lies below the payable −99.5, so it is refused.
        QTest::newRow("refund paid -120") << "purchase" << finish << "李四" << "东方" << 1 << "-100" << "-0.5"
                                          << "-120" << "退款单据，实付额不可小于应付额！" << "sfe";
        QTest::newRow("refund paid positive") << "purchase" << finish << "李四" << "东方" << 1 << "-50" << "0"
                                              << "10" << "退款单据，实付额不可为正数！" << "sfe";
        // Refund write-off must lie between the total and zero.
        QTest::newRow("refund positive write-off") << "purchase" << finish << "李四" << "东方" << 1 << "-50"
                                                   << "1" << "" << "退款单据，抹零额不可为正数！" << "yhe";
        QTest::newRow("refund write-off below total") << "purchase" << finish << "李四" << "东方" << 1 << "-50"
                                                      << "-51" << "" << "退款单据，抹零额不可小于总金额！" << "yhe";
        // Only retail finish uses the wording with a space after the comma; hold, print and
        // wholesale finish below use it without.
        QTest::newRow("retail finish: the till's spacing") << "retail" << finish << "李四" << "散客" << 1 << "100"
                                                           << "-1" << "" << "收款单据， 抹零额不可为负数！" << "yhe";
        QTest::newRow("retail hold") << "retail" << hold << "李四" << "散客" << 1 << "100" << "-1" << ""
                                     << "收款单据，抹零额不可为负数！" << "yhe";
        // Print still runs the money checks even with blank handler and party.
        QTest::newRow("retail print") << "retail" << print << "" << "" << 1 << "100" << "-1" << ""
                                      << "收款单据，抹零额不可为负数！" << "yhe";
        QTest::newRow("wholesale finish") << "wholesale" << finish << "李四" << "甲公司" << 1 << "100" << "-1" << ""
                                          << "收款单据，抹零额不可为负数！" << "yhe";
        // Receivable is 100 − 0.5 = 99.5; 120 exceeds it.
        QTest::newRow("retail received above receivable") << "retail" << finish << "李四" << "散客" << 1 << "100"
                                                          << "0.5" << "120" << "收款单据，实收额不可大于应收额！"
                                                          << "sse";
        // Retail refund receivable is −50, and −60 lies below it.
        QTest::newRow("retail refund received below") << "retail" << finish << "李四" << "散客" << 1 << "-50"
                                                      << "0" << "-60" << "退款单据，实收额不可小于应收额！" << "sse";
        QTest::newRow("retail refund received positive") << "retail" << hold << "李四" << "散客" << 1 << "-50"
                                                         << "0" << "1" << "退款单据，实收额不可为正数！" << "sse";
        // 100.004 rounds to 100.00, equal to the payable, so it passes.
        QTest::newRow("typed paid rounded before the check") << "purchase" << finish << "李四" << "东方" << 1
                                                             << "100" << "0" << "100.004" << "" << "";
        // A movement skips every money check, whatever the amounts.
        QTest::newRow("movement has no money checks") << "movement" << finish << "李四" << "报损" << 1 << "-80"
                                                      << "5" << "7" << "" << "";
    }
    void checks()
    {
        QFETCH(QString, kind);
        QFETCH(int, action);
        QFETCH(QString, jsr);
        QFETCH(QString, party);
        QFETCH(int, lines);
        QFETCH(QString, hjje);
        QFETCH(QString, yhe);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        QFETCH(QString, field);
        DocumentDraft d;
        d.jsr = jsr;
        d.party = party;
        d.lineCount = lines;
        d.hjje = *Decimal4::parse(hjje);
        d.yhe = *Decimal4::parse(yhe);
        // Left unset when blank, so checkDraft takes paid as equal to the payable or receivable.
        if (!paid.isEmpty())
            d.paid = *Decimal4::parse(paid);
        // Every kind code in the table must resolve, since the lookup is dereferenced.
        const auto r = checkDraft(*DocumentKind::byCode(kind), d, SaveAction(action));
        // No result means accepted and compares as an empty message.
        QCOMPARE(r ? r->message : QString(), message);
        if (r) {
            // Any returned result must be a refusal naming the expected field.
            QVERIFY(!r->ok);
            QCOMPARE(r->field, field);
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentChecks)
#include "tst_document_checks.moc"
