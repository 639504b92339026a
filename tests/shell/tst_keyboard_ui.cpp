// The program in the main frame, driven as an operator at the keyboard: each key goes to the
// widget that has the focus; every modal window is awaited by name and left with Esc.
#include "KeyboardKit.h"
#include "UiFixture.h"

#include "core/Db.h"
#include "shell/TFmain1.h"
#include "sales/ui/TFtjxsd1.h"
#include "widgets/ChildWindows.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace keyboard;

namespace {

Decimal4 d(const char* text) { return Decimal4::of(text); }

// A shop with two goods, an employee, a supplier and a customer, and the main window of an
// operator who may do everything these tests touch.
struct Frame
{
    UiFixture f;
    std::unique_ptr<TFmain1> w;

    Frame()
    {
        f.loginAs(QStringLiteral("小王"), {QStringLiteral("基本资料"), QStringLiteral("采购开单"),
                                          QStringLiteral("零售开单"), QStringLiteral("批发开单")});
        goods("R1", QStringLiteral("白水泥"), "10", "60", "6", "5", "10", "8");
        goods("C5", QStringLiteral("石膏板"), "10", "50", "5", "4", "9", "7");
        exec("INSERT INTO yg (xm, xb) VALUES ('李四', '男')");
        exec("INSERT INTO ghs (mc) VALUES ('建材一厂')");
        exec("INSERT INTO kh (mc) VALUES ('老客户')");
        w = std::make_unique<TFmain1>(f.ctx);
        w->resize(1280, 800);
        w->show();
        w->showChart();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("main window not active");
    }
    ~Frame()
    {
        f.prompt.answer(true);  // exit
        f.prompt.answer(false); // no backup
        w->close();
    }
    Db& db() { return f.t.db(); }
    void exec(const char* sql) { Query(db(), QString::fromUtf8(sql)).exec(); }
    void goods(const char* txm, const QString& ppgg, const char* kcsl, const char* kcje, const char* kcjg,
               const char* jj, const char* xjls, const char* xjpf)
    {
        Query q(db(), "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcje, kcjg) "
                      "VALUES ('水泥',?,?,'包',?,?,?,?,?,?)");
        q.add(QString::fromLatin1(txm)).add(ppgg).add(d(jj)).add(d(xjls)).add(d(xjpf)).add(d(kcsl)).add(d(kcje))
            .add(d(kcjg)).exec();
    }
    QString text(const QString& sql, const QVariantList& args = {}) { return scalar(db(), sql, args).toString(); }
    QString number(const QString& sql, const QVariantList& args = {})
    {
        return Decimal4::fromRaw(scalar(db(), sql, args).toLongLong()).toPlain();
    }
    // The menu item's click.
    QWidget* open(const char* item)
    {
        w->item(QString::fromLatin1(item))->trigger();
        QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    QMdiSubWindow* subOf(const QWidget* child) const
    {
        for (QMdiSubWindow* s : w->mdiArea()->subWindowList())
            if (s->widget() == child)
                return s;
        return nullptr;
    }
    bool isOpen(const QWidget* child) const
    {
        QMdiSubWindow* s = subOf(child);
        return s && s->isVisible();
    }
};

// How a row of escInEveryDialog reaches its dialogs: the menu item, the button of the child
// window (or of the goods picker it opens) that opens the first dialog, then pairs of
// (dialog, button that opens the next one inside it); the last dialog opens nothing.
struct DialogPath
{
    const char* item;
    bool viaGoodsPicker;
    const char* opener;
    QList<QPair<const char*, const char*>> chain;
};

const QList<QPair<const char*, DialogPath>>& dialogPaths()
{
    static const QList<QPair<const char*, DialogPath>> paths = {
        {"goods add", {"N201", false, "SB44", {{"TFtjsp1", nullptr}}}},
        {"goods edit", {"N201", false, "SB55", {{"TFtjsp1", nullptr}}}},
        {"goods query", {"N201", false, "SB77", {{"TFcxsp1", nullptr}}}},
        {"goods print", {"N201", false, "SB88", {{"TFdyPreview1", nullptr}}}},
        {"goods add, category, add",
         {"N201", false, "SB44", {{"TFtjsp1", "SpeedButton1"}, {"TFlb1", "xin"}, {"TFtjlb1", nullptr}}}},
        {"goods add, unit, add",
         {"N201", false, "SB44", {{"TFtjsp1", "SpeedButton2"}, {"TFdw1", "xin"}, {"TFtjdw1", nullptr}}}},
        {"suppliers add", {"N202", false, "SB44", {{"TFtjghs1", nullptr}}}},
        {"suppliers edit", {"N202", false, "SB55", {{"TFtjghs1", nullptr}}}},
        {"suppliers query", {"N202", false, "SB77", {{"TFcxghs1", nullptr}}}},
        {"suppliers print", {"N202", false, "SB88", {{"TFdyPreview1", nullptr}}}},
        {"customers add", {"N203", false, "SB44", {{"TFtjkh1", nullptr}}}},
        {"customers query", {"N203", false, "SB77", {{"TFcxghs1", nullptr}}}},
        {"employees add", {"N204", false, "SB44", {{"TFtjyg1", nullptr}}}},
        {"employees edit", {"N204", false, "SB55", {{"TFtjyg1", nullptr}}}},
        {"employees query", {"N204", false, "SB77", {{"TFcxyg1", nullptr}}}},
        {"purchase handler, add", {"N301", false, "SpeedButton1", {{"TFyg2", "xin"}, {"TFtjyg1", nullptr}}}},
        {"purchase supplier, add", {"N301", false, "SpeedButton2", {{"TFghs2", "xin"}, {"TFtjghs1", nullptr}}}},
        {"purchase held", {"N301", false, "BB2", {{"TFxzcg1", nullptr}}}},
        {"purchase goods picker, add", {"N301", true, "xin", {{"TFtjsp1", nullptr}}}},
        {"retail handler", {"N302", false, "SpeedButton1", {{"TFyg2", nullptr}}}},
        {"retail customer, add", {"N302", false, "SpeedButton2", {{"TFkh2", "xin"}, {"TFtjkh1", nullptr}}}},
        {"retail held", {"N302", false, "BB2", {{"TFxzxs1", nullptr}}}},
        {"retail goods picker, add", {"N302", true, "xin", {{"TFtjsp1", nullptr}}}},
        {"retail goods picker, add, category, add",
         {"N302", true, "xin", {{"TFtjsp1", "SpeedButton1"}, {"TFlb1", "xin"}, {"TFtjlb1", nullptr}}}},
        {"wholesale customer", {"N303", false, "SpeedButton2", {{"TFkh2", nullptr}}}},
        {"wholesale held", {"N303", false, "BB2", {{"TFxzxs1", nullptr}}}},
        {"wholesale goods picker, add", {"N303", true, "xin", {{"TFtjsp1", nullptr}}}},
    };
    return paths;
}

// Opens the path's dialogs one inside the other and presses Esc in each, innermost first.
// Returns what went wrong; empty when every Esc closed its own dialog and nothing else.
QStringList escAlong(Frame& fr, const DialogPath& path)
{
    QStringList errors;
    QWidget* child = fr.open(path.item);
    if (!child)
        return {QStringLiteral("%1 opened no window").arg(path.item)};
    QPointer<QWidget> childGuard = child;
    QPointer<QWidget> start = child;
    if (path.viaGoodsPicker) {
        child->findChild<QAbstractButton*>("SpeedButton3")->click();
        start = fr.w->mdiArea()->activeSubWindow()->widget();
        if (!start || start->objectName() != u"TFsp2")
            return {QStringLiteral("no goods picker")};
    }
    ModalScript script;
    QList<QPointer<QWidget>> seen;
    for (int i = 0; i < path.chain.size(); ++i) {
        const auto [name, next] = path.chain.at(i);
        script.expect(QString::fromLatin1(name), [&script, &seen, next = next](QWidget* modal) {
            seen << modal;
            if (next)
                script.click(modal, QString::fromLatin1(next));
            if (modal->isVisible() && QApplication::activeModalWidget() != modal)
                script.errors << QStringLiteral("%1 is no longer the top window").arg(modal->objectName());
            script.pressInside(modal, Qt::Key_Escape);
        });
    }
    script.click(start, QString::fromLatin1(path.opener));
    errors << script.errors;
    if (!script.finished())
        errors << QStringLiteral("not every dialog came");
    for (const auto& m : seen)
        if (m && m->isVisible())
            errors << QStringLiteral("%1 stayed open").arg(m->objectName());
    if (!childGuard || !fr.isOpen(childGuard))
        errors << QStringLiteral("the window %1 closed").arg(path.item);
    if (!start || !start->isVisible())
        errors << QStringLiteral("the window that opened the dialog closed");
    if (!fr.w->isVisible())
        errors << QStringLiteral("the main window is gone");
    return errors;
}

} // namespace

class TstKeyboard : public QObject
{
    Q_OBJECT

