/*
 * Runs the master-data layer's add, update, rename, remove, query and totals calls against a
 * TestDb and checks the rows they leave, the Outcome they return and the list SQL they build.
 * Data-driven slots feed one body several rows through QTest columns, so categories and units, or
 * suppliers and customers, share one test as they share one implementation. Each slot builds its
 * own TestDb, so no rows pass from one slot to the next. Query tests build a filter with where or
 * categoryWhere, turn it into SQL with listSql and run it through the names helper, which binds
 * the filter's args in order. Numbers are read back as Decimal4 text such as 12.35.
 */
#include "TestDb.h"
#include "masterdata/Employees.h"
#include "masterdata/Goods.h"
#include "masterdata/NameLists.h"
#include "masterdata/Parties.h"

#include <QtTest>

using MasterData::Texts;

namespace {

// Builds an article's Texts with lb fixed to 管材 and only name, code and unit set; every other
// field is left out and so is left to Goods::add.
Texts article(const QString& name, const QString& code, const QString& unit)
{
    return {{"lb", "管材"}, {"ppgg", name}, {"txm", code}, {"dw", unit}};
}

// Rows of a condition, as names of the given field in list order.
QStringList names(Db& db, const QString& sql, const MasterData::SqlFilter& f, const QString& field)
{
    // Binds each entry of f.args to the SQL's placeholders in the order it appears, so listSql and
    // where must agree on that order; each row then yields the text of one field, in the SQL's own
    // row order.
    Query q(db, sql);
    for (const QVariant& a : f.args)
        q.add(a);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(field);
    return out;
}

// The adds in these tests return the new row's id in Outcome::detail, which later update, rename
// and remove calls take as their id.
qint64 idOf(const Outcome& r) { return r.detail.toLongLong(); }

} // namespace

class TestMasterData : public QObject
{
    Q_OBJECT
private slots:
    // --- categories and units: one implementation for both lists
    void nameLists_data()
    {
        // One body runs for both name lists: each row gives a table name, and byTable maps it to
        // the kind whose messages the checks compare against.
        QTest::addColumn<QString>("table");
        QTest::newRow("categories") << "lb";
        QTest::newRow("units") << "dw";
    }
    void nameLists()
    {
        QFETCH(QString, table);
        // byTable's result is dereferenced directly, so each row's table must be one byTable
        // knows.
        const NameListKind& kind = *NameListKind::byTable(table);
        TestDb t;
        // The padded name is stored trimmed, so the list shows 水泥 and the later unpadded 水泥 counts
        // as the same name.
        const Outcome first = NameLists::add(t.db(), kind, "  水泥 ");
        QVERIFY(first.ok);
        QCOMPARE(NameLists::names(t.db(), kind), QStringList{"水泥"});

        const Outcome again = NameLists::add(t.db(), kind, "水泥");
        // A duplicate fails with the kind's own duplicateName text and counts as a warning; an
        // empty name also fails but is not a warning, so the two failures can be told apart.
        QVERIFY(!again.ok);
        QCOMPARE(again.message, kind.duplicateName);
        QVERIFY(MasterData::isWarning(again));

        // Spaces only trim to an empty name.
        const Outcome empty = NameLists::add(t.db(), kind, "   ");
        QCOMPARE(empty.message, kind.emptyName);
        QVERIFY(!MasterData::isWarning(empty));

        // A quote in a name is stored as typed and still counts as a duplicate.
        QVERIFY(NameLists::add(t.db(), kind, "O'Neil").ok);
        QCOMPARE(NameLists::add(t.db(), kind, "O'Neil").message, kind.duplicateName);

        // Renaming onto another name is accepted; the list keeps id order.
        const Outcome second = NameLists::add(t.db(), kind, "钢材");
        // Trace: ids run 水泥 (first), O'Neil, 钢材 (second); renaming the second to a padded 水泥
        // stores it trimmed without the duplicate refusal add gives, so 水泥 shows twice with O'Neil
        // between.
        QVERIFY(NameLists::rename(t.db(), kind, idOf(second), " 水泥 ").ok);
        QCOMPARE(NameLists::names(t.db(), kind), (QStringList{"水泥", "O'Neil", "水泥"}));
        // Rename refuses an empty name with the same message add uses.
        QCOMPARE(NameLists::rename(t.db(), kind, idOf(second), "").message, kind.emptyName);

        // Removing by the first id leaves the other two in id order.
        QVERIFY(NameLists::remove(t.db(), kind, idOf(first)).ok);
        QCOMPARE(NameLists::names(t.db(), kind), (QStringList{"O'Neil", "水泥"}));
    }

