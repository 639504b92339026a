// The pickers at the keyboard: every key goes to the widget that has the focus.
#include "EntryTestKit.h"
#include "KeyboardKit.h"

#include "masterdata/ui/NameListWindows.h"
#include "masterdata/ui/PickerEmployees.h"
#include "masterdata/ui/PickerGoods.h"
#include "masterdata/ui/PickerParties.h"
#include "masterdata/ui/PickerPanel.h"
#include "sales/ui/TFtjxsd1.h"

using namespace entrykit;
using namespace keyboard;

// Every test builds a picker dialog from the data row's kind and drives it only by keys sent to
// the widget that holds the focus.
class TstPickerKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;

    // The picker of a row, and the name it hands back once a choice was made.
    struct Picker
    {
        // The dialog owns the picker.
        std::unique_ptr<QDialog> dialog;
        // The lambda captures the raw dialog pointer, so it may only be called while the dialog is
        // alive.
        std::function<QString()> chosen;
    };
    // Any kind not named in the branches ends as TFdw1, which is how "units" is handled.
    Picker picker(const QString& kind)
    {
        AppContext& ctx = shop->ctx;
        Picker p;
        if (kind == u"employees") {
            auto* d = new TFyg2(ctx, "tjxs");
            // An empty string stands for "nothing chosen", so a failed choice shows up as a
            // mismatch against the expected name.
            p.chosen = [d] { return d->chosen().value_or(QString()); };
            p.dialog.reset(d);
        } else if (kind == u"customers" || kind == u"suppliers") {
            // The static_cast gives both arms of ?: the common PartyPicker type; without it the
            // two dialog types would not combine.
            PartyPicker* d = kind == u"customers" ? static_cast<PartyPicker*>(new TFkh2(ctx, "tjxs"))
                                                  : new TFghs2(ctx, "tjcg");
            p.chosen = [d] { return d->chosen() ? d->chosen()->mc : QString(); };
            p.dialog.reset(d);
        } else if (kind == u"goods") {
            auto* d = new TFsp3(ctx, QStringLiteral("选择商品"), "kchs");
            p.chosen = [d] { return d->chosen() ? d->chosen()->ppgg : QString(); };
            p.dialog.reset(d);
        } else {
            NameListPicker* d = kind == u"categories" ? static_cast<NameListPicker*>(new TFlb1(ctx))
                                                      : new TFdw1(ctx);
            p.chosen = [d] { return d->chosenName(); };
            p.dialog.reset(d);
        }
        return p;
    }

