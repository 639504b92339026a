/*
 * Builds and runs the main window: an MDI area for child windows, a menu bar and tool bar built
 * from the static tables below, four status panels and a clock that ticks each second. Every menu
 * action is made a direct child of the window under its item name, so item() finds it by name.
 * Menu choices go to open(), which handles quitting, the calculator, help files and the chart
 * itself, and passes every other item to openEntry. Tool buttons and chart spots go through
 * perform(), which triggers an item only while its action is enabled, so the rights applied at the
 * first show gate them too. Closing asks first, closes the child windows, then leaves the end of
 * the exit to AutoBackupRunner.
 */
#include "shell/TFmain1.h"
#include "core/Messages.h"

#include "core/MenuRights.h"
#include "core/ShopCaption.h"
#include "shell/AutoBackupRunner.h"
#include "shell/Branding.h"
#include "shell/MenuWindows.h"
#include "shell/TFdaohang1.h"
#include "widgets/AppContext.h"
#include "widgets/ChildWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Shown when the shop name cannot be read at construction.
const QString& FatalDatabase = CommonMsg::DatabaseMissing;
// Help files are looked up under these names in the program's folder.
const QString Manual = QStringLiteral("汇栈操作说明书.html");
const QString Questions = QStringLiteral("汇栈功能问答.txt");

// The menu as the operator sees it. An item with caption "-" is a separator.
struct Item
{
    const char* name;
    const char* caption;
};
struct Menu
{
    const char* name;
    const char* caption;
    QList<Item> items;
};

const QList<Menu>& menus()
{
    static const QList<Menu> list = {
        {"N1", "系统",
         {{"N101", "店铺信息"}, {"N102", "操作员与权限"}, {"N103", "-"}, {"N104", "清空数据库"},
          {"N105", "备份数据库"}, {"N106", "恢复数据库"}, {"N107", "压缩数据库"}, {"N108", "-"},
          {"N109", "暂时离开系统"}, {"N110", "更改我的密码"}, {"N111", "退出"}}},
        {"N2", "基本资料",
         {{"N201", "商品资料"}, {"N202", "厂商资料"}, {"N203", "客户资料"}, {"N204", "员工资料"}}},
        {"N3", "日常业务", {{"N301", "采购"}, {"N302", "零售"}, {"N303", "批发"}, {"N304", "库存异动"}}},
        {"N4", "查询统计",
         {{"N401", "采购单据"}, {"N402", "采购明细表"}, {"N403", "采购统计表"}, {"N404", "-"},
          {"N405", "销售单据"}, {"N406", "销售明细表"}, {"N407", "销售统计表"}, {"N408", "员工提成表"},
          {"N409", "-"}, {"N410", "异动单据"}, {"N411", "异动明细表"}, {"N412", "异动统计表"},
          {"N413", "-"}, {"N414", "商品库存明细表"}, {"N415", "商品进销存统计表"}}},
        {"N6", "财务管理",
         {{"N601", "采购应付明细表"}, {"N602", "销售应收明细表"}, {"N603", "采购付款明细表"},
          {"N604", "销售收款明细表"}, {"N605", "-"}, {"N606", "其他收支明细表"},
          {"N607", "进销存财综合统计表"}}},
        {"N8", "帮助",
         {{"N801", "计算器"}, {"N802", "金额大小写转换"}, {"N811", "找零钱工具"}, {"N803", "-"},
          {"N804", "操作说明"}, {"N805", "常见问题"}, {"N810", "显示业务导航图"}, {"N806", "-"},
          {"N809", "关于本软件"}}},
    };
    return list;
}

struct Tool
{
    const char* name;
    const char* caption;
    const char* hint;
    const char* item;
    const char* icon;
};
const QList<Tool>& tools()
{
    static const QList<Tool> list = {
        {"SpeedButton1", "厂商", "厂商资料", "N202", ":/icons/supplier.svg"},
        {"SpeedButton2", "客户", "客户资料", "N203", ":/icons/customer.svg"},
        {"SpeedButton3", "商品", "商品资料", "N201", ":/icons/goods.svg"},
        {"SpeedButton4", "采购", "采购开单", "N301", ":/icons/purchase.svg"},
        {"SpeedButton5", "批发", "批发开单", "N303", ":/icons/wholesale.svg"},
        {"SpeedButton6", "零售", "零售开单", "N302", ":/icons/retail.svg"},
        {"SpeedButton7", "库存", "商品库存", "N414", ":/icons/stock.svg"},
    };
    return list;
}

