// The stock movement window driven from the keyboard: every key goes to the widget that has the
// focus, as the operator's keyboard would send it; each dialog the window opens closes on Esc.
#include "../../documents/ui/EntryTestKit.h"

#include "documents/Documents.h"
#include "movements/MovementReasons.h"
#include "movements/ui/TFrklx1.h"
#include "movements/ui/TFtjrkd1.h"
#include "movements/ui/TFxgmx2.h"
#include "movements/ui/TFxzrk1.h"
#include "shell/MenuWindows.h"
#include "widgets/DataGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace entrykit;

namespace {

// The window under test, for the activation below.
QPointer<QWidget> mainWindow;

// A window manager gives the activation back to the window under a modal dialog when the dialog
// closes; the offscreen platform has none, so the tests do it before each key.
QWidget* focused()
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        top = mainWindow;
    if (top && QApplication::activeWindow() != top->window())
        QApplication::setActiveWindow(top->window());
    return QApplication::focusWidget();
}
QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("<none>"); }

void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* w = focused();
    QVERIFY2(w, "no focus widget");
    QTest::keyClick(w, k, m);
}

// Characters as the keyboard (or an input method, for hanzi) sends them to the focus widget.
void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* w = focused();
        QVERIFY2(w, "no focus widget");
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Ctrl+A, then the new text.
void retype(const QString& text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
}

// Runs act on the next modal dialog of class D once it shows; a dialog left open by a failed
// check is closed so the test never blocks. *seen tells whether it came.
template <class D>
void whenModal(std::function<void(D*)> act, bool* seen)
{
    *seen = false;
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act, seen] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d && ++*tries < 300)
            return;
        timer->stop();
        timer->deleteLater();
        if (!d) {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        *seen = true;
        act(d);
        if (d->isVisible()) {
            qWarning("dialog %s left open", qPrintable(d->objectName()));
            d->close();
        }
    });
    timer->start();
}

void clickTitle(DataGrid* g, const QString& field)
{
    QHeaderView* h = g->view()->horizontalHeader();
    const int c = g->columnOf(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

QStringList column(DataGrid* g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->text(r, field);
    return out;
}

} // namespace

class TestMovementEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<Shop> shop;
    std::unique_ptr<TFtjrkd1> w;

    QLineEdit* at(const char* name) { return box(w.get(), QString::fromLatin1(name)); }
    DataGrid* grid() { return child<DataGrid>(w.get(), "DBGrid1"); }
    void reasons(const QStringList& names)
    {
        for (const QString& n : names)
            QVERIFY(NameLists::add(shop->db(), MovementReasons::kind(), n).ok);
    }
    // Handler and reason as the pickers would leave them, then one line typed and entered.
    void header(const QString& lx = QStringLiteral("报损"))
    {
        at("jsr")->setText(QStringLiteral("李四"));
        at("lx")->setText(lx);
    }
    void line(const QString& txm, const QString& sl)
    {
        at("txm")->setFocus();
        retype(txm);
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("sl"));
        retype(sl);
        press(Qt::Key_Return);
    }