private slots:
    void init()
    {
        shop = std::make_unique<Shop>();
        // Three of the four names begin with 李, so searching "李" leaves 李一, 李三 and 李四, and the
        // second of these is 李三.
        for (const char* xm : {"李一", "王二", "李三", "李四"})
            shop->employee(QString::fromUtf8(xm));
        for (const char* mc : {"东客", "南客", "西客"}) {
            shop->party("kh", QString::fromUtf8(mc));
            // Suppliers take the customers' names with 客 replaced by 厂, giving 东厂, 南厂 and 西厂, so
            // "厂" matches only suppliers.
            shop->party("ghs", QString::fromUtf8(mc).replace(u'客', u'厂'));
        }
        shop->goods("G1", "管件A");
        shop->goods("G2", "管件B");
        shop->goods("G3", "管件C");
        shop->goods("S1", "水泥");
        for (const char* lb : {"管材", "水泥", "木材"})
            Query(shop->db(), "INSERT INTO lb (lb) VALUES (?)").add(QString::fromUtf8(lb)).exec();
        for (const char* dw : {"包", "根", "米"})
            Query(shop->db(), "INSERT INTO dw (dw) VALUES (?)").add(QString::fromUtf8(dw)).exec();
    }
    void cleanup() { shop.reset(); }

    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("search"); // typed where the picker puts the focus
        QTest::addColumn<QString>("second"); // the second row then
        QTest::addColumn<QString>("add");    // the add dialog
        QTest::newRow("employees") << "employees" << "李" << "李三" << "TFtjyg1";
        QTest::newRow("customers") << "customers" << "客" << "南客" << "TFtjkh1";
        QTest::newRow("suppliers") << "suppliers" << "厂" << "南厂" << "TFtjghs1";
        QTest::newRow("goods") << "goods" << "管件" << "管件B" << "TFtjsp1";
        // Nothing is typed for categories and units. Their second rows, 水泥 and 根, are the second
        // values inserted in init().
        QTest::newRow("categories") << "categories" << "" << "水泥" << "TFtjlb1";
        QTest::newRow("units") << "units" << "" << "根" << "TFtjdw1";
    }

    // Down moves the highlight from the search box; Enter chooses the highlighted row.
    void downThenEnterChoosesTheHighlightedRow_data() { keys_data(); }
    void downThenEnterChoosesTheHighlightedRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, search);
        QFETCH(QString, second);
        Picker p = picker(kind);
        show(*p.dialog);
        // Right after show the focus must already lie inside the picker; otherwise the typed keys
        // would go elsewhere.
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == p.dialog.get());
        QVERIFY(typeText(search));
        // Down, Down, Up is a net move of one row down, which is why the expected row is the
        // second one.
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(press(Qt::Key_Up));
        QVERIFY(press(Qt::Key_Return));
        // Enter both chooses the row and closes the dialog.
        QVERIFY(!p.dialog->isVisible());
        QCOMPARE(p.chosen(), second);
    }

    // After "新增" and Esc in its dialog, the keys work in the list again.
    void keysWorkAfterEscFromTheAddDialog_data() { keys_data(); }
    void keysWorkAfterEscFromTheAddDialog()
    {
        QFETCH(QString, kind);
        QFETCH(QString, search);
        QFETCH(QString, second);
        QFETCH(QString, add);
        Picker p = picker(kind);
        show(*p.dialog);
        QVERIFY(typeText(search));
        ModalScript script;
        // The script expects a modal dialog with the row's objectName and presses Escape inside
        // it, leaving the add dialog without saving.
        script.expect(add, [&script](QWidget* m) { script.pressInside(m, Qt::Key_Escape); });
        QTest::mouseClick(p.dialog->findChild<QAbstractButton*>("xin"), Qt::LeftButton);
        // The script's collected errors become the failure text, so an unexpected or missing
        // dialog is named in the output.
        QVERIFY2(script.errors.isEmpty() && script.finished(), qPrintable(script.errors.join("; ")));
        // The picker is activated again after the modal closes; the keys pressed next depend on it
        // being the active window.
        reactivate(p.dialog.get());
        // Here a single Down from the search box lands on the second row.
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(!p.dialog->isVisible());
        QCOMPARE(p.chosen(), second);
    }

    // The goods picker beside a till: the highlighted row is the one added.
    void goodsPickerAddsTheHighlightedRow()
    {
        TFtjxsd1 w(shop->ctx);
        show(w);
        box(&w, "txm")->setFocus();
        // The code box is empty when Enter is pressed, so nothing is found and the picker opens.
        QVERIFY(press(Qt::Key_Return)); // no goods found: the picker opens
        TFsp2* picker = TFsp2::current(&w);
        QVERIFY(picker);
        // QTRY_COMPARE keeps retrying until the focus reaches the search box or the timeout
        // expires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->panel()->searchBox()));
        QVERIFY(typeText("管件"));
        // "管件" leaves G1 to G3; one Down highlights 管件B.
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(press(Qt::Key_Return));
        // group_concat over all of xsglc must be exactly 管件B, so one line and only one was added.
        QCOMPARE(shop->text("SELECT group_concat(ppgg) FROM xsglc"), QStringLiteral("管件B"));
        // Asked for again while open, it takes the keys at its search box once more.
        picker->panel()->grid()->view()->setFocus();
        // The focus is moved to the grid and then to the till before the button is clicked, so the
        // picker has to take the focus back itself.
        box(&w, "txm")->setFocus();
        child<QAbstractButton>(&w, "SpeedButton3")->click();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->panel()->searchBox()));
        QVERIFY(typeText("水"));
        // The earlier "管件" must not be left in front of the new text.
        QCOMPARE(picker->panel()->searchBox()->text(), QStringLiteral("水"));
        QVERIFY(press(Qt::Key_Escape));
        // Escape closes the picker, and after that the till no longer has a current one.
        QVERIFY(!TFsp2::current(&w));
    }
};

QTEST_MAIN(TstPickerKeys)
#include "tst_picker_keys_ui.moc"
