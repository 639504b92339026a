/*
 * Drives the administration windows through the keyboard and buttons, as an operator would.
 * UiFixture supplies the context, a test database and a recording prompt; answers are queued on
 * the prompt before any action that asks, and a question with no queued answer acts as Cancel. A
 * ModalScript names the dialog class it expects, and its lambda runs inside that dialog while the
 * click or menu trigger that opened it is still blocked; finished() and errors are checked once
 * control returns. Shown logs an operator in and shows the main window, for tests that reach
 * dialogs through its menu items.
 */
#include "../../shell/UiFixture.h"
#include "../XlsxKit.h"
#include "KeyboardKit.h"
#include "admin/Backup.h"
#include "admin/ui/MaintenanceWindows.h"
#include "admin/ui/OperatorWindows.h"
#include "admin/ui/TFdr1.h"
#include "admin/ui/TFlikai1.h"
#include "masterdata/ui/PartyWindows.h"
#include "shell/TFmain1.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using keyboard::press;
using keyboard::typeText;

namespace {

// The argument is pasted after "FROM", so it is a table name with an optional WHERE clause, e.g.
// "ghs" or "quanxian WHERE yh = 'Li'".
qint64 count(const Db& db, const QString& sql, const QVariantList& args = {})
{
    return scalar(db, "SELECT COUNT(*) FROM " + sql, args).toLongLong();
}

// Reads the text of the QLineEdit with that object name inside w.
QString text(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name)->text(); }

// Types into the focused box, then presses Enter.
void typeEnter(const QString& s)
{
    typeText(s);
    press(Qt::Key_Return);
}

} // namespace

class TstAdminUi : public QObject
{
    Q_OBJECT

    // A logged-in operator and the main window after its first show.
    struct Shown
    {
        // Declared before w, so the fixture outlives the main window: members are destroyed in
        // reverse order, w first.
        UiFixture f;
        std::unique_ptr<TFmain1> w;
        explicit Shown(const QStringList& rights = Rights::all(), const QString& name = QStringLiteral("小王"))
        {
            f.loginAs(name, rights);
            w = std::make_unique<TFmain1>(f.ctx);
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
        }
        ~Shown()
        {
            // Skipped when the test has already ended the program (lockScreen's cancel). Otherwise
            // the two closing questions are answered so the window closes without making a backup.
            if (w->isVisible()) {
                f.prompt.answer(true);  // exit
                f.prompt.answer(false); // no backup
                w->close();
            }
        }
    };

private slots:
    void addOperatorsAtTheKeyboardThenDeleteOne()
    {
        UiFixture f;
        TFyhsz1 list(f.ctx);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        keyboard::ModalScript script;
        script.expect("TFtjyh1", [&](QWidget* d) {
            // The add dialog opens with focus on the name box, and its third label reads as a
            // password label.
            QCOMPARE(keyboard::focusName(), QString("Edit1"));
            QCOMPARE(d->findChild<QLabel*>("ST3")->text(), QString("用户密码"));
            typeEnter("Li");
            typeEnter(" pw");
            // Each Enter moves on a box. The password and its confirmation differ only in leading
            // and trailing spaces, so they are accepted and stored trimmed; the later checkLogin
            // with "pw" proves the trimming.
            typeEnter("pw "); // differs only by spaces: accepted, trimmed
            QCOMPARE(text(d, "Edit1"), QString());
            // After a save the boxes clear and focus returns to the name, ready for another
            // operator.
            QCOMPARE(keyboard::focusName(), QString("Edit1")); // open for the next one
            typeEnter("Wu");
            typeEnter("1");
            typeEnter("2");
            QCOMPARE(f.prompt.last(), QString("密码前后不一致！"));
            // A mismatch keeps the dialog open with focus on the confirmation box; Escape then
            // leaves without adding Wu.
            QCOMPARE(keyboard::focusName(), QString("Edit3"));
            press(Qt::Key_Escape);
        });
        list.findChild<QPushButton*>("BitBtn1")->click();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        // Two rows: the administrator in row 0 and Li. Wu was never saved.
        QCOMPARE(list.grid()->rowCount(), 2);
        QCOMPARE(list.grid()->item(1, 0)->text(), QString("Li"));
        // The password column shows a mask, not the stored text.
        QCOMPARE(list.grid()->item(1, 1)->text(), QString("******"));
        QCOMPARE(list.currentName(), QString("Li"));
        QVERIFY(Operators::checkLogin(f.t.db(), "Li", "pw").ok);

        // The administrator cannot go; another operator goes with its rights.
        Operators::setRights(f.t.db(), "Li", {Rights::Finance});
        // Row 0 is the administrator, whose deletion is refused with a warning before any question
        // is asked.
        list.grid()->setCurrentCell(0, 0);
        list.findChild<QPushButton*>("BitBtn3")->click();
        QCOMPARE(f.prompt.shown().last().look, Prompt::Look::Warn);
        QCOMPARE(f.prompt.last(), QString("不可删除系统管理员！"));
        list.grid()->setCurrentCell(1, 0);
        f.prompt.answer(true);
        list.findChild<QPushButton*>("BitBtn3")->click();
        QCOMPARE(f.prompt.last(), QString("确实要删除此操作员吗？"));
        QCOMPARE(list.grid()->rowCount(), 1);
        QCOMPARE(count(f.t.db(), "quanxian WHERE yh = 'Li'"), 0);
    }

