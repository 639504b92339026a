/*
 * Tests DataGrid against a real database from TestDb: column titles and formats, sorting by
 * clicking header titles, lazy loading of large results, reloads, row colouring rules, hidden
 * columns, bound arguments, computed columns and column widths. Helpers insert goods rows into sp,
 * read a column as the displayed text of each row, click a header title at its centre, and read
 * model roles directly from the view's model. Row numbers that a test passes or reads are display
 * rows, so after a sort they refer to the sorted order.
 */
#include "TestDb.h"
#include "core/Schema.h"
#include "widgets/DataGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// kcsl is parsed as exact decimal text; the dereference assumes that the text given is a valid
// number.
void addGoods(Db& db, const QString& txm, const QString& ppgg, const QString& kcsl,
              const QString& bz = {})
{
    Query q(db, "INSERT INTO sp (txm, ppgg, dw, kcsl, bz) VALUES (?, ?, '个', ?, ?)");
    q.add(txm).add(ppgg).add(*Decimal4::parse(kcsl)).add(bz).exec();
}

void addMany(Db& db, int n)
{
    // One transaction and one prepared query for the whole batch, so thousands of inserts are
    // committed together.
    WriteTransaction tx(db);
    Query q(db, "INSERT INTO sp (txm, ppgg, dw, kcsl) VALUES (?, ?, '个', ?)");
    for (int i = 0; i < n; ++i) {
        // i % 997 gives quantities from 0 to 996, so a descending sort puts 996 first and a 0
        // last.
        q.add(QString::number(100000 + i)).add(QStringLiteral("商品%1").arg(i)).add(Decimal4::fromInt(i % 997));
        q.exec();
    }
    tx.commit();
}

QStringList column(const DataGrid& g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.displayText(r, field);
    return out;
}

void clickTitle(DataGrid& g, const QString& field)
{
    QHeaderView* h = g.view()->horizontalHeader();
    const int c = g.columnOf(field);
    QVERIFY(c >= 0);
    // The point is in the header viewport's coordinates: the section's current left edge plus half
    // its width, which stays correct after columns resize or scroll.
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

bool titleBold(const DataGrid& g, const QString& field)
{
    const QVariant f = g.view()->model()->headerData(g.columnOf(field), Qt::Horizontal, Qt::FontRole);
    return f.isValid() && f.value<QFont>().bold();
}

QVariant cellRole(const DataGrid& g, int row, const QString& field, int role)
{
    return g.view()->model()->data(g.view()->model()->index(row, g.columnOf(field)), role);
}

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private slots:
    void titlesAndFormats();
    void titleClickSortsAscDescAsc_data();
    void titleClickSortsAscDescAsc();
    void sortKeepsCurrentRecordAndRowsFollowDisplayOrder();
    void largeResultLoadsLazilyThenSorts();
    void reloadKeepsSortAndPlace();
    void rowRulesFollowTheRowsThroughASort();
    void hiddenColumnStaysHiddenAndReadable();
    void argumentsAreBoundAndBadSqlIsRefused();
    void computedNumberColumnsAndNulls();
    void columnsFitWhatTheyShow_data();
    void columnsFitWhatTheyShow();
};

