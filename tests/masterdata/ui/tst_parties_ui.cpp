/*
 * Drives the supplier, customer and employee windows and their dialogs through Qt Test, with each
 * test building its own MasterUi fixture that supplies the context, the database and a recording
 * prompt. A click on a window button opens a modal dialog, and whenModal must be armed before that
 * click so its callback can act on the dialog once it shows. The prompt records every message and
 * can be told ahead of time to accept a confirmation. Results are checked in three places: the
 * window's grid, its "HJ" record-count label and direct SQL on the tables.
 */
#include "MasterUiKit.h"
#include "masterdata/Employees.h"
#include "masterdata/Parties.h"
#include "masterdata/ui/EmployeeWindows.h"
#include "masterdata/ui/PartyWindows.h"
#include "widgets/NumberEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

class TestPartiesUi : public QObject
{
    Q_OBJECT
private slots:
    // Each box with its label, in the dialog's order (some differ from the grid's titles).
    void dialogLabels()
    {
        MasterUi f;
        // Finds the dialog's form layout and, for each field in the given order, asks the layout
        // for the label of the box that boxOf returns, giving "field=label" pairs; the cast
        // assumes every box has a QLabel as its label.
        auto labels = [](QWidget* d, const QStringList& fields, auto boxOf) {
            auto* form = d->findChild<QFormLayout*>();
            QStringList out;
            for (const QString& field : fields)
                out << field + "=" +
                           qobject_cast<QLabel*>(form->labelForField(boxOf(field)))->text();
            return out;
        };
        const QStringList party{"mc=名称",       "lxr=联系人",    "lxdh=联系电话",
                                "lxdz=联系地址", "lxcz=传真号码", "yb=邮政编码",
                                "yhmc=开户银行", "yhzh=银行帐号", "bz=备注说明"};
        TFtjghs1 supplier(f.ctx);
        TFtjkh1 customer(f.ctx);
        // Both party dialogs are reached through PartyDialog::box, so one expected list checks
        // supplier and customer alike.
        for (PartyDialog* d : {static_cast<PartyDialog*>(&supplier),
                               static_cast<PartyDialog*>(&customer)})
            QCOMPARE(labels(d, {"mc", "lxr", "lxdh", "lxdz", "lxcz", "yb", "yhmc", "yhzh", "bz"},
                            [d](const QString& field) { return d->box(field); }),
                     party);
        // The employee dialog is reached through control() rather than box(), so it gets its own
        // lambda.
        TFtjyg1 employee(f.ctx);
        QCOMPARE(labels(&employee, {"xm", "xb", "zw", "bm", "dh", "dz", "jbgz", "sfz", "bz"},
                        [&](const QString& field) { return employee.control(field); }),
                 (QStringList{"xm=姓名", "xb=性别", "zw=职务", "bm=部门", "dh=联系电话",
                              "dz=联系住址", "jbgz=基本工资", "sfz=身份证号", "bz=备注说明"}));
    }

    void supplierAddStaysOpenAndNamesAreUniquePerTable()
    {
        MasterUi f;
        TFghs1 suppliers(f.ctx);
        suppliers.show();
        QCOMPARE(suppliers.windowTitle(), QString("厂商资料"));
        bool seen = false;
        // The callback runs once the add dialog shows; seen stays false if no dialog came and is
        // checked after the click.
        whenModal<TFtjghs1>(
            [&](TFtjghs1* d) {
                QCOMPARE(d->windowTitle(), QString("新增厂商资料"));
                // Saving with an empty name is refused before anything is written.
                d->save();
                QCOMPARE(f.prompt.last(), QString("名称不可为空！"));
                // The name is typed with spaces around it; the grid later shows it without them,
                // and the exact name typed again is refused as a repeat.
                typeText(d->box("mc"), QStringLiteral(" 东方建材 "));
                QTest::keyClick(d->box("mc"), Qt::Key_Return);
                QCOMPARE(d->focusWidget(), d->box("lxr"));
                // The postcode box keeps at most six characters, so "12345678" ends up as
                // "123456".
                typeText(d->box("yb"), QStringLiteral("12345678"));
                QCOMPARE(d->box("yb")->text(), QString("123456"));
                d->box("bz")->setFocus();
                QTest::keyClick(d->box("bz"), Qt::Key_Return); // Enter in the remark saves
                // After a save the boxes are emptied and the dialog stays open for the next
                // record.
                QCOMPARE(d->box("mc")->text(), QString());
                QCOMPARE(d->box("yb")->text(), QString());
                QVERIFY(d->isVisible());
                typeText(d->box("mc"), QStringLiteral("东方建材"));
                d->save();
                QCOMPARE(f.prompt.last(), QString("厂商名称不可重复！"));
                // A repeated name is shown with the Warn look, unlike the empty-name message.
                QCOMPARE(f.prompt.shown().last().look, RecordingPrompt::Look::Warn);
            },
            &seen);
        click(&suppliers, "SB44");
        QVERIFY(seen);
        QCOMPARE(gridColumn(*suppliers.grid(), "mc"), QStringList{"东方建材"});
        QCOMPARE(suppliers.findChild<QLabel*>("HJ")->text(), QString("记录数：1"));
        QCOMPARE(scalar(f.t.db(), "SELECT yb FROM ghs").toString(), QString("123456"));

        // The same name is free in the customer book.
        TFkh1 customers(f.ctx);
        customers.show();
        whenModal<TFtjkh1>([&](TFtjkh1* d) {
            QCOMPARE(d->windowTitle(), QString("新增客户资料"));
            typeText(d->box("mc"), QStringLiteral("东方建材"));
            d->save();
        });
        click(&customers, "SB44");
        QCOMPARE(gridColumn(*customers.grid(), "mc"), QStringList{"东方建材"});
    }

