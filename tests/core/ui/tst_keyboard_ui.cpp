// The program in the main frame, driven as an operator at the keyboard: each key goes to the
// widget that has the focus; every modal window is awaited by name and left with Esc.
#include "KeyboardKit.h"
#include "UiFixture.h"

#include "core/Db.h"
#include "core/ui/TFmain1.h"
#include "widgets/ChildWindows.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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

private slots:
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