    void rightsDialog()
    {
        UiFixture f;
        Operators::addOperator(f.t.db(), "张三", "1");
        Operators::setRights(f.t.db(), "张三", {Rights::System, Rights::ShowStockPrices});
        TFquanxian1 d(f.ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* combo = d.findChild<QComboBox*>("ComboBox1");
        combo->setCurrentIndex(combo->findText("张三"));
        // Boxes 0 and 11 are the two rights given to 张三 (System and ShowStockPrices), and box 1
        // stays clear.
        QVERIFY(d.box(0)->isChecked() && d.box(11)->isChecked() && !d.box(1)->isChecked());
        QCOMPARE(d.box(11)->text(), QString("显示库存价格"));
        // Edit text naming no operator clears every box; typing the full name brings that
        // operator's boxes back.
        combo->setEditText("张");
        QVERIFY(!d.box(0)->isChecked() && !d.box(11)->isChecked());
        combo->setEditText("张三");
        d.findChild<QPushButton*>("BitBtn2")->click(); // 全选
        d.findChild<QPushButton*>("BitBtn1")->click(); // 授权
        QCOMPARE(f.prompt.last(), QString("权限设置成功！"));
        // Select all and grant writes one quanxian row per box, 12 in all; clear all and grant
        // removes them.
        QCOMPARE(count(f.t.db(), "quanxian WHERE yh = '张三'"), 12);
        d.findChild<QPushButton*>("BitBtn3")->click(); // 全否
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(count(f.t.db(), "quanxian WHERE yh = '张三'"), 0);
        // The administrator's boxes show ticked, but a change to them is refused with a warning
        // and the 12 rows stay.
        combo->setEditText("系统管理员");
        QCOMPARE(d.box(5)->isChecked(), true);
        d.findChild<QPushButton*>("BitBtn3")->click();
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(f.prompt.shown().last().look, Prompt::Look::Warn);
        QCOMPARE(f.prompt.last(), QString("不可更改系统管理员权限！"));
        QCOMPARE(count(f.t.db(), "quanxian WHERE yh = '系统管理员'"), 12);
    }

    void changeMyPasswordFromTheMenu()
    {
        // An empty rights list: changing one's own password and locking the screen need no granted
        // right.
        Shown s(QStringList{});
        keyboard::ModalScript script;
        script.expect("TFtjyh1", [&](QWidget* d) {
            QCOMPARE(text(d, "Edit1"), QString("小王"));
            // The operator's name is filled in, and focus starts on the old password box (Edit2).
            QCOMPARE(keyboard::focusName(), QString("Edit2"));
            typeEnter("PW");
            typeEnter("new");
            typeEnter("new");
            // The old password is checked only after all three boxes are passed; the wrong letter
            // case is refused and focus goes back to Edit2.
            QCOMPARE(s.f.prompt.last(), QString("原密码录入错误！"));
            QCOMPARE(keyboard::focusName(), QString("Edit2"));
            d->findChild<QLineEdit*>("Edit2")->clear();
            // Only Edit2 is cleared; the two new-password boxes keep "new" from before.
            typeEnter("pw");
            press(Qt::Key_Return); // through the new password, kept as typed
            QCOMPARE(keyboard::focusName(), QString("Edit4"));
            // Enter on the confirmation box saves.
            press(Qt::Key_Return);
        });
        s.w->item("N110")->trigger();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(s.f.prompt.last(), QString("密码更改成功！"));
        QVERIFY(Operators::checkLogin(s.f.t.db(), "小王", "new").ok);
    }

    void lockScreen()
    {
        Shown s(QStringList{});
        keyboard::ModalScript script;
        script.expect("TFlikai1", [&](QWidget* d) {
            QCOMPARE(text(d, "Edit1"), QString("小王"));
            QCOMPARE(keyboard::focusName(), QString("Edit2"));
            press(Qt::Key_Escape);
            // Neither Escape, Alt+F4 nor close() dismisses the lock dialog; only the right
            // password or its cancel button ends it.
            press(Qt::Key_F4, Qt::AltModifier);
            QVERIFY(!d->close());
            // The stored password is "pw", and the check is case-sensitive.
            typeEnter("PW"); // another letter case
            QCOMPARE(s.f.prompt.last(), QString("密码错误，不可解锁！"));
            QVERIFY(d->isVisible());
            d->findChild<QLineEdit*>("Edit2")->clear();
            typeEnter("pw");
        });
        s.w->item("N109")->trigger();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QVERIFY(s.w->isVisible());
        // The correct password unlocks silently: the only message is the one for the wrong try.
        QCOMPARE(s.f.prompt.texts(), QStringList{"密码错误，不可解锁！"});

        // 取消 ends the program without the exit questions.
        script.expect("TFlikai1", [&](QWidget* d) { script.click(d, "BitBtn2"); });
        // The lock's cancel button ends the whole program: the main window hides and no exit or
        // backup question is shown, so Shown's destructor skips its answers.
        s.w->item("N109")->trigger();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QVERIFY(!s.w->isVisible());
        QCOMPARE(s.f.prompt.texts(), QStringList{"密码错误，不可解锁！"});
    }

    void shopInformationSavesAndTheCaptionFollows()
    {
        Shown s;
        keyboard::ModalScript script;
        script.expect("TFdanwei1", [&](QWidget* d) {
            QCOMPARE(keyboard::focusName(), QString("Edit1"));
            QCOMPARE(text(d, "Edit1"), QString("汇栈建材商行"));
            // A shop field with no value shows as an empty box.
            QCOMPARE(text(d, "Edit7"), QString()); // an empty field, an empty box
            d->findChild<QLineEdit*>("Edit1")->clear();
            typeText("新店");
            // Nine Enters walk from Edit1 to Edit10; Enter on Edit10 saves.
            for (int i = 0; i < 9; ++i)
                press(Qt::Key_Return);
            QCOMPARE(keyboard::focusName(), QString("Edit10"));
            press(Qt::Key_Return); // saves
        });
        s.w->item("N101")->trigger();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(s.f.prompt.last(), QString("店铺信息保存成功！"));
        // Once saved, the main window's caption shows the new shop name.
        QCOMPARE(s.w->windowTitle(), QString("汇栈软件建材行业版R2013　［使用单位：新店］"));
    }

    void backupDialog()
    {
        UiFixture f;
        TFbeifen1 d(f.ctx);
        const QString dir = f.t.dir();
        // The suggested file sits in 数据备份库 under the test folder, named ZRQ followed by a date.
        QCOMPARE(QDir::fromNativeSeparators(text(&d, "Edit1")), dir + "/数据备份库/ZRQ20261212.bak");
        QStringList asked;
        // The chooser is given the suggested base name without its extension and always returns
        // mydata.BAK.
        d.setFileChooser([&](QWidget*, const AdminKit::FileRequest& r) {
            asked << r.suggested;
            return dir + "/mydata.BAK";
        });
        d.findChild<QLineEdit*>("Edit1")->clear();
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        press(Qt::Key_Return); // an empty box browses
        QCOMPARE(asked, QStringList{"ZRQ20261212"});
        // ".bak" is added even though the returned name already ends in ".BAK", so the extension
        // check is case-sensitive.
        QCOMPARE(QDir::fromNativeSeparators(text(&d, "Edit1")), dir + "/mydata.BAK.bak");
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(f.prompt.texts(), QStringList{"数据库备份成功！"});
        // The written file must pass the same check a restore makes; a successful backup closes
        // the dialog.
        QVERIFY(Backup::checkShopFile(dir + "/mydata.BAK.bak").ok);
        QVERIFY(!d.isVisible());
    }

    void restoreDialogAndTheListsShowTheRestoredData()
    {
        UiFixture f;
        f.t.db().exec("INSERT INTO ghs (mc) VALUES ('备份前')");
        const QString backup = f.t.dir() + "/shop.bak";
        QVERIFY(Backup::writeBackup(f.t.db(), backup).ok);
        f.t.db().exec("INSERT INTO ghs (mc) VALUES ('备份后')");
        TFghs1 list(f.ctx);
        list.show();
        // The list shows two rows: one made before the backup and one after it.
        QCOMPARE(list.grid()->recordCount(), 2);

        TFhuifu1 d(f.ctx);
        int browsed = 0;
        // Counts how often the dialog browses; it returns an empty name, as a chooser that was
        // cancelled.
        d.setFileChooser([&](QWidget*, const AdminKit::FileRequest&) {
            ++browsed;
            return QString();
        });
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(keyboard::focusName(), QString("Edit1"));
        // OK with an empty box first browses once, then still has no file and says so.
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(f.prompt.last(), QString("数据库备份文件不可为空！"));
        QCOMPARE(browsed, 1);
        // A refused file: the dialog stays, nothing changes.
        QFile note(f.t.dir() + "/note.bak");
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("not a database\n");
        note.close();
        typeText(note.fileName());
        f.prompt.answer(true);
        press(Qt::Key_Return);
        // mid(1) skips the empty-file message. A file that is not a database is still asked about,
        // then fails, and the dialog stays open.
        QCOMPARE(f.prompt.texts().mid(1), (QStringList{"真的要恢复数据库吗？", "数据库恢复失败！"}));
        QVERIFY(d.isVisible());
        // Cancel on the question: nothing happens.
        d.findChild<QLineEdit*>("Edit1")->setText(backup);
        // With no answer queued, the question is taken as Cancel: nothing is restored and ghs
        // still has two rows.
        f.prompt.clear();
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(f.prompt.texts(), QStringList{"真的要恢复数据库吗？"});
        QCOMPARE(count(f.t.db(), "ghs"), 2);
        f.prompt.answer(true);
        d.findChild<QPushButton*>("BitBtn1")->click();
        QCOMPARE(f.prompt.last(), QString("数据库恢复成功！"));
        QVERIFY(!d.isVisible());
        // The list shows the restored data when it next queries.
        QVERIFY(list.grid()->reload());
        // The open list keeps its old rows until it queries again; after reload it shows only the
        // row made before the backup.
        QCOMPARE(list.grid()->recordCount(), 1);
    }

    void compactionAndClearingDialogs()
    {
        UiFixture f;
        f.t.db().exec("INSERT INTO ghs (mc) VALUES ('某厂')");
        {
            TFyasuo1 d(f.ctx);
            d.show();
            // No answer is queued, so the compaction question acts as Cancel, yet the dialog still
            // closes.
            d.findChild<QPushButton*>("BitBtn1")->click(); // question answered Cancel
            QCOMPARE(f.prompt.texts(), QStringList{"确定要压缩当前数据库吗？"});
            QVERIFY(!d.isVisible());
        }
        {
            TFyasuo1 d(f.ctx);
            d.show();
            f.prompt.answer(true);
            d.findChild<QPushButton*>("BitBtn1")->click();
            QCOMPARE(f.prompt.last(), QString("数据库压缩成功！"));
            // Compaction keeps the data.
            QCOMPARE(count(f.t.db(), "ghs"), 1);
        }
        f.prompt.clear();
        {
            TFqingkong1 d(f.ctx);
            d.show();
            // With no box ticked, clearing reports done without asking and removes nothing.
            d.findChild<QPushButton*>("BitBtn1")->click(); // nothing ticked: no question
            QCOMPARE(f.prompt.texts(), QStringList{"数据清除完毕！"});
            QCOMPARE(count(f.t.db(), "ghs"), 1);
        }
        f.prompt.clear();
        {
            TFqingkong1 d(f.ctx);
            d.show();
            QCOMPARE(d.findChild<QCheckBox*>("CB1")->text(), QString("清除所有基本数据（厂商、客户、商品等）"));
            d.findChild<QCheckBox*>("CB1")->setChecked(true);
            // With CB1 ticked a question is asked; left unanswered it cancels, and only the
            // accepted second click empties ghs.
            d.findChild<QPushButton*>("BitBtn1")->click(); // Cancel
            QCOMPARE(count(f.t.db(), "ghs"), 1);
            f.prompt.answer(true);
            d.findChild<QPushButton*>("BitBtn1")->click();
            QCOMPARE(f.prompt.last(), QString("数据清除完毕！"));
            QCOMPARE(count(f.t.db(), "ghs"), 0);
        }
    }

    void importFromTheSupplierList()
    {
        UiFixture f;
        const QString good = f.t.dir() + "/厂商.xlsx";
        const QString wrongSheet = f.t.dir() + "/错表.xlsx";
        // A header row with the nine supplier columns, then two suppliers that give only a name.
        const QList<QVariantList> rows{{QString("名称"), QString("联系人"), QString("联系电话"), QString("传真号码"),
                                        QString("联系地址"), QString("邮政编码"), QString("开户银行"),
                                        QString("银行帐号"), QString("备注")},
                                       {QString("东方建材")},
                                       {QString("西城五金")}};
        QVERIFY(XlsxKit::write(good, rows));
        // The same rows written under the sheet name given as the third argument, which the import
        // refuses.
        QVERIFY(XlsxKit::write(wrongSheet, rows, "厂商"));
        TFghs1 list(f.ctx);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        keyboard::ModalScript script;
        script.expect("TFdr1", [&](QWidget* d) {
            QCOMPARE(d->windowTitle(), QString("导入厂商资料"));
            // Edit1 shows the supplier template in 数据导入模版 under the test folder; the file to
            // import goes in Edit2.
            QCOMPARE(QDir::fromNativeSeparators(text(d, "Edit1")), f.t.dir() + "/数据导入模版/厂商资料.xlsx");
            QCOMPARE(keyboard::focusName(), QString("Edit2"));
            typeEnter(wrongSheet);
            QCOMPARE(f.prompt.last(), QString("批量导入失败!"));
            QCOMPARE(f.prompt.shown().last().look, Prompt::Look::Warn);
            // A refused file gives a warning and leaves the dialog open for another try.
            QVERIFY(d->isVisible());
            d->findChild<QLineEdit*>("Edit2")->setText(good);
            press(Qt::Key_Return);
        });
        list.findChild<QAbstractButton*>("SB33")->click();
        QVERIFY2(script.finished() && script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
        QCOMPARE(f.prompt.last(), QString("批量导入成功!"));
        // The list shows the two imported suppliers with no manual refresh.
        QCOMPARE(list.grid()->recordCount(), 2);
    }
};

QTEST_MAIN(TstAdminUi)
#include "tst_admin_ui.moc"
