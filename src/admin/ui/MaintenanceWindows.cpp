/*
 * Four maintenance dialogs: backup, restore, compaction and clearing of chosen data groups. Backup
 * and restore share pathDialog, which builds a path box with a browse button and two command
 * buttons. Each dialog hands the work to Backup or Clearing with AppContext's database and shows
 * the returned message through the context's prompt. Files are chosen through a replaceable
 * FileChooser, so tests can answer without the desktop dialog.
 */
#include "admin/ui/MaintenanceWindows.h"

#include "admin/Backup.h"
#include "admin/Clearing.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString BackupFilter = QStringLiteral("数据备份文件（*.bak）(*.bak)");

QToolButton* browseButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("SpeedButton1"));
    b->setText(QStringLiteral("…"));
    return b;
}

// A path box with its browse button over two command buttons.
QLineEdit* pathDialog(QDialog* d, const QString& label, const QString& run, const std::function<void()>& browse,
                      const std::function<void()>& act)
{
    QLineEdit* path = AdminKit::edit(d, "Edit1");
    path->setMinimumWidth(360);
    QToolButton* more = browseButton(d);
    // browse and act are the dialog's own methods passed in as callbacks, so the buttons and the
    // Enter key run the same code.
    QObject::connect(more, &QToolButton::clicked, d, browse);
    auto* go = AdminKit::button(d, "BitBtn1", run);
    auto* cancel = AdminKit::button(d, "BitBtn2", QStringLiteral("取消"));
    QObject::connect(go, &QPushButton::clicked, d, act);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(path, 1);
    row->addWidget(more);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(new QLabel(label, d));
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* keys = new KeyNav(d);
    // Enter with an empty box (spaces alone count as empty) opens the file dialog; otherwise it
    // runs the command just as BitBtn1 does.
    keys->onEnter(path, [path, browse, act] {
        if (path->text().trimmed().isEmpty())
            browse();
        else
            act();
    });
    // The caller keeps this box to read and fill the path; the dialog owns it.
    return path;
}

// Recomputed on each call from the database and the program folder, so every use sees the current
// value.
QString home(const AppContext& ctx) { return Backup::homeDir(ctx.db(), ctx.programDir()); }

} // namespace

// ---- TFbeifen1 ----

TFbeifen1::TFbeifen1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFbeifen1"));
    setWindowTitle(QStringLiteral("数据备份（请先关闭其他窗口）"));
    m_path = pathDialog(this, QStringLiteral("保存数据备份文件"), QStringLiteral("备份"), [this] { browse(); },
                        [this] { backup(); });
    // The day is fixed when the dialog is made: one opened just before midnight keeps it.
    m_path->setText(QDir::toNativeSeparators(Backup::defaultPath(home(ctx), ctx.clock().today())));
}

void TFbeifen1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows the program asks for move focus; a spontaneous show from the window system leaves
    // focus where it was.
    if (!e->spontaneous())
        m_path->setFocus();
}

void TFbeifen1::browse()
{
    // The file dialog opens in the backup folder with the day's default name proposed.
    const QString chosen = m_choose(this, {QStringLiteral("保存数据备份文件"), Backup::folder(home(m_ctx)),
                                           Backup::defaultBaseName(m_ctx.clock().today()), BackupFilter, true});
    if (!chosen.isEmpty())
        m_path->setText(QDir::toNativeSeparators(Backup::withBakSuffix(chosen)));
}

void TFbeifen1::backup()
{
    // An empty path is not backed up: the operator is told, then offered the file dialog, and must
    // press the button again.
    if (m_path->text().trimmed().isEmpty()) {
        m_ctx.prompt().info(Backup::Msg::PathEmpty, this);
        browse();
        return;
    }
    // The box shows native separators, which are converted back before the path reaches Backup.
    const Outcome r = Backup::writeBackup(m_ctx.db(), QDir::fromNativeSeparators(m_path->text().trimmed()), home(m_ctx));
    // The detail goes only to the log; the operator sees the shorter message.
    if (!r.ok && !r.detail.isEmpty())
        qWarning("backup failed: %s", qPrintable(r.detail));
    m_ctx.prompt().info(r.ok ? Backup::Msg::BackupDone : r.message, this);
    // The dialog closes after the message whether or not the backup succeeded.
    accept();
}

// ---- TFhuifu1 ----

TFhuifu1::TFhuifu1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFhuifu1"));
    setWindowTitle(QStringLiteral("数据恢复（请先关闭其他窗口）"));
    m_path = pathDialog(this, QStringLiteral("打开数据备份文件"), QStringLiteral("恢复"), [this] { browse(); },
                        [this] { restore(); });
}

