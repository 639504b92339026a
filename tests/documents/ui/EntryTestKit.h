#pragma once

// Shared by the entry-window tests: a shop in a temporary database, a context with a recording
// prompt and a fixed clock, and small helpers to type into boxes and drive modal windows.

#include "ModalWatchdog.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "documents/ui/DocumentEntryWindow.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompt.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace entrykit {

inline Decimal4 d(const char* text) { return Decimal4::of(text); }

struct Shop
{
    TestDb t;
    RecordingPrompt prompt;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 0))};
    AppContext ctx{t.db(), prompt, clock};

    Shop() { ctx.session().operatorName = QStringLiteral("张会计"); }
    Db& db() { return t.db(); }

    qint64 goods(const QString& txm, const QString& ppgg, const char* kcsl = "0", const char* kcje = "0",
                 const char* kcjg = "0", const char* jj = "0", const char* xjls = "0", const char* xjpf = "0",
                 const QString& lb = QStringLiteral("水泥"), const QString& dw = QStringLiteral("包"))
    {
        Query q(db(), "INSERT INTO sp (lb, txm, ppgg, dw, jj, xjls, xjpf, kcsl, kcje, kcjg) VALUES (?,?,?,?,?,?,?,?,?,?)");
        q.add(lb).add(txm).add(ppgg).add(dw).add(d(jj)).add(d(xjls)).add(d(xjpf)).add(d(kcsl)).add(d(kcje))
            .add(d(kcjg)).exec();
        return q.lastInsertId();
    }
    void party(const QString& table, const QString& mc, const QString& lxdz = {}, const QString& lxdh = {})
    {
        Query q(db(), QStringLiteral("INSERT INTO %1 (mc, lxdz, lxdh) VALUES (?,?,?)").arg(table));
        q.add(mc).add(lxdz).add(lxdh).exec();
    }
    void employee(const QString& xm)
    {
        Query q(db(), "INSERT INTO yg (xm, xb) VALUES (?, '男')");
        q.add(xm).exec();
    }
    // "kcsl kcje kcjg" of the first goods row with this code, exactly as stored.
    QString stock(const QString& txm)
    {
        Query q(db(), "SELECT kcsl, kcje, kcjg FROM sp WHERE txm=? ORDER BY id");
        q.add(txm).exec();
        if (!q.next())
            return "none";
        return QStringLiteral("%1 %2 %3").arg(q.number("kcsl").toPlain(), exact2(q.number("kcje")),
                                              exact2(q.number("kcjg")));
    }
    qint64 count(const QString& sql, const QVariantList& args = {}) { return scalar(db(), sql, args).toLongLong(); }
    QString text(const QString& sql, const QVariantList& args = {}) { return scalar(db(), sql, args).toString(); }
    Decimal4 number(const QString& sql, const QVariantList& args = {})
    {
        return Decimal4::fromRaw(scalar(db(), sql, args).toLongLong());
    }
};

template <class W>
W* child(QWidget* w, const QString& name)
{
    W* c = w->findChild<W*>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

inline QLineEdit* box(QWidget* w, const QString& name) { return child<QLineEdit>(w, name); }

inline void show(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Key presses for text; characters beyond ASCII arrive as the text of a key event, as an input
// method commits them.
inline void keys(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces what the box holds by typing text, as an operator who selected it would.
inline void type(QLineEdit* e, const QString& text)
{
    QApplication::setActiveWindow(e->window());
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        keys(e, text);
}
inline void type(QWidget* w, const QString& name, const QString& text) { type(box(w, name), text); }

inline void key(QWidget* w, Qt::Key k)
{
    QApplication::setActiveWindow(w->window());
    QWidget* target = QApplication::focusWidget();
    if (!target || !(target == w || w->isAncestorOf(target)))
        target = w;
    QTest::keyClick(target, k);
}

inline void enter(QWidget* w, const QString& name)
{
    QWidget* field = w->findChild<QWidget*>(name);
    QApplication::setActiveWindow(w->window());
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
}

// Runs action on the next modal dialog once it shows and is active, so its focus is in place
// (tests drive pickers and choosers this way).
inline void onModal(std::function<void(QDialog*)> action, int tries = 200)
{
    QTimer::singleShot(10, [action, tries] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isActiveWindow()) {
            if (tries > 0)
                onModal(action, tries - 1);
            return;
        }
        ModalWatchdog::Handling handling(dlg);
        action(dlg);
    });
}

} // namespace entrykit