    // Awaits the modal window named `name` that the next key opens, presses Esc in it.
    static QStringList escIn(const QString& name, int key)
    {
        ModalScript script;
        script.expect(name, [&script](QWidget* m) { script.pressInside(m, Qt::Key_Escape); });
        if (!press(key))
            return {QStringLiteral("no focus for the key that opens %1").arg(name)};
        QStringList errors = script.errors;
        if (!script.finished())
            errors << QStringLiteral("%1 did not open").arg(name);
        return errors;
    }

private slots:
    // The till from the menu on, by keys alone: the handler from the picker, a typed customer,
    // two scanned codes with quantities typed over the kept one, F8. Every dialog on the way
    // and every dialog any child window opens is left with Esc, and the program runs on.
    void retailSaleByKeyboard()
    {
        Frame fr;
        fr.exec("INSERT INTO yg (xm, xb) VALUES ('王五', '女')");
        QWidget* till = fr.open("N302");
        QVERIFY(till);
        QCOMPARE(focusName(), QStringLiteral("jsr"));
        const QString dh = till->findChild<QLineEdit*>("dh")->text();

        QStringList errors = escIn("TFyg2", Qt::Key_Return);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
        reactivate(fr.w.get());
        QCOMPARE(focusName(), QStringLiteral("jsr"));
        {
            ModalScript script;
            script.expect("TFyg2", [&script](QWidget*) {
                if (!typeText(QStringLiteral("李")) || !press(Qt::Key_Return))
                    script.errors << "no focus in the employee picker";
            });
            QVERIFY(press(Qt::Key_Return));
            QVERIFY2(script.errors.isEmpty() && script.finished(), qPrintable(script.errors.join("; ")));
        }
        reactivate(fr.w.get());
        QCOMPARE(till->findChild<QLineEdit*>("jsr")->text(), QStringLiteral("李四"));
        QCOMPARE(focusName(), QStringLiteral("jsr"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), QStringLiteral("kh"));
        errors = escIn("TFkh2", Qt::Key_Return); // an empty customer box opens the picker
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
        reactivate(fr.w.get());
        QCOMPARE(focusName(), QStringLiteral("kh"));
        QVERIFY(typeText(QStringLiteral("过路客")));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), QStringLiteral("txm"));

