/*
 * About dialog: a logo, the product name in a larger bold font, the version with its build, and a
 * one-line description. An OK button accepts the dialog, and the layout fixes the window to the
 * size of its contents.
 */
#include "shell/AboutBox.h"

#include "shell/Branding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

AboutBox::AboutBox(AppContext&, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("关于本软件"));
    // The frame has only a title and a close button, with no minimise or maximise for this
    // fixed-size dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* logo = new QSvgWidget(QStringLiteral(":/logo.svg"), this);
    logo->setFixedSize(64, 64);

    auto* name = new QLabel(Branding::ProductName, this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    // The name uses 1.5 times the inherited size; for example, a 10 pt default becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("版本 %1（%2）").arg(Branding::Version, Branding::Build), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* note = new QLabel(QStringLiteral("建材商店的进货、销售、库存与账款管理。"), this);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(note);
    auto* top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog exactly its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
