#include "widgets/Prompt.h"
#include "widgets/OwnCaption.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// The message boxes as the operator sees them: caption, look, buttons, and the window they
// stand over.
class TestPrompt : public QObject
{
    Q_OBJECT

    struct Seen
    {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::WindowFlags flags;
        QPointer<QWidget> owner;
        QString drawnCaption; // the caption strip the box draws itself
        QRect captionArea;
        QSize boxSize;
    };
    // Runs show() and records the box it opens, which Esc (or Enter) then closes.
    static Seen seen(const std::function<void()>& show)
    {
        Seen s;
        QTimer::singleShot(0, [&s] {
            QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; });
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            s.caption = box->windowTitle();
            s.icon = box->icon();
            s.flags = box->windowFlags();
            s.owner = box->parentWidget();
            if (QWidget* strip = OwnCaption::of(box)) {
                s.drawnCaption = static_cast<QLabel*>(strip)->text();
                s.captionArea = strip->geometry();
            }
            s.boxSize = box->size();
            box->done(0);
        });
        show();
        return s;
    }

private slots:
    void boxes_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::newRow("info") << 0 << "提示" << int(QMessageBox::Information);
        QTest::newRow("warn") << 1 << "警告" << int(QMessageBox::Warning);
        QTest::newRow("fatal") << 2 << "错误" << int(QMessageBox::Critical);
        QTest::newRow("ask") << 3 << "提示" << int(QMessageBox::Question);
    }
    // No minimise or maximise box, and without a parent the box stands over the active window.
    void boxes()
    {
        QFETCH(int, look);
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        MessageBoxPrompt prompt;
        const Seen s = seen([&] {
            switch (look) {
            case 0: prompt.info("x"); break;
            case 1: prompt.warn("x"); break;
            case 2: prompt.fatal("x"); break;
            default: prompt.ask("x"); break;
            }
        });
        QTEST(s.caption, "caption");
        QTEST(int(s.icon), "icon");
        // Window managers draw system buttons on any frame they draw (openbox draws minimise and
        // maximise whatever the hints say): the box has no frame from them, and its own caption
        // strip across the top.
        QVERIFY(s.flags & Qt::FramelessWindowHint);
        QTEST(s.drawnCaption, "caption");
        QCOMPARE(s.captionArea.top(), 1);
        QCOMPARE(s.captionArea.width(), s.boxSize.width() - 2);
        QCOMPARE(s.owner.data(), &window);
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