// A hidden label whose text holds state under an object name; operatorName, zeroFlag and priceFlag
// read that text back.
QLabel* hiddenState(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace

TFmain1::TFmain1(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx)
{
    Branding::ensureResources();
    setObjectName(QStringLiteral("TFmain1"));
    setWindowIcon(QIcon(QStringLiteral(":/logo.svg")));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(QColor(0xAB, 0xAB, 0xAB));
    // A window that closes hands the keys back to the one worked in before it (the entry
    // window that opened a picker), not to the oldest window, which is the navigation chart.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    // Child windows are kept in ChildWindows under a key per window type, as showChart's use of
    // keyOf<TFdaohang1>() shows.
    m_children = new ChildWindows(m_area);

    m_userName = hiddenState(this, QStringLiteral("STyhm1"));
    m_zeroFlag = hiddenState(this, QStringLiteral("STkcsc"));
    m_priceFlag = hiddenState(this, QStringLiteral("STkcjg"));

    buildMenu();
    buildToolBar();
    buildStatusBar();
    m_autoBackup = new AutoBackupRunner(ctx, statusBar(), this);

    // The clock is only set up here; it starts at the first show.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TFmain1::refreshClock);

    // m_ok is set only at the end, so an unreadable shop name leaves it false after the fatal
    // message.
    const std::optional<QString> shop = ShopCaption::readShopName(ctx.db());
    if (!shop) {
        setWindowTitle(Branding::ApplicationTitle);
        ctx.prompt().fatal(FatalDatabase);
        return;
    }
    setWindowTitle(ShopCaption::mainWindowCaption(*shop));
    m_ok = true;
}

void TFmain1::buildMenu()
{
    for (const Menu& m : menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
        for (const Item& i : m.items) {
            const QString name = QString::fromLatin1(i.name);
            const QString caption = QString::fromUtf8(i.caption);
            QAction* a;
            // Separators also get an object name and the window as their parent, so every table
            // name, N103 included, can be found by item().
            if (caption == QLatin1String("-")) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(caption);
                connect(a, &QAction::triggered, this, [this, name] { open(name); });
            }
            a->setObjectName(name);
            a->setParent(this); // so findChild<QAction*>("N201") finds it from the window
        }
    }
    QAction* quit = menuBar()->addAction(QStringLiteral("退出软件"));
    quit->setObjectName(QStringLiteral("N9"));
    quit->setParent(this);
    // The top-level 退出软件 action goes through open() like a menu item, so it ends in close() and
    // closeEvent's questions.
    connect(quit, &QAction::triggered, this, [this] { open(QStringLiteral("N9")); });
    // Made checkable so that showChart can tick it while the chart is open.
    item(QStringLiteral("N810"))->setCheckable(true);
}

void TFmain1::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(32, 32));
    // The tool bar cannot be hidden from its context menu.
    bar->toggleViewAction()->setEnabled(false);
    for (const Tool& t : tools()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setText(QString::fromUtf8(t.caption));
        b->setToolTip(QString::fromUtf8(t.hint));
        b->setIcon(QIcon(QString::fromLatin1(t.icon)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true); // flat
        b->setMinimumWidth(56);
        bar->addWidget(b);
        const QString name = QString::fromLatin1(t.item);
        QAction* a = item(name);
        // Clicks go through perform, so a disabled item never runs; the button's look follows its
        // action only from the action's next change onwards.
        connect(b, &QToolButton::clicked, this, [this, name] { perform(name); });
        // The button looks as usable as its item is.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    }
}

void TFmain1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Panel 0 shows the operator, panel 1 the clock, panel 2 a welcome and panel 3 the edition;
    // only the clock panel is centred.
    const int widths[4] = {150, 400, 200, 100};
    const QString texts[4] = {QStringLiteral("操作员："), QString(),
                              QStringLiteral("欢迎使用汇栈软件建材行业版"),
                              QStringLiteral("单机版")};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(i == 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(panel);
        m_panels[i] = panel;
    }
}

