#include "admin/ui/TFdr1.h"

#include "admin/Import.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QToolButton* speedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}
} // namespace

TFdr1::TFdr1(AppContext& ctx, const QString& table, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_target(*Import::target(table))
{
    setObjectName(QStringLiteral("TFdr1"));
    setWindowTitle(m_target.caption);
    auto* hidden = new QLabel(table, this); // ST: the target table
    hidden->setObjectName(QStringLiteral("ST"));
    hidden->hide();

    m_template = AdminKit::edit(this, "Edit1");
    m_template->setReadOnly(true);
    m_template->setText(QDir::toNativeSeparators(Import::templatePath(ctx.programDir(), m_target)));
    m_source = AdminKit::edit(this, "Edit2");
    auto* open = speedButton(this, "SpeedButton1", QStringLiteral("打开模版"));
    auto* choose = speedButton(this, "SpeedButton2", QStringLiteral("选择文件"));
    connect(open, &QToolButton::clicked, this, &TFdr1::openTemplate);
    connect(choose, &QToolButton::clicked, this, &TFdr1::chooseFile);

    auto* step1 = new QGroupBox(QStringLiteral("步骤一：参考此文件模版制作导入源文件"), this);
    auto* row1 = new QHBoxLayout(step1);
    row1->addWidget(m_template, 1);
    row1->addWidget(open);
    auto* step2 = new QGroupBox(QStringLiteral("步骤二：选择正确的源文件进行导入操作"), this);
    auto* row2 = new QHBoxLayout(step2);
    row2->addWidget(m_source, 1);
    row2->addWidget(choose);

    auto* run = AdminKit::button(this, "BitBtn1", QStringLiteral("导入"));
    auto* cancel = AdminKit::button(this, "BitBtn2", QStringLiteral("取消"));
    connect(run, &QPushButton::clicked, this, &TFdr1::runImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(step1);
    layout->addWidget(step2);
    layout->addLayout(buttons);
    resize(520, layout->sizeHint().height());

    auto* keys = new KeyNav(this);
    keys->onEnter(m_source, [this] {
        if (m_source->text().trimmed().isEmpty())
            chooseFile();
        else
            runImport();
    });
}

void TFdr1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_source->clear();
    m_source->setFocus();
}

void TFdr1::openTemplate()
{
    if (m_template->text().isEmpty())
        return;
    // The templates come from the schema: a missing one is written before it is opened.
    const QString path = Import::templatePath(m_ctx.programDir(), m_target);
    if (!QFileInfo::exists(path)) {
        if (const Outcome r = Import::writeMissingTemplates(m_ctx.programDir()); !r.ok) {
            m_ctx.prompt().warn(r.message, this);
            return;
        }
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        m_ctx.prompt().info(QStringLiteral("无法打开模版文件，请用电子表格软件打开：%1").arg(QDir::toNativeSeparators(path)),
                            this);
}

void TFdr1::chooseFile()
{
    const QString chosen = m_choose(this, {Import::Msg::ChooseTitle, m_ctx.programDir(), {}, Import::Msg::Filter, false});
    if (!chosen.isEmpty())
        m_source->setText(QDir::toNativeSeparators(chosen));
}

void TFdr1::runImport()
{
    if (m_source->text().trimmed().isEmpty()) {
        m_ctx.prompt().info(Import::Msg::SourceEmpty, this);
        m_source->setFocus();
        return;
    }
    QProgressDialog progress(QStringLiteral("正在导入，请稍候……"), QString(), 0, 0, this);
    progress.setWindowTitle(m_target.caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setValue(0);
    QElapsedTimer clock;
    clock.start();
    Outcome r;
    try {
        r = Import::importWorkbook(m_ctx.db(), m_target, m_source->text(), [&](int done, int total) {
            // Reading a long workbook shows the dialog too, as a busy bar.
            if (!progress.isVisible() && clock.elapsed() > 300)
                progress.show();
            if (total > 0) {
                progress.setMaximum(total);
                progress.setValue(done);
            } else {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    } catch (const std::exception& e) {
        r = Outcome::refused(Import::Msg::Failed);
        r.detail = QString::fromUtf8(e.what());
    }
    progress.close();
    if (!r.ok) {
        if (!r.detail.isEmpty())
            qWarning("import failed: %s", qPrintable(r.detail));
        m_ctx.prompt().warn(r.message, this);
        m_source->setFocus();
        return;
    }
    m_ctx.prompt().info(r.message, this);
    accept();
}
