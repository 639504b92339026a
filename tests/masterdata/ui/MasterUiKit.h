#pragma once

#include "ModalWatchdog.h"
#include "TestDb.h"
#include "core/Clock.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/Prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// A fresh database, a recording prompt and a fixed clock for the master-data windows.
struct MasterUi
{
    TestDb t;
    RecordingPrompt prompt;
    FixedClock clock;
    AppContext ctx{t.db(), prompt, clock};
    MasterUi() { ctx.setProgramDir(t.dir()); }
};

// Runs `act` on the modal dialog of type D once it is shown and active (the caller then starts
// what opens it). Polls, since a window may run the event loop before its dialog turns modal
// (a preview drawing its pages). Sets *seen when the dialog turned up; after five seconds
// without it, any other modal dialog is closed so the test fails instead of hanging.
template <class D>
void whenModal(std::function<void(D*)> act, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act, seen] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (d && !d->isActiveWindow())
            d = nullptr; // not yet active: its focus is not in place
        if (!d && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (seen)
            *seen = d != nullptr;
        if (!d) {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        {
            ModalWatchdog::Handling handling(d);
            act(d);
        }
        // A failed check inside act returns early: never leave the dialog blocking.
        if (d->isVisible())
            d->close();
    });
    timer->start();
}

// Types text key by key as the keyboard would, hanzi included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

inline QStringList gridColumn(const DataGrid& g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.displayText(r, field);
    return out;
}

inline void clickTitle(DataGrid& g, const QString& field)
{
    QHeaderView* h = g.view()->horizontalHeader();
    const int c = g.columnOf(field);
    QVERIFY(c >= 0);
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

inline bool titleBold(const DataGrid& g, const QString& field)
{
    const QVariant f =
        g.view()->model()->headerData(g.columnOf(field), Qt::Horizontal, Qt::FontRole);
    return f.isValid() && f.value<QFont>().bold();
}