QAction* TFmain1::item(const QString& name) const
{
    // Only direct children are searched, which is why buildMenu reparents each action. An unknown
    // name gives null, and applySession and buildToolBar use the result unchecked, so every name
    // they pass must be in menus().
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

TFdaohang1* TFmain1::chart() const
{
    // Null while no chart window is open.
    return qobject_cast<TFdaohang1*>(m_children->find(ChildWindows::keyOf<TFdaohang1>()));
}

QString TFmain1::operatorName() const { return m_userName->text(); }
QString TFmain1::zeroFlag() const { return m_zeroFlag->text(); }
QString TFmain1::priceFlag() const { return m_priceFlag->text(); }

void TFmain1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // m_shown makes the session, clock and backup start run only at the first show.
    if (m_shown)
        return;
    m_shown = true;
    applySession();
    refreshClock();
    m_clock->start();
    // Once the window is on screen: the copy runs beside the operator's work.
    QTimer::singleShot(0, m_autoBackup, &AutoBackupRunner::startOfDay);
}

// Rights are read once, at the first show after the login; a change made during the run
// takes effect at the next start.
void TFmain1::applySession()
{
    const Session& s = m_ctx.session();
    m_userName->setText(s.operatorName);
    m_panels[0]->setText(QStringLiteral("操作员：") + s.operatorName);
    // Only items named in a gate are touched; every other action keeps the enabled state it was
    // created with.
    for (const MenuRights::Gate& g : MenuRights::gates())
        for (const QString& name : g.items)
            item(name)->setEnabled(MenuRights::allows(s, name));
    m_zeroFlag->setText(s.zeroFlag());
    m_priceFlag->setText(s.priceFlag());
}

QString TFmain1::clockText(const QDateTime& at)
{
    // The locale is used only for the weekday name: a Monday at 09:05:07 ends in "星期一 09时05分07秒".
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    return QStringLiteral("现在时刻：") + at.toString(QStringLiteral("yyyy年MM月dd日 ")) +
           chinese.dayName(at.date().dayOfWeek(), QLocale::LongFormat) +
           at.toString(QStringLiteral(" hh时mm分ss秒"));
}

void TFmain1::refreshClock() { m_panels[1]->setText(clockText(m_ctx.clock().now())); }

void TFmain1::perform(const QString& name)
{
    // An unknown name or a disabled item does nothing.
    QAction* a = item(name);
    if (a && a->isEnabled())
        a->trigger();
}

void TFmain1::open(const QString& name)
{
    // Both 退出 (N111) and 退出软件 (N9) go through close(), so closeEvent decides whether the program
    // ends.
    if (name == QLatin1String("N111") || name == QLatin1String("N9")) {
        close();
    } else if (name == QLatin1String("N801")) {
        startCalculator();
    } else if (name == QLatin1String("N804")) {
        openHelp(Manual);
    } else if (name == QLatin1String("N805")) {
        openHelp(Questions);
    } else if (name == QLatin1String("N810")) {
        showChart();
    } else {
        QAction* a = item(name);
        // Without an action, the name itself serves as the caption.
        openEntry(name, a ? a->text() : name);
    }
}

