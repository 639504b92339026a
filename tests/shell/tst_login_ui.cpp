/*
 * Drives the login dialog through its real widgets on a fixture database that holds an
 * administrator and three added operators. Each test builds a fresh Window, which seeds the
 * operators, shows the dialog and waits for it to become active before looking up the name combo
 * box and the password edit. Results are read from what the dialog leaves behind: the prompts
 * recorded by the fixture, the dialog's result code, and the operator name stored in the session.
 */
#include "UiFixture.h"
#include "shell/TFdl1.h"
#include "widgets/OwnCaption.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// The login window through its real controls: choose, type, Enter.
class TstLogin : public QObject
{
    Q_OBJECT

    struct Window
    {
        // Declared before dlg so that the fixture, and the context it owns, exist when the dialog
        // is constructed from f.ctx.
        UiFixture f;
        TFdl1 dlg{f.ctx};
        QComboBox* names;
        QLineEdit* password;
        // Adds operators whose names and passwords cover non-Latin text, an apostrophe and an
        // empty stored password; the administrator is already in the table and is listed first.
        Window()
        {
            Operators::addOperator(f.t.db(), QStringLiteral("张三"), QStringLiteral("Abc"));
            Operators::addOperator(f.t.db(), QStringLiteral("O'Brien"), QStringLiteral("x'y"));
            Operators::addOperator(f.t.db(), QStringLiteral("空密码"), QString());
            dlg.show();
            dlg.activateWindow();
            // Key clicks only reach a focused widget, so the run stops here rather than go on with
            // a window that cannot take keys.
            if (!QTest::qWaitForWindowActive(&dlg))
                qFatal("login window not active");
            names = dlg.findChild<QComboBox*>("ComboBox1");
            password = dlg.findChild<QLineEdit*>("Edit1");
        }
        // Choose a name (none when empty), Enter, type the password, Enter.
        void attempt(const QString& name, const QString& typed)
        {
            // findText returns -1 for a name that is not listed, including the empty string, so an
            // empty name leaves nothing chosen.
            names->setCurrentIndex(names->findText(name));
            names->setFocus();
            QTest::keyClick(names, Qt::Key_Return);
            // Enter in the name box must move focus to the password edit; otherwise the typed keys
            // below would go elsewhere.
            QVERIFY(password->hasFocus());
            // A failed attempt keeps its text in the edit, so it is cleared before typing again.
            password->clear();
            QTest::keyClicks(password, typed);
            QTest::keyClick(password, Qt::Key_Return);
        }
    };

private slots:
    void windowAsShown()
    {
        Window w;
        QCOMPARE(w.dlg.windowTitle(), QStringLiteral("登录系统"));
        // No frame from the window manager (which would add its own system buttons), a caption
        // strip of its own with the title and nothing else in it.
        QVERIFY(w.dlg.windowFlags() & Qt::FramelessWindowHint);
        auto* caption = qobject_cast<QLabel*>(OwnCaption::of(&w.dlg));
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("登录系统"));
        QVERIFY(caption->findChildren<QAbstractButton*>().isEmpty());
        QVERIFY(!w.names->isEditable());
        // Collects every listed name in combo order, so the comparison below also checks the
        // order.
        const QStringList listed = [&] {
            QStringList l;
            for (int i = 0; i < w.names->count(); ++i)
                l << w.names->itemText(i);
            return l;
        }();
        // Table order, no sorting, nothing chosen.
        QCOMPARE(listed, (QStringList{"系统管理员", "张三", "O'Brien", "空密码"}));
        QCOMPARE(w.names->currentIndex(), -1);
        QCOMPARE(w.password->echoMode(), QLineEdit::Password);
        // One "*" per typed character.
        w.password->setFocus();
        // Three characters, the space among them, so three asterisks are shown while text() keeps
        // the space.
        QTest::keyClicks(w.password, "8 8");
        QCOMPARE(w.password->displayText(), QStringLiteral("***"));
        QCOMPARE(w.password->text(), QStringLiteral("8 8"));
        QCOMPARE(w.dlg.findChild<QLabel*>("Label1")->text(), QStringLiteral("系统管理员的默认密码888"));
        QCOMPARE(w.dlg.findChild<QToolButton*>("SpeedButton1")->text(), QStringLiteral("确定"));
        QCOMPARE(w.dlg.findChild<QToolButton*>("SpeedButton2")->text(), QStringLiteral("取消"));
    }

    // Each row is one attempt: the name to choose, the keys typed, and the single prompt expected.
    // The rows show that passwords match exactly, with case and spaces counting, and that an
    // apostrophe in a name or password does not break the lookup.
    void rules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: logged in
        QTest::newRow("administrator") << "系统管理员" << "888" << "";
        QTest::newRow("no name chosen") << "" << "888" << "请选择用户名称！";
        QTest::newRow("case differs") << "张三" << "abc" << "用户密码不正确！";
        QTest::newRow("trailing space") << "张三" << "Abc " << "用户密码不正确！";
        QTest::newRow("leading space") << "张三" << " Abc" << "用户密码不正确！";
        QTest::newRow("exact") << "张三" << "Abc" << "";
        QTest::newRow("empty stored password") << "空密码" << "" << "";
        QTest::newRow("space for empty password") << "空密码" << " " << "用户密码不正确！";
        QTest::newRow("quote in name and password") << "O'Brien" << "x'y" << "";
        QTest::newRow("another's password") << "O'Brien" << "888" << "用户密码不正确！";
    }
    void rules()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Window w;
        w.attempt(name, typed);
        // No expected message means success: nothing prompted, the dialog accepted, and the chosen
        // name stored in the session.
        if (message.isEmpty()) {
            QVERIFY(w.f.prompt.shown().isEmpty());
            QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
            QCOMPARE(w.f.ctx.session().operatorName, name);
        } else {
            // A failure shows exactly this one message, in the Info look, and leaves the dialog
            // open with no one logged in.
            QCOMPARE(w.f.prompt.texts(), QStringList{message});
            QCOMPARE(w.f.prompt.shown().first().look, Prompt::Look::Info);
            QVERIFY(w.dlg.isVisible());
            QVERIFY(w.f.ctx.session().operatorName.isEmpty());
            QCOMPARE(w.password->text(), typed); // kept for another try
        }
    }

    // With nothing chosen, Enter in the name box still moves on to the password; Enter there
    // reports that no name was chosen and sends focus back to the name box.
    void enterTwiceWithoutName()
    {
        Window w;
        QTest::keyClick(w.names, Qt::Key_Return);
        QVERIFY(w.password->hasFocus());
        QTest::keyClick(w.password, Qt::Key_Return);
        QCOMPARE(w.f.prompt.texts(), QStringList{"请选择用户名称！"});
        QVERIFY(w.names->hasFocus());
    }

    // The password is checked on each attempt without any limit on retries. The tenth attempt
    // still gets through once the right password is typed.
    void tenWrongThenRight()
    {
        Window w;
        for (int i = 0; i < 10; ++i)
            w.attempt("系统管理员", QString::number(880 + i == 888 ? 999 : 880 + i));
        QCOMPARE(w.f.prompt.texts(), QStringList(10, "用户密码不正确！"));
        QVERIFY(w.dlg.isVisible());
        w.attempt("系统管理员", "888");
        // The successful attempt adds no prompt, so the count stays at ten.
        QCOMPARE(w.f.prompt.shown().size(), 10);
        QCOMPARE(w.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(w.f.ctx.session().operatorName, QStringLiteral("系统管理员"));
        QCOMPARE(w.f.ctx.session().rights.size(), 12);
    }

    void operatorRemovedWhileListed()
    {
        Window w;
        // Removes the row after the dialog has listed it, so the name is still chosen from the
        // combo while the lookup no longer finds it.
        w.f.t.db().exec("DELETE FROM yhsz WHERE yhmc = '张三'");
        w.attempt("张三", "Abc");
        QCOMPARE(w.f.prompt.texts(), QStringList{"该用户不存在！"});
    }

    // Alt+F4 and a direct close request are both refused and leave the dialog visible. Escape
    // rejects it without any prompt.
    void escapeCancelsAltF4IsSwallowed()
    {
        Window w;
        QTest::keyClick(w.password, Qt::Key_F4, Qt::AltModifier);
        // close() returns false because the dialog ignores the close request.
        QVERIFY(!w.dlg.close()); // the window manager's close request
        QVERIFY(w.dlg.isVisible());
        QTest::keyClick(w.names, Qt::Key_Escape);
        QVERIFY(!w.dlg.isVisible());
        QCOMPARE(w.dlg.result(), int(QDialog::Rejected));
        QVERIFY(w.f.prompt.shown().isEmpty());
    }

    void cancelButton()
    {
        Window w;
        QTest::mouseClick(w.dlg.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
        QCOMPARE(w.dlg.result(), int(QDialog::Rejected));
        QVERIFY(w.f.ctx.session().operatorName.isEmpty());
    }

    // The list is filled when the dialog is shown, so hiding and showing it picks up the now empty
    // table; pressing OK then reports that no name was chosen.
    void emptyOperatorTable()
    {
        Window w;
        w.f.t.db().exec("DELETE FROM yhsz");
        w.dlg.hide();
        w.dlg.show(); // lists afresh
        QCOMPARE(w.names->count(), 0);
        QTest::mouseClick(w.dlg.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(w.f.prompt.texts(), QStringList{"请选择用户名称！"});
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login_ui.moc"