    void deletingACategoryKeepsTheGoodsText()
    {
        TestDb t;
        const Outcome c = NameLists::add(t.db(), NameListKind::categories(), "管材");
        QVERIFY(Goods::add(t.db(), article("PVC管", "PVCG", "根")).ok);
        // sp.lb still reads 管材 after the category row is removed, so goods rows are not touched by
        // removing a category.
        QVERIFY(NameLists::remove(t.db(), NameListKind::categories(), idOf(c)).ok);
        QCOMPARE(scalar(t.db(), "SELECT lb FROM sp").toString(), QString("管材"));
    }

    // --- goods
    void goodsRequiredFields_data()
    {
        // Each row blanks one required field with spaces, which trim to empty, and names the
        // message and field the add must report.
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("category") << "lb" << Goods::Msg::EmptyCategory;
        QTest::newRow("name") << "ppgg" << Goods::Msg::EmptyName;
        QTest::newRow("code") << "txm" << Goods::Msg::EmptyCode;
        QTest::newRow("unit") << "dw" << Goods::Msg::EmptyUnit;
    }
    void goodsRequiredFields()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        TestDb t;
        Texts v = article("PVC管", "PVCG", "根");
        v[emptied] = "  ";
        v["jj"] = "abc"; // a required field's message comes first
        // The add must fail before writing anything: sp stays empty and the failure is not a
        // warning.
        const Outcome r = Goods::add(t.db(), v);
        QCOMPARE(r.message, message);
        QCOMPARE(r.field, emptied);
        QVERIFY(!MasterData::isWarning(r));
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 0);
    }

    void goodsNumbers_data()
    {
        // typed goes into every one of Goods::numberFields; stored is the text toPlain gives back,
        // which drops trailing zeros, as the 12.3 row shows.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("four decimals rounded to two") << "12.3456" << "12.35";
        QTest::newRow("one decimal stays") << "12.3" << "12.3";
        // 1.005 lies exactly on the half at two decimals, and the tie goes up to 1.01.
        QTest::newRow("half away from zero") << "1.005" << "1.01";
        QTest::newRow("empty is zero") << "" << "0";
        QTest::newRow("lone point is zero") << "." << "0";
        // The full-width digits and the full-width point 。 are read as 12.5.
        QTest::newRow("full-width digits") << "１２。５" << "12.5";
    }
    void goodsNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestDb t;
        Texts v = article("PVC管", "PVCG", "根");
        // Every number field gets the same text, so one row checks the rule for all of them at
        // once.
        for (const QString& f : Goods::numberFields())
            v[f] = typed;
        const Outcome r = Goods::add(t.db(), v);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), "SELECT * FROM sp");
        q.exec();
        QVERIFY(q.next());
        for (const QString& f : Goods::numberFields())
            QCOMPARE(q.number(f).toPlain(), stored);
    }

    void goodsStockValue()
    {
        TestDb t;
        Texts v = article("瓷砖", "CZ", "片");
        v["kcsl"] = "3";
        v["kcjg"] = "2.5";
        v["kcje"] = "999"; // never taken as typed
        // kcje is derived from kcsl × kcjg, whatever was typed for it: 3 × 2.5 = 7.5, and the
        // column holds it scaled by 10000, so the raw value is 75000.
        const Outcome r = Goods::add(t.db(), v);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(scalar(t.db(), "SELECT kcje FROM sp").toLongLong(), qint64(75000));

        // The value is rounded to two decimals, and follows an edit of quantity or price.
        QVERIFY(Goods::update(t.db(), idOf(r), {{"kcsl", "3.333"}, {"kcjg", "1.11"}}).ok);
        // update rounds 3.333 to 3.33 before multiplying; the product rounds to 3.70, which
        // toPlain prints as 3.7.
        QCOMPARE(Decimal4::fromRaw(scalar(t.db(), "SELECT kcje FROM sp").toLongLong()).toPlain(),
                 QString("3.7")); // 3.33 × 1.11 = 3.6963
    }

    // What the dialog's number boxes would not take: only digits and one point, no minus.
    void goodsNotANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("two points") << "1.2.3" << "零售单价必须是数字！";
        // Spaces around the digits are refused here rather than trimmed, unlike the text fields.
        QTest::newRow("spaces") << " 8 " << "零售单价必须是数字！";
        QTest::newRow("plus sign") << "+5" << "零售单价必须是数字！";
        // A thirteen-digit whole part gets the not-a-number message, not a separate range message.
        QTest::newRow("thirteen whole digits") << "1234567890123" << "零售单价必须是数字！";
        // A leading minus, even with no digits after it, gets the negative message rather than the
        // not-a-number one, so the sign is judged first.
        QTest::newRow("minus") << "-1" << "零售单价不可为负数！";
        QTest::newRow("lone minus") << "-" << "零售单价不可为负数！";
    }
    void goodsNotANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestDb t;
        Texts v = article("瓷砖", "CZ", "片");
        // Only xjls is set wrongly, so each message and the reported field belong to it, and the
        // refusal leaves sp empty.
        v["xjls"] = typed;
        const Outcome r = Goods::add(t.db(), v);
        QVERIFY(!r.ok);
        QCOMPARE(r.field, QString("xjls"));
        QCOMPARE(r.message, message);
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp").toInt(), 0);
    }

    // An edit keeps the sign of a stock driven below zero, as the dialog's box does, and takes
    // no minus where the stored value has none.
    void goodsEditTakesMinusOnlyWhereStoredNegative()
    {
        TestDb t;
        const qint64 id = Goods::add(t.db(), article("瓷砖", "CZ", "片")).detail.toLongLong();
        // Writes kcsl raw: -30000 is -3 at four decimals, so the stored stock is negative before
        // the edit.
        t.db().exec(QStringLiteral("UPDATE sp SET kcsl = -30000 WHERE id = %1").arg(id));
        // Because the stored kcsl is below zero, the edit takes -5, stored raw as -50000.
        QVERIFY(Goods::update(t.db(), id, {{"kcsl", "-5"}}).ok);
        QCOMPARE(scalar(t.db(), "SELECT kcsl FROM sp").toLongLong(), -50000);
        // jj was stored as 0, so the same minus is refused there with jj's own message.
        const Outcome r = Goods::update(t.db(), id, {{"jj", "-1"}});
        QCOMPARE(r.message, QString("采购单价不可为负数！"));
    }

    // Without a code the name's simple code is taken, as the dialog fills the code box.
    void goodsCodeFromName()
    {
        TestDb t;
        // With no txm key at all, the code comes from the trimmed ppgg with letters upper-cased
        // and 管 giving G, so ' PVC管 20mm' becomes 'PVCG 20MM'.
        const Outcome r = Goods::add(t.db(), {{"lb", "管材"}, {"ppgg", " PVC管 20mm"}, {"dw", "根"}});
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(scalar(t.db(), "SELECT txm FROM sp").toString(), QString("PVCG 20MM"));
        // A code given empty is still refused.
        QCOMPARE(Goods::add(t.db(), {{"lb", "管材"}, {"ppgg", "钢管"}, {"txm", ""}, {"dw", "根"}}).message,
                 Goods::Msg::EmptyCode);
    }

    void goodsDuplicateTriple()
    {
        TestDb t;
        // Duplicates are judged on the trimmed triple of ppgg, txm and dw; the refusal is reported
        // on txm and as a warning.
        QVERIFY(Goods::add(t.db(), article("PVC管 20mm", "PVCG 20MM", "根")).ok);
        // Surrounding spaces do not make another article.
        const Outcome dup = Goods::add(t.db(), article(" PVC管 20mm ", "PVCG 20MM", " 根"));
        QCOMPARE(dup.message, Goods::Msg::Duplicate);
        QCOMPARE(dup.field, QString("txm"));
        QVERIFY(MasterData::isWarning(dup));
        // Another unit, or the code or the name alone repeating, is another article.
        QVERIFY(Goods::add(t.db(), article("PVC管 20mm", "PVCG 20MM", "米")).ok);
        QVERIFY(Goods::add(t.db(), article("PVC管 25mm", "PVCG 20MM", "根")).ok);
        const Outcome other = Goods::add(t.db(), article("PVC管 20mm", "X1", "根"));
        QVERIFY(other.ok);
        // Editing into a copy of another article's triple is accepted.
        QVERIFY(Goods::update(t.db(), idOf(other), {{"txm", "PVCG 20MM"}}).ok);
        // The update was not refused, so two rows now hold the same triple, which the count of 2
        // proves.
        QCOMPARE(scalar(t.db(), "SELECT count(*) FROM sp WHERE txm = 'PVCG 20MM' AND "
                                "ppgg = 'PVC管 20mm' AND dw = '根'")
                     .toInt(),
                 2);
    }

    void goodsEditKeepsUntouchedFields()
    {
        TestDb t;
        Texts v = article("镀锌管", "DXG", "根");
        v["jj"] = "10";
        v["ms"] = "4分";
        const Outcome r = Goods::add(t.db(), v);
        // Only the keys passed to update are written: jj stays 10, xjls rounds from 15.555 to
        // 15.56, and ms is stored trimmed.
        QVERIFY(Goods::update(t.db(), idOf(r), {{"xjls", "15.555"}, {"ms", " 6分 "}}).ok);
        Query q(t.db(), "SELECT * FROM sp");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.number("jj").toPlain(), QString("10"));
        QCOMPARE(q.number("xjls").toPlain(), QString("15.56"));
        QCOMPARE(q.text("ms"), QString("6分"));
        // An edit still checks each required field it is given.
        QCOMPARE(Goods::update(t.db(), idOf(r), {{"dw", " "}}).message, Goods::Msg::EmptyUnit);
        // An id with no row gives NothingToEdit rather than a success.
        QCOMPARE(Goods::update(t.db(), 999, {{"ms", "x"}}).message, Goods::Msg::NothingToEdit);
        // A key that is not a goods field is reported as the failing field.
        QCOMPARE(Goods::add(t.db(), {{"nosuch", "1"}}).field, QString("nosuch"));
    }

    void goodsQuery_data()
    {
        // Each row sets the three text filters and a stock filter; by the rows, 0 adds no stock
        // condition, 1 keeps stock above zero, 2 stock equal to zero and 3 stock below zero.
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("txm");
        QTest::addColumn<QString>("ppgg");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("found");
        // Name order is pinyin order: 瓷 (ci) stands among the C words, before O and P.
        const QStringList all{"100%纯铜", "瓷砖_白", "瓷砖a白", "O'Brien阀", "PVC管"};
        QTest::newRow("everything") << "" << "" << "" << 0 << all;
        QTest::newRow("quote") << "" << "" << "'" << 0 << QStringList{"O'Brien阀"};
        QTest::newRow("percent") << "" << "" << "%" << 0 << QStringList{"100%纯铜"};
        // The underscore finds only 瓷砖_白 and not 瓷砖a白, and the quote and percent rows find only
        // their own names, so typed characters are matched literally.
        QTest::newRow("underscore is no wildcard") << "" << "" << "_" << 0
                                                   << QStringList{"瓷砖_白"};
        QTest::newRow("category part") << "五" << "" << "" << 0
                                       << QStringList{"100%纯铜", "O'Brien阀"};
        // Text filters match any part: C appears in 100%CT, CZ_B, CZAB and PVCG but not in OF.
        QTest::newRow("code part") << "" << "C" << "" << 0
                                   << QStringList{"100%纯铜", "瓷砖_白", "瓷砖a白", "PVC管"};
        QTest::newRow("stock above zero") << "" << "" << "" << 1 << QStringList{"PVC管"};
        QTest::newRow("stock zero") << "" << "" << "" << 2
                                    << QStringList{"100%纯铜", "瓷砖_白", "瓷砖a白"};
        QTest::newRow("stock below zero") << "" << "" << "" << 3 << QStringList{"O'Brien阀"};
        // Every filter must hold: 材 is in both 管材 and 瓷砖材料 and PVCG holds C, yet PVC管 drops out on
        // 瓷 and on its stock of 5.
        QTest::newRow("and") << "材" << "C" << "瓷" << 2 << QStringList{"瓷砖_白", "瓷砖a白"};
    }
    void goodsQuery()
    {
        QFETCH(QString, lb);
        QFETCH(QString, txm);
        QFETCH(QString, ppgg);
        QFETCH(int, stock);
        QFETCH(QStringList, found);
        TestDb t;
        auto add = [&](const QString& cat, const QString& name, const QString& code,
                       const QString& qty) {
            Texts v{{"lb", cat}, {"ppgg", name}, {"txm", code}, {"dw", "个"}, {"kcsl", qty}};
            QVERIFY(Goods::add(t.db(), v).ok);
        };
        add("管材", "PVC管", "PVCG", "5");
        add("五金", "O'Brien阀", "OF", "0");
        // The O'Brien row is pushed below zero by a raw UPDATE right after its add: -20000 is -2
        // at four decimals.
        t.db().exec("UPDATE sp SET kcsl = -20000 WHERE txm = 'OF'");
        add("五金", "100%纯铜", "100%CT", "0");
        add("瓷砖材料", "瓷砖_白", "CZ_B", "0");
        add("瓷砖材料", "瓷砖a白", "CZAB", "0");
        // where takes the filters in the order lb, txm, ppgg, stock.
        const auto f = Goods::where({lb, txm, ppgg, Goods::StockFilter(stock)});
        QCOMPARE(names(t.db(), Goods::listSql(t.db(), f), f, "ppgg"), found);
    }

    void goodsQueryLeavesOutEmptyFieldsButTheTreeRootDoesNot()
    {
        TestDb t;
        QVERIFY(Goods::add(t.db(), article("PVC管", "PVCG", "根")).ok);
        // A raw insert makes a row with an empty lb, which Goods::add would refuse.
        t.db().exec("INSERT INTO sp (lb, ppgg, txm, dw) VALUES ('', '导入的商品', 'DR', '个')");
        // where with no filters leaves out the empty-lb row, while categoryWhere with no category
        // lists both rows and a named category lists only its own.
        const auto f = Goods::where({});
        QCOMPARE(names(t.db(), Goods::listSql(t.db(), f), f, "ppgg"), QStringList{"PVC管"});
        const auto root = Goods::categoryWhere({});
        QCOMPARE(names(t.db(), Goods::listSql(t.db(), root), root, "ppgg").size(), 2);
        const auto cat = Goods::categoryWhere("管材");
        QCOMPARE(names(t.db(), Goods::listSql(t.db(), cat), cat, "ppgg"), QStringList{"PVC管"});
    }

    void goodsTotals()
    {
        TestDb t;
        // Worked totals: quantity 3 + 1.5 = 4.5; value 3 × 2.5 + 1.5 × 10 = 7.5 + 15 = 22.5.
        Texts a = article("A", "A", "个");
        a["kcsl"] = "3";
        a["kcjg"] = "2.5";
        Texts b = article("B", "B", "个");
        b["kcsl"] = "1.5";
        b["kcjg"] = "10";
        QVERIFY(Goods::add(t.db(), a).ok);
        QVERIFY(Goods::add(t.db(), b).ok);
        const Goods::Totals all = Goods::totals(t.db(), Goods::where({}));
        QCOMPARE(all.quantity.toPlain(), QString("4.5"));
        QCOMPARE(all.value.toPlain(), QString("22.5"));
        // A filter that matches nothing sums to 0, not an empty value.
        const Goods::Totals none = Goods::totals(t.db(), Goods::where({"无此类别", {}, {}, {}}));
        QCOMPARE(none.quantity.toPlain(), QString("0"));
    }

    void regenerateCodesOnlyForListedRows()
    {
        TestDb t;
        const qint64 a = idOf(Goods::add(t.db(), article("镀锌管", "X1", "根")));
        const qint64 b = idOf(Goods::add(t.db(), article("瓷砖", "X2", "片")));
        int changed = 0;
        // Only listed ids get a code rebuilt from the name, so 镀锌管 becomes DXG while the other row
        // keeps X2; changed reports how many rows were rewritten.
        QVERIFY(Goods::regenerateCodes(t.db(), {a}, &changed).ok);
        QCOMPARE(changed, 1);
        QCOMPARE(scalar(t.db(), "SELECT txm FROM sp WHERE id = ?", {a}).toString(), QString("DXG"));
        QCOMPARE(scalar(t.db(), "SELECT txm FROM sp WHERE id = ?", {b}).toString(), QString("X2"));
    }

    void removeGoods()
    {
        TestDb t;
        const qint64 a = idOf(Goods::add(t.db(), article("镀锌管", "DXG", "根")));
        QVERIFY(Goods::remove(t.db(), a).ok);
        // A second remove of the same id finds no row and reports NothingToDelete.
        QCOMPARE(Goods::remove(t.db(), a).message, Goods::Msg::NothingToDelete);
    }

    // --- suppliers and customers: one implementation for both tables
    void partiesUniquePerTable()
    {
        TestDb t;
        const PartyKind& s = PartyKind::suppliers();
        const PartyKind& c = PartyKind::customers();
        // Names are unique within one table after trimming, so the padded copy is refused as a
        // warning with the supplier text.
        QVERIFY(Parties::add(t.db(), s, {{"mc", "东方建材"}}).ok);
        const Outcome dup = Parties::add(t.db(), s, {{"mc", "  东方建材  "}});
        QCOMPARE(dup.message, QString("厂商名称不可重复！"));
        QVERIFY(MasterData::isWarning(dup));
        // A customer may carry a supplier's name, once.
        QVERIFY(Parties::add(t.db(), c, {{"mc", "东方建材"}}).ok);
        // Each kind carries its own duplicate message.
        QCOMPARE(Parties::add(t.db(), c, {{"mc", "东方建材"}}).message,
                 QString("客户名称不可重复！"));
        // The empty-name message is on Parties::Msg and is the same for both kinds.
        QCOMPARE(Parties::add(t.db(), c, {{"mc", " "}}).message, Parties::Msg::EmptyName);
    }

    void partyFieldsTrimmedAndPostcode()
    {
        TestDb t;
        const PartyKind& k = PartyKind::customers();
        Texts v;
        // Each dialog field gets its own name padded with spaces, so each column should read back
        // as its bare name.
        for (const QString& f : Parties::dialogFields())
            v[f] = " " + f + " ";
        // yb gets six digits so that its trimmed value passes the length rule.
        v["yb"] = " 123456 ";
        const Outcome r = Parties::add(t.db(), k, v);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), "SELECT * FROM kh");
        q.exec();
        QVERIFY(q.next());
        for (const QString& f : Parties::dialogFields())
            QCOMPARE(q.text(f), f == "yb" ? QString("123456") : f);

        v["mc"] = "另一家";
        // Seven characters exceed the six yb allows; the failure names yb.
        v["yb"] = "1234567";
        const Outcome longCode = Parties::add(t.db(), k, v);
        QCOMPARE(longCode.message, Parties::Msg::PostcodeTooLong);
        QCOMPARE(longCode.field, QString("yb"));

        // Editing to another record's name is not checked.
        const Outcome other = Parties::add(t.db(), k, {{"mc", "第二家"}});
        // The first record's mc was stored as mc, so this edit repeats that name and still
        // succeeds; lxr is stored trimmed.
        QVERIFY(Parties::update(t.db(), k, idOf(other), {{"mc", "mc"}, {"lxr", " 王 "}}).ok);
        QCOMPARE(scalar(t.db(), "SELECT lxr FROM kh WHERE id = ?", {idOf(other)}).toString(),
                 QString("王"));
        QVERIFY(Parties::remove(t.db(), k, idOf(other)).ok);
        // The second remove finds nothing and reports the kind's own nothingToDelete text.
        QCOMPARE(Parties::remove(t.db(), k, idOf(other)).message, k.nothingToDelete);
    }

    void partyQuery_data()
    {
        QTest::addColumn<QString>("mc");
        QTest::addColumn<QString>("lxr");
        QTest::addColumn<QString>("lxdh");
        QTest::addColumn<QString>("lxdz");
        // Each found list follows the order the rows are added in below.
        QTest::addColumn<QStringList>("found");
        // Empty filters add no condition, so rows with empty contact fields still match on name
        // alone.
        QTest::newRow("name part finds rows with empty contacts")
            << "建材" << "" << "" << "" << QStringList{"东方建材", "西山建材", "100%建材"};
        QTest::newRow("spaces only count as empty") << "建材" << "  " << " " << "  "
                                                    << QStringList{"东方建材", "西山建材", "100%建材"};
        QTest::newRow("contact part") << "" << "王" << "" << "" << QStringList{"东方建材"};
        // Matches are on any part: 138 is found at the start of 13800001111 and inside 0138.
        QTest::newRow("telephone part") << "" << "" << "138" << ""
                                        << QStringList{"东方建材", "南方五金"};
        QTest::newRow("address part and name") << "建材" << "" << "" << "路"
                                               << QStringList{"东方建材"};
        QTest::newRow("percent in name") << "%" << "" << "" << "" << QStringList{"100%建材"};
        QTest::newRow("quote in name") << "'s" << "" << "" << "" << QStringList{"Lee's"};
    }
    void partyQuery()
    {
        QFETCH(QString, mc);
        QFETCH(QString, lxr);
        QFETCH(QString, lxdh);
        QFETCH(QString, lxdz);
        QFETCH(QStringList, found);
        TestDb t;
        const PartyKind& k = PartyKind::suppliers();
        QVERIFY(Parties::add(t.db(), k,
                             {{"mc", "东方建材"}, {"lxr", "王明"}, {"lxdh", "13800001111"},
                              {"lxdz", "建设路1号"}})
                    .ok);
        QVERIFY(Parties::add(t.db(), k, {{"mc", "西山建材"}}).ok);
        QVERIFY(Parties::add(t.db(), k, {{"mc", "南方五金"}, {"lxdh", "0138"}}).ok);
        QVERIFY(Parties::add(t.db(), k, {{"mc", "100%建材"}}).ok);
        QVERIFY(Parties::add(t.db(), k, {{"mc", "Lee's"}}).ok);
        const auto f = Parties::where({mc, lxr, lxdh, lxdz});
        QCOMPARE(names(t.db(), Parties::listSql(k, f), f, "mc"), found);
    }

    // --- employees
    void employees()
    {
        TestDb t;
        // The name is trimmed, the wage rounded to two decimals (3000.5678 to 3000.57), and the
        // final lower-case x of sfz upper-cased.
        Texts v{{"xm", " 张三 "}, {"xb", "男"}, {"jbgz", "3000.5678"}, {"sfz", "11010519491231002x"}};
        const Outcome r = Employees::add(t.db(), v);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query q(t.db(), "SELECT * FROM yg");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("xm"), QString("张三"));
        QCOMPARE(q.number("jbgz").toPlain(), QString("3000.57"));
        QCOMPARE(q.text("sfz"), QString("11010519491231002X"));

        // Duplicates are judged on the name alone: the same xm with another xb is refused.
        QCOMPARE(Employees::add(t.db(), {{"xm", "张三"}, {"xb", "女"}}).message,
                 Employees::Msg::Duplicate);
        QCOMPARE(Employees::add(t.db(), {{"xm", ""}, {"xb", "女"}}).message,
                 Employees::Msg::EmptyName);
        QCOMPARE(Employees::add(t.db(), {{"xm", "李四"}, {"xb", " "}}).message,
                 Employees::Msg::EmptySex);
        // A wage that is not a number is reported on the jbgz field.
        QCOMPARE(Employees::add(t.db(), {{"xm", "李四"}, {"xb", "女"}, {"jbgz", "abc"}}).field,
                 QString("jbgz"));
        // update writes only bm, trimmed, and xb keeps the value from add.
        QVERIFY(Employees::update(t.db(), idOf(r), {{"bm", " 门市 "}}).ok);
        QCOMPARE(scalar(t.db(), "SELECT bm FROM yg").toString(), QString("门市"));
        QCOMPARE(scalar(t.db(), "SELECT xb FROM yg").toString(), QString("男"));
    }

    void identityNumbers_data()
    {
        QTest::addColumn<QString>("sfz");
        QTest::addColumn<bool>("ok");
        // Empty is accepted, so sfz may be left blank; X is allowed only as the last character,
        // which lets a lone X pass.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("digits") << "110105194912310021" << true;
        QTest::newRow("final X") << "11010519491231002X" << true;
        QTest::newRow("X inside") << "1101051949X231002" << false;
        QTest::newRow("only X") << "X" << true;
        QTest::newRow("letter") << "11010519491231002A" << false;
        QTest::newRow("space inside") << "1101 05" << false;
    }
    void identityNumbers()
    {
        QFETCH(QString, sfz);
        QFETCH(bool, ok);
        QCOMPARE(Employees::isIdentityNumber(sfz), ok);
    }

    void employeeQuery_data()
    {
        QTest::addColumn<QString>("xm");
        QTest::addColumn<QString>("xb");
        QTest::addColumn<QString>("bm");
        QTest::addColumn<QStringList>("found");
        // 全部 in xb adds no sex condition; empty xm and bm add none either.
        QTest::newRow("all") << "" << "全部" << "" << QStringList{"张三", "李梅", "王芳"};
        QTest::newRow("women, empty name") << "" << "女" << "" << QStringList{"李梅", "王芳"};
        QTest::newRow("men") << "" << "男" << "" << QStringList{"张三"};
        // bm matches any part, so 仓 finds 仓库.
        QTest::newRow("department") << "" << "全部" << "仓" << QStringList{"王芳"};
        QTest::newRow("name part") << "李" << "全部" << "" << QStringList{"李梅"};
    }
    void employeeQuery()
    {
        QFETCH(QString, xm);
        QFETCH(QString, xb);
        QFETCH(QString, bm);
        QFETCH(QStringList, found);
        TestDb t;
        QVERIFY(Employees::add(t.db(), {{"xm", "张三"}, {"xb", "男"}}).ok);
        QVERIFY(Employees::add(t.db(), {{"xm", "李梅"}, {"xb", "女"}, {"bm", "门市"}}).ok);
        QVERIFY(Employees::add(t.db(), {{"xm", "王芳"}, {"xb", "女"}, {"bm", "仓库"}}).ok);
        // The fourth filter is left empty.
        const auto f = Employees::where({xm, xb, bm, {}});
        QCOMPARE(names(t.db(), Employees::listSql(f), f, "xm"), found);
    }
};

QTEST_GUILESS_MAIN(TestMasterData)
#include "tst_masterdata.moc"