void TFmain1::openEntry(const QString& name, const QString& caption)
{
    const MenuEntry* entry = menuEntry(name);
    if (!entry || !entry->action.create) { // the menu table covers every item (tested)
        qWarning("no window for menu item %s (%s)", qPrintable(name), qPrintable(caption));
        return;
    }
    const MenuAction& action = entry->action;
    // Child windows are opened through ChildWindows under action.key, with action.create as the
    // factory, and this returns without waiting.
    if (action.kind == MenuAction::Kind::Child) {
        m_children->open(action.key, [this, &action]() { return action.create(m_ctx); });
        return;
    }
    // Modal: created for one use, shown over the main window, destroyed afterwards.
    QWidget* w = action.create(m_ctx);
    if (!w)
        return;
    // QPointer becomes null if the dialog is destroyed during exec, so the delete below then
    // deletes nothing.
    QPointer<QDialog> dialog = qobject_cast<QDialog*>(w);
    if (!dialog) {
        // A plain widget is wrapped in a margin-free dialog titled as the widget. The wrapper
        // rejects when the widget is destroyed, so a widget that deletes itself still ends exec.
        dialog = new QDialog(this);
        dialog->setWindowTitle(w->windowTitle());
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w);
        connect(w, &QObject::destroyed, dialog.data(), &QDialog::reject);
    } else {
        // Reparenting keeps the dialog's flags other than its type and forces the Dialog type, so
        // it stays a separate window over the main one.
        dialog->setParent(this, (dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    }
    const int result = dialog->exec();
    delete dialog.data(); // nothing when the dialog deleted itself on close
    // The shop name may have changed while the modal ran; a failed read keeps the old caption.
    refreshCaption();
    // Cancel on the lock screen ends the program without the exit questions.
    if (name == QLatin1String("N109") && result != QDialog::Accepted) {
        m_leavingUnasked = true;
        close();
    }
}

void TFmain1::refreshCaption()
{
    if (const std::optional<QString> shop = ShopCaption::readShopName(m_ctx.db()))
        setWindowTitle(ShopCaption::mainWindowCaption(*shop));
}

void TFmain1::showChart()
{
    const QString key = ChildWindows::keyOf<TFdaohang1>();
    // Whether the chart already existed decides if the signal connections below are made, so a
    // chart that is brought up again is not connected a second time.
    const bool existed = m_children->find(key) != nullptr;
    QWidget* w = m_children->open(key, [this]() -> QWidget* { return new TFdaohang1(m_ctx); });
    QAction* tick = item(QStringLiteral("N810"));
    tick->setChecked(true);
    if (existed || !w)
        return;
    auto* chart = static_cast<TFdaohang1*>(w);
    connect(chart, &TFdaohang1::itemRequested, this, &TFmain1::perform);
    // When the chart is destroyed, the N810 tick is cleared.
    connect(chart, &QObject::destroyed, tick, [tick] { tick->setChecked(false); });
    if (QMdiSubWindow* sub = m_children->subWindow(key)) {
        // Fixed client size; the frame follows.
        sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
        sub->adjustSize();
        // Placed at the area's top-left, 8 pixels in.
        sub->move(8, 8);
    }
}

QStringList TFmain1::calculatorPrograms()
{
    // Tried in this order; the first program that is found and starts wins.
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

void TFmain1::startCalculator()
{
    for (const QString& program : calculatorPrograms()) {
        // An empty result means the program is not on the search path.
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            continue;
        // A program that is found but fails to start passes on to the next name.
        if (QProcess::startDetached(path, {}))
            return;
    }
    m_ctx.prompt().info(QStringLiteral("本机没有安装计算器程序！"), this);
}

void TFmain1::openHelp(const QString& fileName)
{
    const QString path = QDir(m_ctx.programDir()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        m_ctx.prompt().info(QStringLiteral("找不到帮助文件“%1”，请重新复制本软件！").arg(fileName), this);
        return;
    }
    // If openUrl fails, the message names the full native path, so the operator can open the file
    // another way.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_ctx.prompt().info(
            QStringLiteral("无法打开帮助文件“%1”，请用其他程序查看。").arg(QDir::toNativeSeparators(path)),
            this);
}

void TFmain1::closeEvent(QCloseEvent* e)
{
    // Once a close has been approved, later close events pass without questions.
    if (m_closing) {
        e->accept();
        return;
    }
    if (m_leavingUnasked) {
        // Each window still closes by its own rules (an entry window drops its unsaved lines).
        m_area->closeAllSubWindows();
        // atExit is given false, as when the operator backs up by hand: no automatic copy is
        // requested here.
        m_autoBackup->atExit(false);
        m_closing = true;
        e->accept();
        return;
    }
    // Cancel here leaves every window open and the program running.
    if (!m_ctx.prompt().ask(QStringLiteral("确定要退出本系统吗？"), Prompt::Buttons::OkCancel, this)) {
        e->ignore();
        return;
    }
    // Each open window closes by its own rules first; one that stays open (its operator chose to
    // keep unsaved work) keeps the program running.
    m_area->closeAllSubWindows();
    // A sub-window that is still visible is one that refused to close.
    for (QMdiSubWindow* sub : m_area->subWindowList()) {
        if (sub->isVisible()) {
            e->ignore();
            return;
        }
    }
    const bool backup = m_ctx.prompt().ask(QStringLiteral("退出时需要备份数据吗？"), Prompt::Buttons::YesNo, this);
    // The backup item is opened through openEntry like a menu choice, without the enabled check
    // that perform makes.
    if (backup)
        openEntry(QStringLiteral("N105"), item(QStringLiteral("N105"))->text());
    // Declined: the automatic copy is taken instead. Either way the program ends only once no
    // copy is being written.
    m_autoBackup->atExit(!backup);
    m_closing = true;
    e->accept();
}