    // The third customer has a contact and no "建材" in its name, so it is left out of the first
    // query and is the only match of the second.
    void queryByNamePartFindsEmptyContacts()
    {
        MasterUi f;
        const PartyKind& k = PartyKind::customers();
        Parties::add(f.t.db(), k, {{"mc", "宏达建材"}, {"lxr", "王明"}, {"lxdh", "138"}});
        Parties::add(f.t.db(), k, {{"mc", "美家建材"}});
        Parties::add(f.t.db(), k, {{"mc", "张师傅"}, {"lxr", "张"}});
        TFkh1 w(f.ctx);
        w.show();
        whenModal<TFcxghs1>([&](TFcxghs1* d) {
            QCOMPARE(d->mode(), QString("kh"));
            typeText(d->findChild<QLineEdit*>("Edit1"), QStringLiteral("建材"));
            // Four Enters step through the query boxes, and the one pressed in Edit4 runs the
            // query; the contact boxes stay empty, so customers without contacts still match.
            for (int i = 0; i < 4; ++i) // Enter through the boxes; in Edit4 it queries
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        });
        click(&w, "SB77");
        QCOMPARE(gridColumn(*w.grid(), "mc"), (QStringList{"宏达建材", "美家建材"}));
        whenModal<TFcxghs1>([&](TFcxghs1* d) {
            QCOMPARE(d->findChild<QLineEdit*>("Edit1")->text(), QString()); // emptied on show
            // The contact part "张" matches only 张师傅, whose contact is "张"; 宏达建材's contact 王明 does
            // not match.
            typeText(d->findChild<QLineEdit*>("Edit2"), QStringLiteral("张"));
            click(d, "BitBtn1");
        });
        click(&w, "SB77");
        QCOMPARE(gridColumn(*w.grid(), "mc"), QStringList{"张师傅"});
        QCOMPARE(w.findChild<QLabel*>("HJ")->text(), QString("记录数：1"));
    }

    void deleteThroughTheContextMenu()
    {
        MasterUi f;
        Parties::add(f.t.db(), PartyKind::suppliers(), {{"mc", "甲"}});
        TFghs1 w(f.ctx);
        w.show();
        // The confirmation answer is set before the menu action fires, because the delete asks at
        // once.
        f.prompt.answer(true);
        w.contextMenu()->findChild<QAction*>("N2")->trigger();
        QCOMPARE(f.prompt.texts().last(), QString("确定要删除此厂商么？"));
        QCOMPARE(w.grid()->rowCount(), 0);
        // With the only row deleted, edit reports that there is nothing to change.
        click(&w, "SB55");
        QCOMPARE(f.prompt.last(), QString("没有厂商可修改！"));
        TFkh1 k(f.ctx);
        QVERIFY(k.contextMenu()->findChild<QAction*>("N1"));
    }

    void employeesKeepSexRoundSalaryAndTakeAFinalX()
    {
        MasterUi f;
        TFyg1 w(f.ctx);
        w.show();
        whenModal<TFtjyg1>([&](TFtjyg1* d) {
            auto* sex = static_cast<QComboBox*>(d->control("xb"));
            QCOMPARE(sex->currentText(), QString("男"));
            typeText(d->control("xm"), QStringLiteral("李梅"));
            sex->setCurrentIndex(1); // 女
            auto* salary = static_cast<NumberEdit*>(d->control("jbgz"));
            salary->setFocus();
            salary->selectAll();
            // The salary 3000.5678 is stored rounded to two places, and the grid later shows
            // 3000.57.
            QTest::keyClicks(salary, "3000.5678");
            auto* id = static_cast<QLineEdit*>(d->control("sfz"));
            // The ID box drops any letter except a final X, and once an X ends the text nothing
            // more is accepted.
            QTest::keyClicks(id, "1101A05X");
            QCOMPARE(id->text(), QString("110105X")); // no letter but the final X
            QTest::keyClicks(id, "1");
            QCOMPARE(id->text(), QString("110105X"));
            d->save();
            // After a save the salary goes back to 0 while the chosen sex stays.
            QCOMPARE(salary->text(), QString("0"));
            QCOMPARE(sex->currentText(), QString("女")); // kept for the next one
            typeText(d->control("xm"), QStringLiteral("王芳"));
            // The second employee is saved with salary 0 and no ID; the same name then fails as a
            // repeat.
            d->save();
            typeText(d->control("xm"), QStringLiteral("王芳"));
            d->save();
            QCOMPARE(f.prompt.last(), QString("员工姓名不可重复！"));
        });
        click(&w, "SB44");
        QCOMPARE(gridColumn(*w.grid(), "xb"), (QStringList{"女", "女"}));
        QCOMPARE(gridColumn(*w.grid(), "jbgz"), (QStringList{"3000.57", "0"}));
        QCOMPARE(gridColumn(*w.grid(), "sfz"), (QStringList{"110105X", ""}));

        // Added directly, so the sex query below must leave out this man and return only the two
        // women.
        Employees::add(f.t.db(), {{"xm", "张三"}, {"xb", "男"}});
        whenModal<TFcxyg1>([&](TFcxyg1* d) {
            d->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(2); // 女
            click(d, "BitBtn1");
        });
        click(&w, "SB77");
        QCOMPARE(gridColumn(*w.grid(), "xm"), (QStringList{"李梅", "王芳"}));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestPartiesUi)
#include "tst_parties_ui.moc"