void TestDataGrid::titlesAndFormats()
{
    TestDb t;
    addGoods(t.db(), "A1", "水泥", "1.5");
    DataGrid g;
    g.setTitle("bz", "说明");
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl, bz FROM sp", {}, "sp"));
    QCOMPARE(g.fields(), QStringList({"txm", "ppgg", "kcsl", "bz"}));
    QCOMPARE(g.title("kcsl"), QString("库存数量"));
    QCOMPARE(g.title("bz"), QString("说明"));
    QCOMPARE(g.view()->model()->headerData(0, Qt::Horizontal).toString(), QString("编码"));
    // The raw value is the amount scaled by 10 000, so 1.5 is stored as 15000, while the default
    // display trims trailing zeros to "1.5".
    QCOMPARE(g.value(0, "kcsl").toLongLong(), 15000LL);
    QCOMPARE(g.number(0, "kcsl"), *Decimal4::parse("1.5"));
    QCOMPARE(g.displayText(0, "kcsl"), QString("1.5"));
    g.setFormat("kcsl", DataGrid::Format::Fixed2);
    QCOMPARE(g.displayText(0, "kcsl"), QString("1.50"));
    QCOMPARE(cellRole(g, 0, "kcsl", Qt::DisplayRole).toString(), QString("1.50"));
    // Numbers right, text left.
    QVERIFY(cellRole(g, 0, "kcsl", Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QVERIFY(cellRole(g, 0, "ppgg", Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
}

void TestDataGrid::titleClickSortsAscDescAsc_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("ascending");
    // Numbers as numbers (2 before 10), negatives first; codes as text ("10" before "9").
    QTest::newRow("number") << "kcsl" << QStringList{"-3", "1.5", "2", "10"};
    QTest::newRow("text") << "txm" << QStringList{"10", "2", "9", "A"};
}

void TestDataGrid::titleClickSortsAscDescAsc()
{
    QFETCH(QString, field);
    QFETCH(QStringList, ascending);
    TestDb t;
    addGoods(t.db(), "2", "李", "10");
    addGoods(t.db(), "A", "张", "-3");
    addGoods(t.db(), "10", "王", "2");
    addGoods(t.db(), "9", "安", "1.5");
    DataGrid g;
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl FROM sp ORDER BY id", {}, "sp"));
    QVERIFY(g.sortField().isEmpty());

    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    clickTitle(g, field);
    QCOMPARE(column(g, field), ascending);
    QCOMPARE(g.sortOrder(), Qt::AscendingOrder);
    clickTitle(g, field);
    QCOMPARE(column(g, field), descending);
    QCOMPARE(g.sortOrder(), Qt::DescendingOrder);
    clickTitle(g, field);
    QCOMPARE(column(g, field), ascending);
    QCOMPARE(g.sortField(), field);

    // Only the clicked title is bold; clicking another moves the bold there, ascending first.
    QVERIFY(titleBold(g, field));
    QVERIFY(!titleBold(g, "ppgg"));
    // A new field starts ascending again, and pinyin order gives an, li, wang, zhang for these
    // four names.
    clickTitle(g, "ppgg");
    QVERIFY(titleBold(g, "ppgg"));
    QVERIFY(!titleBold(g, field));
    // Chinese names in pinyin order, as the operator reads them (not by code point).
    QCOMPARE(column(g, "ppgg"), QStringList({"安", "李", "王", "张"}));
}

void TestDataGrid::sortKeepsCurrentRecordAndRowsFollowDisplayOrder()
{
    TestDb t;
    addGoods(t.db(), "1", "甲", "5");
    addGoods(t.db(), "2", "乙", "7");
    addGoods(t.db(), "3", "丙", "6");
    DataGrid g;
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl FROM sp ORDER BY id", {}, "sp"));
    QCOMPARE(g.currentRow(), 0);
    // 丙 has quantity 6, so sorting 7, 6, 5 in descending order moves it from row 2 to row 1, and
    // the current row follows the record.
    g.setCurrentRow(2); // 丙
    g.sortBy("kcsl", Qt::DescendingOrder);
    QCOMPARE(g.text(g.currentRow(), "ppgg"), QString("丙"));
    QCOMPARE(g.currentRow(), 1);

    // A double click reports the row as displayed.
    QSignalSpy dbl(&g, &DataGrid::rowDoubleClicked);
    const QRect cell = g.view()->visualRect(g.view()->model()->index(0, 1));
    // A single click first, as a real double click starts with one; the signal must carry row 0 of
    // the displayed order, which is 乙 after the sort.
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(dbl.count(), 1);
    const int row = dbl.first().first().toInt();
    QCOMPARE(g.text(row, "ppgg"), QString("乙"));
}

void TestDataGrid::largeResultLoadsLazilyThenSorts()
{
    TestDb t;
    addMany(t.db(), 5000);
    DataGrid g;
    g.setShowRecordCount(true);
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl FROM sp ORDER BY id", {}, "sp"));
    // Only part of the 5 000 rows is read at first, yet recordCount and the counter label already
    // give the full total.
    QVERIFY(g.loadedRowCount() > 0);
    QVERIFY(g.loadedRowCount() < 5000);
    // The counter knows the whole result before it is read.
    QCOMPARE(g.findChild<QLabel*>("recordCount")->text(), QString("记录数：5000"));
    QCOMPARE(g.recordCount(), 5000);

    // Reading a row past the loaded part reads up to it.
    QCOMPARE(g.text(4999, "txm"), QString("104999"));

    DataGrid lazy;
    QVERIFY(lazy.setQuery(t.db(), "SELECT txm, kcsl FROM sp ORDER BY id", {}, "sp"));
    QVERIFY(!lazy.isFullyLoaded());
    // Sorting has to see every row, so it reads the rest first; the quantities 996 and 0 at either
    // end confirm that all rows took part.
    lazy.sortBy("kcsl", Qt::DescendingOrder); // needs every row first
    QVERIFY(lazy.isFullyLoaded());
    QCOMPARE(lazy.loadedRowCount(), 5000);
    QCOMPARE(lazy.displayText(0, "kcsl"), QString("996"));
    QCOMPARE(lazy.displayText(4999, "kcsl"), QString("0"));

    // Left alone, the rest arrives from the event loop.
    DataGrid idle;
    QVERIFY(idle.setQuery(t.db(), "SELECT txm FROM sp", {}, "sp"));
    // QTRY_VERIFY keeps the event loop running until the condition holds or it times out, so the
    // background reading can finish.
    QTRY_VERIFY(idle.isFullyLoaded());
    QCOMPARE(idle.loadedRowCount(), 5000);
}

void TestDataGrid::reloadKeepsSortAndPlace()
{
    TestDb t;
    addGoods(t.db(), "1", "甲", "5");
    addGoods(t.db(), "2", "乙", "7");
    addGoods(t.db(), "3", "丙", "6");
    DataGrid g;
    QSignalSpy reloaded(&g, &DataGrid::reloaded);
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl FROM sp ORDER BY id", {}, "sp"));
    g.sortBy("kcsl", Qt::AscendingOrder);
    g.setCurrentRow(2);
    addGoods(t.db(), "4", "丁", "1");
    QVERIFY(g.reload());
    // The spy counts every reloaded emission since it was attached, across setQuery, sortBy and
    // reload.
    QCOMPARE(reloaded.count(), 2);
    QCOMPARE(g.sortField(), QString("kcsl"));
    // Quantities 1, 5, 6, 7 ascending. The current row keeps its number, 2, which now holds 丙;
    // before the reload it held 乙.
    QCOMPARE(column(g, "ppgg"), QStringList({"丁", "甲", "丙", "乙"}));
    QCOMPARE(g.currentRow(), 2);

    t.db().exec("DELETE FROM sp");
    QVERIFY(g.reload());
    QCOMPARE(g.rowCount(), 0);
    // An empty result leaves no current row, shown as -1.
    QCOMPARE(g.currentRow(), -1);
}

void TestDataGrid::rowRulesFollowTheRowsThroughASort()
{
    TestDb t;
    addGoods(t.db(), "1", "退货", "-2", "未审核");
    addGoods(t.db(), "2", "正常", "3", "已审核");
    addGoods(t.db(), "3", "待审", "1", "未审核");
    DataGrid g;
    QVERIFY(g.setQuery(t.db(), "SELECT txm, ppgg, kcsl, bz FROM sp ORDER BY id", {}, "sp"));
    // The rule is asked about display rows, so once the rows are sorted the colours move with
    // their records rather than staying at their positions.
    g.setRowRule([](const DataGrid& grid, int row) {
        DataGrid::RowLook look;
        look.red = grid.number(row, "kcsl").isNegative();
        look.green = grid.text(row, "bz") == QString("未审核");
        return look;
    });
    auto isRed = [&](int row) {
        return cellRole(g, row, "ppgg", Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
    };
    auto isGreen = [&](int row) {
        // Red is a foreground colour on every column, checked here on ppgg, and green is a
        // background colour, checked on txm.
        return cellRole(g, row, "txm", Qt::BackgroundRole).value<QColor>() == QColor(225, 255, 225);
    };
    QVERIFY(isRed(0) && isGreen(0));
    QVERIFY(!isRed(1) && !isGreen(1));
    QVERIFY(!isRed(2) && isGreen(2));

    g.sortBy("kcsl", Qt::DescendingOrder); // 正常, 待审, 退货
    QCOMPARE(column(g, "ppgg"), QStringList({"正常", "待审", "退货"}));
    QVERIFY(!isRed(0) && !isGreen(0));
    QVERIFY(!isRed(1) && isGreen(1));
    QVERIFY(isRed(2) && isGreen(2));

    DataGrid returns;
    // A shortcut that turns a row red when that field is negative; it never sets green. Row 0
    // holds -2.
    returns.setRedWhenNegative({"kcsl"});
    QVERIFY(returns.setQuery(t.db(), "SELECT ppgg, kcsl FROM sp ORDER BY id", {}, "sp"));
    QVERIFY(returns.rowLook(0).red);
    QVERIFY(!returns.rowLook(1).red);
    QVERIFY(!returns.rowLook(0).green);

    // Row 1 (待审, green by the rule) keeps its green in txm, while row 0 (正常, not green) takes the
    // tint, so a row's green wins over a column tint.
    g.setColumnTint("txm", QColor(255, 255, 200));
    QCOMPARE(cellRole(g, 0, "txm", Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 200));
    QCOMPARE(cellRole(g, 1, "txm", Qt::BackgroundRole).value<QColor>(), QColor(225, 255, 225));
}

void TestDataGrid::hiddenColumnStaysHiddenAndReadable()
{
    TestDb t;
    addGoods(t.db(), "1", "甲", "5");
    DataGrid g;
    g.setHidden("txm");
    // Set before the query, the hidden flag is kept by field name, so it holds through setQuery
    // and reload while the value stays readable.
    QVERIFY(g.setQuery(t.db(), "SELECT ppgg, txm, kcsl FROM sp", {}, "sp"));
    QVERIFY(g.isHidden("txm"));
    QVERIFY(g.view()->isColumnHidden(g.columnOf("txm")));
    QVERIFY(!g.view()->isColumnHidden(g.columnOf("ppgg")));
    QVERIFY(g.reload());
    QVERIFY(g.view()->isColumnHidden(1));
    QCOMPARE(g.text(0, "txm"), QString("1"));
    g.setHidden("txm", false);
    QVERIFY(!g.view()->isColumnHidden(1));
}

void TestDataGrid::argumentsAreBoundAndBadSqlIsRefused()
{
    TestDb t;
    addGoods(t.db(), "1", "O'Neil 50%", "5");
    addGoods(t.db(), "2", "其他", "5");
    DataGrid g;
    // The name with a quote and a percent sign arrives as a bound value built by likePattern
    // rather than as SQL text, and only the one goods row matches.
    QVERIFY(g.setQuery(t.db(), "SELECT ppgg FROM sp WHERE ppgg LIKE ? ESCAPE '\\'",
                       {Query::likePattern("'Neil 50%")}, "sp"));
    QCOMPARE(g.rowCount(), 1);
    QVERIFY(g.isOpen());

    // A query that fails returns false and leaves the grid closed and empty, with the reason in
    // lastError.
    QVERIFY(!g.setQuery(t.db(), "SELECT nosuchfield FROM sp", {}, "sp"));
    QVERIFY(!g.isOpen());
    QVERIFY(!g.lastError().isEmpty());
    QCOMPARE(g.rowCount(), 0);

    QVERIFY(g.setQuery(t.db(), "SELECT ppgg FROM sp", {}, "sp"));
    g.closeResult();
    QVERIFY(!g.isOpen());
    QCOMPARE(g.rowCount(), 0);
}

void TestDataGrid::computedNumberColumnsAndNulls()
{
    TestDb t;
    addGoods(t.db(), "1", "甲", "2");
    addGoods(t.db(), "1", "甲", "10.5");
    addGoods(t.db(), "2", "乙", "0.25");
    DataGrid g;
    // zsl is a computed column with no schema type, so it is declared numeric before the query;
    // xsl is declared after, which also takes effect.
    g.setNumberField("zsl");
    g.setFormat("zsl", DataGrid::Format::Fixed2);
    // A left join gives NULL for goods without ledger lines.
    QVERIFY(g.setQuery(t.db(),
                       "SELECT sp.ppgg, sum(sp.kcsl) AS zsl, max(x.sl) AS xsl, count(*) AS n "
                       "FROM sp LEFT JOIN xsfx x ON x.txm = sp.txm GROUP BY sp.ppgg ORDER BY sp.ppgg",
                       {}, "sp"));
    g.setNumberField("xsl");
    g.sortBy("zsl", Qt::DescendingOrder);
    // 甲 sums 2 + 10.5 = 12.5, and 乙 has 0.25; Fixed2 shows them as 12.50 and 0.25, and their sum
    // is 12.75.
    QCOMPARE(column(g, "zsl"), QStringList({"12.50", "0.25"}));
    // 甲 has no xsfx lines, so max(x.sl) is NULL and shows as empty text rather than 0.
    QCOMPARE(g.displayText(0, "xsl"), QString());
    QCOMPARE(g.displayText(0, "n"), QString("2"));
    QCOMPARE(g.sum("zsl"), *Decimal4::parse("12.75"));
    QVERIFY(g.isNumberField("xsl"));
    // A number field that is NULL from the first row on shows nothing, not 0.
    QVERIFY(g.setQuery(t.db(), "SELECT ppgg, NULL AS kcjg FROM sp ORDER BY id", {}, "sp"));
    QCOMPARE(g.displayText(0, "kcjg"), QString());
    // A NULL stays an invalid QVariant in every row, not a zero, even though its column is
    // numeric.
    QVERIFY(!g.value(0, "kcjg").isValid());
    QVERIFY(!g.value(2, "kcjg").isValid());
}

// A list's columns fit what they show while the grid has room: a customer added to a list that
// was loaded empty is not cut short, nor is a long address in a list loaded before it was shown
// (its width is not known until then).
void TestDataGrid::columnsFitWhatTheyShow_data()
{
    QTest::addColumn<bool>("addedAfterLoad");
    QTest::newRow("row added after the load") << true;
    QTest::newRow("loaded before shown") << false;
}

void TestDataGrid::columnsFitWhatTheyShow()
{
    QFETCH(bool, addedAfterLoad);
    TestDb t;
    auto addCustomer = [&t] {
        Query q(t.db(), "INSERT INTO kh (mc, lxdz) VALUES (?, ?)");
        q.add(QStringLiteral("李四海建材经营部"))
            .add(QStringLiteral("河西路一百二十三号建材市场东区五排十八号门面对面的巷子里最后一间"))
            .exec();
    };
    if (!addedAfterLoad)
        addCustomer();
    DataGrid g;
    // A width of 1 200 leaves the grid enough room for the columns to fit their contents; hiding
    // id is done after setQuery.
    g.resize(1200, 300);
    QVERIFY(g.setQuery(t.db(), "SELECT id, mc, lxdz FROM kh ORDER BY id", {}, "kh"));
    g.setHidden("id");
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    if (addedAfterLoad) {
        addCustomer();
        // The reload happens after the grid is shown, so the widths must be fitted again when a
        // row is added to a list that was loaded empty.
        QVERIFY(g.reload());
    }
    QCOMPARE(g.rowCount(), 1);
    const QAbstractItemView* view = g.view();
    for (const QString& f : {QStringLiteral("mc"), QStringLiteral("lxdz")}) {
        const int c = g.columnOf(f);
        // sizeHintForColumn is the width the view needs for that column's cells, so the column
        // width must be at least that.
        const int width = g.view()->columnWidth(c), content = view->sizeHintForColumn(c);
        QVERIFY2(width >= content, qPrintable(QStringLiteral("%1: %2 < %3").arg(f).arg(width).arg(content)));
    }
    QVERIFY(g.view()->columnWidth(g.columnOf("lxdz")) > 300);
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