private slots:
    void init()
    {
        shop = std::make_unique<Shop>();
        // Stock 10 at 8.00 (80.00); bought at 12.
        shop->goods("G1", "钢管", "10", "80", "8", "12", "0", "0", QStringLiteral("管材"), QStringLiteral("根"));
        shop->employee("李四");
        w = std::make_unique<TFtjrkd1>(shop->ctx);
        show(*w);
        mainWindow = w.get();
    }
    void cleanup()
    {
        w.reset();
        shop.reset();
    }

    void opensANewMovement()
    {
        QCOMPARE(w->objectName(), QStringLiteral("TFtjrkd1"));
        QCOMPARE(w->windowTitle(), QStringLiteral("新增库存异动单"));
        QCOMPARE(child<QLabel>(w.get(), "Label1")->text(), QStringLiteral("库存异动单"));
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("新增"));
        QCOMPARE(at("dh")->text(), QStringLiteral("YDD20261212001"));
        QCOMPARE(at("sm")->text(), QStringLiteral("    数量＞0：入库    数量＜0：出库"));
        QVERIFY(at("sm")->isReadOnly());
        QVERIFY(at("lx")->isReadOnly());
        QCOMPARE(child<QToolButton>(w.get(), "SpeedButton2")->toolTip(), QStringLiteral("选择异动原因"));
        QCOMPARE(at("sl")->toolTip(), QStringLiteral("异动数量"));
        for (const char* money : {"yhe", "yfe", "sfe", "yse", "sse"})
            QVERIFY2(!w->findChild<QLineEdit*>(money), money);
        QCOMPARE(focusedName(), QStringLiteral("jsr"));
        // The menu item opens this window.
        const MenuEntry* item = menuEntry("N304");
        QVERIFY(item);
        QCOMPARE(item->action.kind, MenuAction::Kind::Child);
        std::unique_ptr<QWidget> made(item->action.create(shop->ctx));
        QVERIFY(qobject_cast<TFtjrkd1*>(made.get()));
    }

    // The whole Enter path from the keyboard: handler picker, reason window, code, quantity,
    // note, F8. Stock 10 at 8.00 and a line of −3 → 7, 56.00, 8.00. Afterwards the reason and
    // the note are empty, the handler stays and the number moves on.
    void enterPathAndPosting()
    {
        reasons({"报损", "赠送"});
        bool handlerSeen = false, reasonSeen = false;
        whenModal<QDialog>(
            [](QDialog* d) {
                QCOMPARE(d->objectName(), QStringLiteral("TFyg2"));
                press(Qt::Key_Return);
            },
            &handlerSeen);
        press(Qt::Key_Return); // empty handler: the employee picker
        QVERIFY(handlerSeen);
        QCOMPARE(at("jsr")->text(), QStringLiteral("李四"));
        QCOMPARE(focusedName(), QStringLiteral("jsr"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("lx"));

        whenModal<TFrklx1>(
            [](TFrklx1* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("异动原因设置"));
                QCOMPARE(column(d->grid(), "lx"), (QStringList{"报损", "赠送"}));
                QVERIFY(d->grid()->isAncestorOf(focused()));
                press(Qt::Key_Down);
                press(Qt::Key_Up);
                press(Qt::Key_Return); // Enter in the grid chooses
            },
            &reasonSeen);
        press(Qt::Key_Return); // empty reason: the reason window
        QVERIFY(reasonSeen);
        QCOMPARE(at("lx")->text(), QStringLiteral("报损"));
        QCOMPARE(focusedName(), QStringLiteral("lx"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txm"));

        // The code fills name, the stock cost as price, and the stock.
        typeKeys("G1");
        QCOMPARE(at("ppgg")->text(), QStringLiteral("钢管"));
        QCOMPARE(at("jg")->text(), QStringLiteral("8"));
        QCOMPARE(at("kcsl")->text(), QStringLiteral("10"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("sl"));
        typeKeys("-3");
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txm"));
        QCOMPARE(at("txm")->text(), QString());
        QCOMPARE(at("sl")->text(), QStringLiteral("-3"));
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(at("hjsl")->text(), QStringLiteral("-3"));
        QCOMPARE(at("hjje")->text(), QStringLiteral("-24"));

        // The note: Enter goes back to the code box.
        at("bz")->setFocus();
        typeKeys(QStringLiteral("运输破损"));
        press(Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("txm"));
        QCOMPARE(shop->count("SELECT count(*) FROM rkglz"), 0);

        press(Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->stock("G1"), QStringLiteral("7 56.00 8.00"));
        QCOMPARE(shop->count("SELECT count(*) FROM rkglz WHERE dh='YDD20261212001' AND shbj='已审核' AND lx='报损' "
                             "AND bz='运输破损' AND jsr='李四' AND zhidan='张会计' AND hjsl=-30000 AND hjje=-240000"),
                 1);
        QCOMPARE(shop->count("SELECT count(*) FROM rkfx WHERE lx='报损' AND sl=-30000 AND jg=80000"), 1);
        QCOMPARE(at("lx")->text(), QString());
        QCOMPARE(at("bz")->text(), QString());
        QCOMPARE(at("jsr")->text(), QStringLiteral("李四"));
        QCOMPARE(focusedName(), QStringLiteral("lx"));
        QCOMPARE(at("dh")->text(), QStringLiteral("YDD20261212002"));
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(at("hjje")->text(), QStringLiteral("0"));
        QCOMPARE(at("sl")->text(), QStringLiteral("0"));

        // Un-audited from the management side: stock back to 10 and 80.00.
        QVERIFY(unauditDocument(shop->db(), DocumentKind::movement(), "YDD20261212001").ok);
        QCOMPARE(shop->stock("G1"), QStringLiteral("10 80.00 8.00"));
    }

    // Saving without a reason is refused with the focus on the reason; nothing is written and
    // the window keeps its boxes. Held or finished, a save clears the reason and the note.
    void reasonRequiredAndClearedAfterSave_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("hold F9") << int(Qt::Key_F9);
        QTest::newRow("finish F8") << int(Qt::Key_F8);
    }
    void reasonRequiredAndClearedAfterSave()
    {
        QFETCH(int, key);
        header(QString());
        line("G1", "2");
        at("bz")->setText(QStringLiteral("盘点"));
        at("txm")->setFocus();
        press(Qt::Key(key));
        QCOMPARE(shop->prompt.last(), QStringLiteral("异动原因不可为空！"));
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Info);
        QCOMPARE(focusedName(), QStringLiteral("lx"));
        QCOMPARE(shop->count("SELECT count(*) FROM rkglz"), 0);
        QCOMPARE(at("bz")->text(), QStringLiteral("盘点"));
        QCOMPARE(grid()->rowCount(), 1);

        at("lx")->setText(QStringLiteral("盘盈"));
        shop->prompt.clear();
        press(Qt::Key(key));
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->count("SELECT count(*) FROM rkglz WHERE lx='盘盈' AND bz='盘点'"), 1);
        QCOMPARE(at("lx")->text(), QString());
        QCOMPARE(at("bz")->text(), QString());
        QCOMPARE(at("jsr")->text(), QStringLiteral("李四"));
        QCOMPARE(at("dh")->text(), QStringLiteral("YDD20261212002"));
        QCOMPARE(shop->stock("G1"), key == Qt::Key_F8 ? QStringLiteral("12 96.00 8.00")
                                                       : QStringLiteral("10 80.00 8.00"));
    }

    // The reason window: nothing to choose or delete warns; "新增" adds trimmed reasons that show
    // at once and refuses a repeat; delete asks first; a title click sorts.
    void reasonWindow()
    {
        TFrklx1 d(shop->ctx, w.get());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        mainWindow = &d;
        child<QPushButton>(&d, "xuan")->click();
        QCOMPARE(shop->prompt.last(), QStringLiteral("没有原因可选择！"));
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
        child<QPushButton>(&d, "chu")->click();
        QCOMPARE(shop->prompt.last(), QStringLiteral("没有原因可删除！"));
        QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
        shop->prompt.clear();

        bool seen = false;
        whenModal<TFtjrklx1>(
            [this](TFtjrklx1* a) {
                QCOMPARE(a->windowTitle(), QStringLiteral("新增异动原因"));
                QCOMPARE(focusedName(), QStringLiteral("Edit1"));
                press(Qt::Key_Return);
                QCOMPARE(shop->prompt.last(), QStringLiteral("异动原因不可为空！"));
                typeKeys(QStringLiteral(" 报损 "));
                press(Qt::Key_Return);
                QCOMPARE(a->findChild<QLineEdit*>("Edit1")->text(), QString());
                QCOMPARE(focusedName(), QStringLiteral("Edit1"));
                typeKeys(QStringLiteral("报损"));
                press(Qt::Key_Return);
                QCOMPARE(shop->prompt.last(), QStringLiteral("异动原因不可重复！"));
                QCOMPARE(shop->prompt.shown().last().look, Prompt::Look::Warn);
                QCOMPARE(focusedName(), QStringLiteral("Edit1"));
                retype(QStringLiteral("赠送"));
                press(Qt::Key_Return);
                retype(QStringLiteral("盘亏"));
                press(Qt::Key_Return);
                press(Qt::Key_Escape);
                QVERIFY(!a->isVisible());
            },
            &seen);
        child<QPushButton>(&d, "xin")->click();
        QVERIFY(seen);
        QCOMPARE(column(d.grid(), "lx"), (QStringList{"报损", "赠送", "盘亏"}));
        QCOMPARE(NameLists::names(shop->db(), MovementReasons::kind()), (QStringList{"报损", "赠送", "盘亏"}));

        // A title click sorts ascending (in pinyin order), a second one descending; the title
        // turns bold.
        clickTitle(d.grid(), "lx");
        QCOMPARE(column(d.grid(), "lx"), (QStringList{"报损", "盘亏", "赠送"}));
        clickTitle(d.grid(), "lx");
        QCOMPARE(column(d.grid(), "lx"), (QStringList{"赠送", "盘亏", "报损"}));
        const QVariant font =
            d.grid()->view()->model()->headerData(d.grid()->columnOf("lx"), Qt::Horizontal, Qt::FontRole);
        QVERIFY(font.value<QFont>().bold());

        // Delete asks; Cancel keeps the reason, OK deletes the current one.
        const QString current = d.grid()->text(d.grid()->currentRow(), "lx");
        child<QPushButton>(&d, "chu")->click();
        QCOMPARE(shop->prompt.last(), QStringLiteral("确定要删除此原因么？"));
        QCOMPARE(d.grid()->rowCount(), 3);
        shop->prompt.answer(true);
        child<QPushButton>(&d, "chu")->click();
        QCOMPARE(d.grid()->rowCount(), 2);
        QVERIFY(!NameLists::names(shop->db(), MovementReasons::kind()).contains(current));
        d.grid()->view()->setFocus();
        press(Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // Every dialog the window opens closes on Esc and leaves the document as it was.
    void escapeClosesEachDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("employee picker") << "TFyg2";
        QTest::newRow("reason window") << "TFrklx1";
        QTest::newRow("new reason, then the reason window") << "TFtjrklx1";
        QTest::newRow("held documents") << "TFxzrk1";
        QTest::newRow("line editor") << "TFxgmx2";
        QTest::newRow("print preview") << "TFdyPreview1";
    }
    void escapeClosesEachDialog()
    {
        QFETCH(QString, dialog);
        reasons({"报损"});
        line("G1", "-2");
        const QString lines = shop->text("SELECT group_concat(sl || ' ' || jg) FROM rkglc");
        bool seen = false, innerSeen = false;
        QString title;
        whenModal<QDialog>(
            [&](QDialog* d) {
                title = d->objectName();
                if (dialog == "TFtjrklx1") {
                    whenModal<QDialog>(
                        [](QDialog* a) {
                            QCOMPARE(a->objectName(), QStringLiteral("TFtjrklx1"));
                            press(Qt::Key_Escape);
                        },
                        &innerSeen);
                    child<QPushButton>(d, "xin")->click();
                    QVERIFY(innerSeen);
                    QVERIFY(d->isVisible());
                }
                if (dialog == "TFxgmx2") {
                    QCOMPARE(focusedName(), QStringLiteral("sl"));
                    retype("5");
                }
                QVERIFY(focused() && d->isAncestorOf(focused()));
                press(Qt::Key_Escape);
                QVERIFY(!d->isVisible());
            },
            &seen);
        if (dialog == "TFyg2") {
            at("jsr")->setFocus();
            press(Qt::Key_Return);
        } else if (dialog == "TFrklx1" || dialog == "TFtjrklx1") {
            at("jsr")->setText(QStringLiteral("李四"));
            at("lx")->setFocus();
            press(Qt::Key_Return);
        } else if (dialog == "TFxzrk1") {
            press(Qt::Key_F6);
        } else if (dialog == "TFxgmx2") {
            press(Qt::Key_F12);
        } else {
            press(Qt::Key_F7);
        }
        QVERIFY(seen);
        QCOMPARE(title, dialog == "TFtjrklx1" ? QStringLiteral("TFrklx1") : dialog);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("新增库存异动单"));
        QCOMPARE(at("lx")->text(), QString());
        QCOMPARE(shop->text("SELECT group_concat(sl || ' ' || jg) FROM rkglc"), lines);
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(shop->prompt.texts(), QStringList());
    }

    // The line editor changes the quantity only: its price is the stock cost and cannot be
    // changed; Enter on the read-only boxes goes to the quantity, Enter there saves.
    void lineEditorChangesTheQuantityOnly()
    {
        line("G1", "-2");
        bool seen = false;
        whenModal<TFxgmx2>(
            [this](TFxgmx2* e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("修改异动明细"));
                QCOMPARE(e->kindCode(), QStringLiteral("rkmx"));
                QVERIFY(e->findChild<QLineEdit*>("jg")->isReadOnly());
                bool noted = false;
                for (QLabel* l : e->findChildren<QLabel*>())
                    noted = noted || l->text() == QStringLiteral("数量＜0：出库");
                QVERIFY(noted);
                for (const char* name : {"txm", "ppgg", "dw", "jg"}) {
                    e->findChild<QLineEdit*>(name)->setFocus();
                    press(Qt::Key_Return);
                    QCOMPARE(focusedName(), QStringLiteral("sl"));
                }
                retype("0");
                press(Qt::Key_Return);
                QCOMPARE(shop->prompt.last(), QStringLiteral("数量不可为零！"));
                QVERIFY(e->isVisible());
                retype("-5.005");
                QCOMPARE(e->findChild<QLineEdit*>("je")->text(), QStringLiteral("-40.04"));
                press(Qt::Key_Return);
                QVERIFY(!e->isVisible());
            },
            &seen);
        press(Qt::Key_F12);
        QVERIFY(seen);
        QCOMPARE(shop->text("SELECT (sl/10000.0) || ' ' || (jg/10000.0) || ' ' || (je/10000.0) FROM rkglc"),
                 QStringLiteral("-5.01 8.0 -40.08"));
        QCOMPARE(at("hjsl")->text(), QStringLiteral("-5.01"));
        QCOMPARE(at("hjje")->text(), QStringLiteral("-40.08"));
    }

    // F6 lists the held movements whose reason contains the window's reason; the choice opens
    // the document in edit mode with its header.
    void heldMovementTakenUp()
    {
        header(QStringLiteral("赠送客户"));
        at("bz")->setText(QStringLiteral("样品"));
        line("G1", "-1");
        press(Qt::Key_F9);
        QCOMPARE(shop->prompt.texts(), QStringList());
        header(QStringLiteral("报损"));
        line("G1", "-4");
        press(Qt::Key_F9);
        at("lx")->setText(QStringLiteral("赠送"));
        bool seen = false;
        whenModal<TFxzrk1>(
            [](TFxzrk1* c) {
                QCOMPARE(c->windowTitle(), QStringLiteral("选择异动挂单（未审异动单）"));
                QCOMPARE(c->partyFilter()->text(), QStringLiteral("赠送"));
                bool labelled = false;
                for (QLabel* l : c->findChildren<QLabel*>())
                    labelled = labelled || l->text() == QStringLiteral("原因");
                QVERIFY(labelled);
                QCOMPARE(c->grid()->rowCount(), 1);
                QCOMPARE(c->grid()->text(0, "lx"), QStringLiteral("赠送客户"));
                QVERIFY(c->grid()->isAncestorOf(focused()));
                press(Qt::Key_Return);
            },
            &seen);
        press(Qt::Key_F6);
        QVERIFY(seen);
        QCOMPARE(w->windowTitle(), QStringLiteral("修改库存异动单"));
        QCOMPARE(child<QLabel>(w.get(), "ztbj")->text(), QStringLiteral("修改"));
        QCOMPARE(at("dh")->text(), QStringLiteral("YDD20261212001"));
        QCOMPARE(at("lx")->text(), QStringLiteral("赠送客户"));
        QCOMPARE(at("bz")->text(), QStringLiteral("样品"));
        QCOMPARE(at("hjsl")->text(), QStringLiteral("-1"));
        QCOMPARE(at("hjje")->text(), QStringLiteral("-8"));
        QCOMPARE(grid()->rowCount(), 1);
        press(Qt::Key_F8);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(shop->stock("G1"), QStringLiteral("9 72.00 8.00"));
        QCOMPARE(at("dh")->text(), QStringLiteral("YDD20261212003"));
        QCOMPARE(w->windowTitle(), QStringLiteral("新增库存异动单"));
    }

    // F7 prints the document as shown; a negative total reads "(出)" after the capitals.
    void printsWithOutMark()
    {
        press(Qt::Key_F7);
        QCOMPARE(shop->prompt.last(), QStringLiteral("明细不可为空！"));
        header();
        line("G1", "-3");
        DocumentPrintout printed;
        w->setPreviewHandler([&](const DocumentPrintout& p) { printed = p; });
        shop->prompt.clear();
        press(Qt::Key_F7);
        QCOMPARE(shop->prompt.texts(), QStringList());
        QCOMPARE(printed.form.name, QStringLiteral("TFdyrkd1"));
        QCOMPARE(printed.slotValues.value("lx"), QStringLiteral("报损"));
        QCOMPARE(printed.slotValues.value("hjje"), QStringLiteral("￥-24"));
        QCOMPARE(printed.slotValues.value("hjdx"), QStringLiteral("(大写)贰拾肆圆整(出)"));
        QCOMPARE(shop->count("SELECT count(*) FROM rkglz"), 0);
    }

    // A goods picker choice adds quantity 1 at the stock cost.
    void pickedGoodsAtTheStockCost()
    {
        w->goodsPicked(shop->count("SELECT id FROM sp WHERE txm='G1'"));
        QCOMPARE(shop->text("SELECT (sl/10000) || ' ' || (jg/10000) FROM rkglc"), QStringLiteral("1 8"));
        QCOMPARE(at("hjje")->text(), QStringLiteral("8"));
    }
};

QTEST_MAIN(TestMovementEntry)
#include "tst_movement_entry_ui.moc"