        // No goods found yet: Enter opens the goods picker beside the till; Esc closes it and
        // the keys are back in the till.
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(QApplication::focusWidget()->window(), fr.w.get());
        QCOMPARE(fr.w->mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("TFsp2"));
        QVERIFY(press(Qt::Key_Escape));
        QCOMPARE(fr.w->mdiArea()->activeSubWindow()->widget(), till);
        QCOMPARE(focusName(), QStringLiteral("txm"));

        QVERIFY(typeText("R1"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), QStringLiteral("sl"));
        QVERIFY(typeText("10"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(focusName(), QStringLiteral("txm"));
        QVERIFY(typeText("C5"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(till->findChild<QLineEdit*>("sl")->text(), QStringLiteral("10")); // kept
        QVERIFY(typeText("3"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(till->findChild<QLineEdit*>("hjje")->text(), QStringLiteral("127"));

        for (const auto& [name, key] : QList<QPair<QString, int>>{
                 {"TFxgmx1", Qt::Key_F12}, {"TFxzxs1", Qt::Key_F6}, {"TFdyPreview1", Qt::Key_F7}}) {
            errors = escIn(name, key);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
            reactivate(fr.w.get());
            QCOMPARE(focusName(), QStringLiteral("txm"));
        }

        QVERIFY(press(Qt::Key_F8));
        QCOMPARE(fr.f.prompt.texts(), QStringList());
        const QVariantList at{dh};
        QCOMPARE(fr.text("SELECT shbj || ' ' || jsr || ' ' || kh FROM xsglz WHERE dh=?", at),
                 QStringLiteral("已审核 李四 过路客"));
        QCOMPARE(fr.number("SELECT hjsl FROM xsglz WHERE dh=?", at), QStringLiteral("13"));
        for (const char* field : {"hjje", "yse", "sse"})
            QCOMPARE(fr.number(QStringLiteral("SELECT %1 FROM xsglz WHERE dh=?").arg(field), at),
                     QStringLiteral("127"));
        QCOMPARE(fr.number("SELECT qk FROM xsglz WHERE dh=?", at), QStringLiteral("0"));
        QCOMPARE(fr.number("SELECT sum(je) FROM skfx WHERE dh=?", at), QStringLiteral("127"));
        QCOMPARE(fr.number("SELECT kcsl FROM sp WHERE txm='R1'"), QStringLiteral("0"));
        QCOMPARE(fr.number("SELECT kcsl FROM sp WHERE txm='C5'"), QStringLiteral("7"));
        QCOMPARE(fr.number("SELECT sum(sl) FROM xsfx WHERE dh=? AND txm='C5'", at), QStringLiteral("3"));
        // The next sale starts at the customer, the handler kept.
        QCOMPARE(focusName(), QStringLiteral("kh"));
        QCOMPARE(till->findChild<QLineEdit*>("jsr")->text(), QStringLiteral("李四"));
        QVERIFY(till->findChild<QLineEdit*>("dh")->text() != dh);

        for (const auto& [row, path] : dialogPaths()) {
            errors = escAlong(fr, path);
            QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(row, errors.join("; "))));
        }
        QVERIFY(fr.w->isVisible());
        QVERIFY(fr.isOpen(till));
    }

    // Esc closes the dialog it is pressed in, never the window under it, and the window's
    // command that opened the dialog finishes on a live window.
    void escInEveryDialog_data()
    {
        QTest::addColumn<int>("path");
        for (int i = 0; i < dialogPaths().size(); ++i)
            QTest::newRow(dialogPaths().at(i).first) << i;
    }
    void escInEveryDialog()
    {
        QFETCH(int, path);
        Frame fr;
        const QStringList errors = escAlong(fr, dialogPaths().at(path).second);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
    }

    // Opened from the menu or the tool bar, a window takes the keys at its first field at once.
    void focusOnOpening_data()
    {
        QTest::addColumn<QString>("how");  // a menu item, or a tool button
        QTest::addColumn<QString>("field"); // where the keys go
        QTest::addColumn<QString>("modal"); // what Enter there opens, if anything
        QTest::newRow("purchase, menu") << "N301" << "jsr" << "TFyg2";
        QTest::newRow("retail, menu") << "N302" << "jsr" << "TFyg2";
        QTest::newRow("wholesale, menu") << "N303" << "jsr" << "TFyg2";
        QTest::newRow("purchase, tool bar") << "SpeedButton4" << "jsr" << "TFyg2";
        QTest::newRow("wholesale, tool bar") << "SpeedButton5" << "jsr" << "TFyg2";
        QTest::newRow("retail, tool bar") << "SpeedButton6" << "jsr" << "TFyg2";
        QTest::newRow("change calculator") << "N811" << "Edit1" << "";
        QTest::newRow("amount converter") << "N802" << "amountEdit" << "";
    }
    void focusOnOpening()
    {
        QFETCH(QString, how);
        QFETCH(QString, field);
        QFETCH(QString, modal);
        Frame fr;
        if (QAction* a = fr.w->item(how))
            a->trigger();
        else
            fr.w->findChild<QAbstractButton*>(how)->click();
        QCOMPARE(focusName(), field);
        if (modal.isEmpty())
            return;
        ModalScript script;
        script.expect(modal, [&script](QWidget* m) { script.pressInside(m, Qt::Key_Escape); });
        QVERIFY(press(Qt::Key_Return));
        QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join("; ")));
        QVERIFY(script.finished());
    }

    // Closing a picker or another child window hands the keys back to the window worked in
    // before, and the navigation chart stays behind it.
    void closingHandsBackToTheWindowWorkedIn_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("goods picker") << "picker";
        QTest::newRow("goods list") << "N201";
        QTest::newRow("change calculator") << "N811";
    }
    void closingHandsBackToTheWindowWorkedIn()
    {
        QFETCH(QString, closing);
        Frame fr;
        QWidget* till = fr.open("N302");
        till->findChild<QLineEdit*>("txm")->setFocus();
        if (closing == u"picker")
            QVERIFY(press(Qt::Key_Return));
        else
            fr.open(qPrintable(closing));
        QVERIFY(fr.w->mdiArea()->activeSubWindow()->widget() != till);
        QVERIFY(press(Qt::Key_Escape));
        QCOMPARE(fr.w->mdiArea()->activeSubWindow(), fr.subOf(till));
        QCOMPARE(fr.w->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), fr.subOf(till));
        QCOMPARE(focusName(), QStringLiteral("txm"));
    }

    // A refusal shown in a real message box: once the box is closed, the keys are in the field
    // it names.
    void focusReturnsToTheNamedField_data()
    {
        QTest::addColumn<QString>("code");  // scanned before the key
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("no handler") << "R1" << "" << int(Qt::Key_F8) << "jsr";
        QTest::newRow("no customer") << "R1" << "李四" << int(Qt::Key_F8) << "kh";
        QTest::newRow("no goods") << "X9" << "李四" << int(Qt::Key_F10) << "ppgg";
    }
    void focusReturnsToTheNamedField()
    {
        QFETCH(QString, code);
        QFETCH(QString, handler);
        QFETCH(int, key);
        QFETCH(QString, field);
        Frame fr;
        MessageBoxPrompt boxes;
        AppContext ctx(fr.db(), boxes, fr.f.clock);
        ctx.session() = fr.f.ctx.session();
        QWidget* till = fr.w->children().open<TFtjxsd1>(ctx);
        till->findChild<QLineEdit*>("jsr")->setText(handler);
        QLineEdit* txm = till->findChild<QLineEdit*>("txm");
        txm->setFocus();
        QVERIFY(typeText(code));
        if (code == u"R1") {
            QVERIFY(press(Qt::Key_Return));
            QVERIFY(typeText("2"));
            QVERIFY(press(Qt::Key_Return)); // the line
        }
        ModalScript script;
        script.expect("QMessageBox", [&script](QWidget* m) { script.pressInside(m, Qt::Key_Return); });
        QVERIFY(press(key));
        QVERIFY2(script.errors.isEmpty() && script.finished(), qPrintable(script.errors.join("; ")));
        reactivate(fr.w.get());
        QCOMPARE(focusName(), field);
        fr.subOf(till)->close();
    }

    // The goods picker opens wide enough for the price and the stock, and leaves the entry
    // window's command buttons free.
    void goodsPickerShowsPriceAndStockBesideTheKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::newRow("purchase") << "N301" << "jj";
        QTest::newRow("retail") << "N302" << "xjls";
        QTest::newRow("wholesale") << "N303" << "xjpf";
    }
    void goodsPickerShowsPriceAndStockBesideTheKeys()
    {
        QFETCH(QString, item);
        QFETCH(QString, price);
        Frame fr;
        QWidget* entry = fr.open(qPrintable(item));
        QVERIFY(entry);
        entry->findChild<QLineEdit*>("txm")->setFocus();
        QVERIFY(press(Qt::Key_Return));
        QWidget* picker = fr.w->mdiArea()->activeSubWindow()->widget();
        QCOMPARE(picker->objectName(), QStringLiteral("TFsp2"));
        QApplication::processEvents();
        QWidget* viewport = fr.w->mdiArea()->viewport();
        const QRect pickerRect = fr.subOf(picker)->geometry();
        QVERIFY2(viewport->rect().contains(pickerRect), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
            .arg(pickerRect.x()).arg(pickerRect.y()).arg(pickerRect.width()).arg(pickerRect.height())
            .arg(viewport->width()).arg(viewport->height())));
        auto* grid = picker->findChild<DataGrid*>("DBGrid1");
        QTableView* view = grid->view();
        for (const QString& field : {QStringLiteral("kcsl"), price}) {
            const int c = grid->columnOf(field);
            QVERIFY(!view->isColumnHidden(c));
            const int x = view->columnViewportPosition(c);
            QVERIFY2(x >= 0 && x + view->columnWidth(c) <= view->viewport()->width(), qPrintable(field));
        }
        for (QPushButton* b : entry->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            const QRect r(b->mapTo(viewport, QPoint()), b->size());
            QVERIFY2(!pickerRect.intersects(r), qPrintable(b->objectName()));
        }
    }

    // The till's small tools work from the keyboard as soon as they open.
    void toolsByKeyboard()
    {
        Frame fr;
        fr.open("N811");
        QVERIFY(typeText("87.5"));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(typeText("100"));
        QCOMPARE(fr.w->findChild<QLineEdit*>("Edit3")->text(), QStringLiteral("12.50"));
        fr.open("N802");
        QVERIFY(typeText("12"));
        QVERIFY(press(Qt::Key_Return));
        QCOMPARE(fr.w->findChild<QLineEdit*>("capitalsEdit")->text(), QStringLiteral("壹拾贰圆整"));
    }
};

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard_ui.moc"