void TFhuifu1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Cleared on every program-driven show, so a reopened dialog starts with an empty path.
    m_path->clear();
    m_path->setFocus();
}

void TFhuifu1::browse()
{
    const QString chosen =
        m_choose(this, {QStringLiteral("打开数据备份文件"), Backup::folder(home(m_ctx)), {}, BackupFilter, false});
    if (!chosen.isEmpty())
        m_path->setText(QDir::toNativeSeparators(chosen));
}

void TFhuifu1::restore()
{
    if (m_path->text().trimmed().isEmpty()) {
        m_ctx.prompt().info(Backup::Msg::PathEmpty, this);
        browse();
        return;
    }
    // Cancelling the question leaves the dialog open with its path intact.
    if (!m_ctx.prompt().ask(Backup::Msg::RestoreQuestion, Prompt::Buttons::OkCancel, this))
        return;
    const Outcome r = Backup::restore(m_ctx.db(), QDir::fromNativeSeparators(m_path->text().trimmed()), m_ctx.clock(),
                                      home(m_ctx));
    // A refused restore keeps the dialog open so another file can be chosen; only success closes
    // it.
    if (!r.ok) {
        if (!r.detail.isEmpty())
            qWarning("restore refused: %s", qPrintable(r.detail));
        m_ctx.prompt().info(r.message, this);
        return;
    }
    m_ctx.prompt().info(Backup::Msg::RestoreDone, this);
    accept();
}

// ---- TFyasuo1 ----

TFyasuo1::TFyasuo1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFyasuo1"));
    setWindowTitle(QStringLiteral("压缩数据（请先关闭其他窗口）"));
    auto* go = AdminKit::button(this, "BitBtn1", QStringLiteral("压缩"));
    auto* cancel = AdminKit::button(this, "BitBtn2", QStringLiteral("取消"));
    connect(go, &QPushButton::clicked, this, &TFyasuo1::compact);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1、压缩数据能有效减少数据文件大小，提高软件运行速度"), this));
    layout->addWidget(new QLabel(QStringLiteral("2、软件使用一段时间后，数据会越来越多，文件越来越大"), this));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new KeyNav(this);
}

void TFyasuo1::compact()
{
    // Cancelling the question closes the whole dialog, unlike in the restore dialog.
    if (!m_ctx.prompt().ask(Backup::Msg::CompactQuestion, Prompt::Buttons::OkCancel, this)) {
        reject();
        return;
    }
    const Outcome r = Backup::compact(m_ctx.db());
    if (!r.ok && !r.detail.isEmpty())
        qWarning("compaction failed: %s", qPrintable(r.detail));
    m_ctx.prompt().info(r.ok ? Backup::Msg::CompactDone : r.message, this);
    // Closes after the message whether or not compaction succeeded.
    accept();
}

// ---- TFqingkong1 ----

TFqingkong1::TFqingkong1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFqingkong1"));
    setWindowTitle(QStringLiteral("数据清空（请先关闭其他窗口）"));
    auto* layout = new QVBoxLayout(this);
    // One box per group, in Clearing::groups() order and named by the group's box field. clear()
    // relies on this order to map box i to group i.
    for (const Clearing::GroupInfo& g : Clearing::groups()) {
        auto* b = new QCheckBox(g.caption, this);
        b->setObjectName(g.box);
        layout->addWidget(b);
        m_boxes << b;
    }
    auto* go = AdminKit::button(this, "BitBtn1", QStringLiteral("清除"));
    auto* cancel = AdminKit::button(this, "BitBtn2", QStringLiteral("取消"));
    connect(go, &QPushButton::clicked, this, &TFqingkong1::clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new KeyNav(this);
}

void TFqingkong1::clear()
{
    QList<Clearing::Group> chosen;
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i)->isChecked())
            chosen << Clearing::groups().at(i).group;
    // Emptying tables cannot be undone: one question before any of it.
    if (!chosen.isEmpty() && !m_ctx.prompt().ask(Clearing::Msg::Question, Prompt::Buttons::OkCancel, this))
        return;
    // With nothing ticked, no question is asked, yet the empty list still goes to Clearing::clear
    // and its outcome is shown.
    const Outcome r = Clearing::clear(m_ctx.db(), chosen);
    // A failure is shown as a warning and leaves the ticks in place; success shows Clearing's
    // message and closes.
    if (!r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    m_ctx.prompt().info(r.message, this);
    accept();
}
