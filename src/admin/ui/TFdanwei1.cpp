#include "admin/ui/TFdanwei1.h"

#include "admin/ShopInfo.h"
#include "admin/ui/AdminKit.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TFdanwei1::TFdanwei1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFdanwei1"));
    setWindowTitle(QStringLiteral("填写店铺信息"));
    const QStringList labels{QStringLiteral("店铺名称"), QStringLiteral("打印抬头"), QStringLiteral("负责人"),
                             QStringLiteral("电话"),     QStringLiteral("传真"),     QStringLiteral("地址"),
                             QStringLiteral("备注1"),    QStringLiteral("备注2"),
                             QStringLiteral("销售单据脚注（上下两行）"), QString()};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        QLineEdit* e = AdminKit::edit(this, QStringLiteral("Edit%1").arg(i + 1).toLatin1().constData());
        e->setMinimumWidth(200);
        m_boxes << e;
        // Two columns; the two footer lines span the width, one under the other.
        const int row = i < 8 ? i / 2 : 4 + (i - 8);
        const int col = i < 8 ? (i % 2) * 2 : 0;
        grid->addWidget(new QLabel(labels.at(i), this), row, col);
        grid->addWidget(e, row, col + 1, 1, i < 8 ? 1 : 3);
    }
    auto* save = AdminKit::button(this, "BitBtn1", QStringLiteral("保存"));
    auto* close = AdminKit::button(this, "BitBtn2", QStringLiteral("关闭"));
    connect(save, &QPushButton::clicked, this, &TFdanwei1::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* keys = new KeyNav(this);
    keys->setChain(QList<QWidget*>(m_boxes.begin(), m_boxes.end()));
    keys->onEnter(m_boxes.last(), [this] { this->save(); });
}

void TFdanwei1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    QStringList values;
    try {
        values = ShopInfo::read(m_ctx.db());
    } catch (const DbError& err) {
        m_ctx.prompt().warn(QString::fromUtf8(err.what()).section(u'\n', 0, 0), this);
    }
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(values.value(i));
    m_boxes.first()->setFocus();
}

void TFdanwei1::save()
{
    QStringList values;
    for (QLineEdit* e : m_boxes)
        values << e->text();
    Outcome r;
    try {
        r = ShopInfo::save(m_ctx.db(), values);
    } catch (const DbError& e) {
        r = Outcome::refused(QString::fromUtf8(e.what()).section(u'\n', 0, 0));
    }
    if (!r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    m_ctx.prompt().info(r.message, this);
    accept();
}
