/*
 * Builds the goods form from the sp table's form fields. Number fields become NumberEdits in
 * m_number and the rest QLineEdits in m_text, and the form saves through Goods::add or
 * Goods::update. The hidden ST1 box holds the mode that setAddMode or setEditMode sets, and save
 * and showEvent read it. The read-only lb and dw boxes are filled from the TFlb1 and TFdw1
 * pickers, opened by button, by double click or by Enter on an empty box. A refused save moves
 * focus to the box the outcome names.
 */
#include "masterdata/ui/TFtjsp1.h"

#include "core/Schema.h"
#include "masterdata/Goods.h"
#include "masterdata/HanZiSimpleCode.h"
#include "masterdata/ui/MasterListWindow.h"
#include "masterdata/ui/NameListWindows.h"
#include "widgets/AppContext.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFtjsp1::TFtjsp1(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName("TFtjsp1");
    auto* grid = new QGridLayout;
    QList<QWidget*> chain;
    int line = 0;
    // Rows follow the order of formFields(). The picker buttons are placed at rows 0 and 3, so
    // they line up with lb and dw only while those fields keep those positions.
    for (const QString& field : Schema::table("sp")->formFields()) {
        QWidget* box;
        if (Goods::numberFields().contains(field)) {
            auto* n = new NumberEdit(this);
            n->setFixed2OnLeave(true);
            m_number.insert(field, n);
            box = n;
        } else {
            auto* e = new QLineEdit(this);
            m_text.insert(field, e);
            box = e;
        }
        box->setObjectName(field);
        grid->addWidget(new QLabel(Schema::label("sp", field), this), line, 0);
        grid->addWidget(box, line, 1);
        chain << box;
        ++line;
    }
    // operator[] on m_text inserts a null entry for an absent key, so ppgg, txm, lb, dw and bz
    // must be text fields in formFields().
    m_text["ppgg"]->setMaxLength(255);
    m_text["txm"]->setMaxLength(255);
    for (const char* f : {"lb", "dw"}) {
        m_text[f]->setReadOnly(true);
        // The filter turns double clicks on these read-only boxes into picker calls.
        m_text[f]->installEventFilter(this);
    }
    auto* pickCategory = new QToolButton(this);
    pickCategory->setObjectName("SpeedButton1");
    pickCategory->setText(QStringLiteral("…"));
    pickCategory->setToolTip(QStringLiteral("选择商品类别"));
    auto* pickUnit = new QToolButton(this);
    pickUnit->setObjectName("SpeedButton2");
    pickUnit->setText(QStringLiteral("…"));
    pickUnit->setToolTip(QStringLiteral("选择计量单位"));
    grid->addWidget(pickCategory, 0, 2);
    grid->addWidget(pickUnit, 3, 2);
    connect(pickCategory, &QToolButton::clicked, this, &TFtjsp1::chooseCategory);
    connect(pickUnit, &QToolButton::clicked, this, &TFtjsp1::chooseUnit);

    // Every change of the name writes its simple code into the code box.
    connect(m_text["ppgg"], &QLineEdit::textChanged, this, [this](const QString& name) {
        m_text["txm"]->setText(HanZiSimpleCode::goodsCode(name));
    });

    m_mode = new QLineEdit(this);
    m_mode->setObjectName("ST1");
    m_mode->hide();
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName("BitBtn1");
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName("BitBtn2");
    // With autoDefault off, Enter in a box does not press 保存; Enter is left to the KeyNav rules
    // below.
    for (QPushButton* b : {saveButton, closeButton})
        b->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &TFtjsp1::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(420, 460);

    auto* keys = new KeyNav(this);
    keys->setChain(chain);
    // Enter on an empty category box opens the picker; once the box is filled, Enter moves to the
    // next box in the chain.
    keys->onEnter(m_text["lb"], [this, keys] {
        if (m_text["lb"]->text().isEmpty())
            chooseCategory();
        else
            keys->focusNext(m_text["lb"]);
    });
    keys->onEnter(m_text["dw"], [this, keys] {
        if (m_text["dw"]->text().isEmpty())
            chooseUnit();
        else
            keys->focusNext(m_text["dw"]);
    });
    // Enter in bz saves, as the 保存 button does.
    keys->onEnter(m_text["bz"], [this] { save(); });
    // The dialog starts in add mode; callers switch by calling setEditMode after construction.
    setAddMode();
}

void TFtjsp1::setAddMode()
{
    setWindowTitle(QStringLiteral("新增商品资料"));
    m_mode->setText(QStringLiteral("新增"));
    // An m_id of 0 marks that no record is open; in add mode save does not use it.
    m_id = 0;
    for (QLineEdit* e : m_text)
        e->clear();
    for (NumberEdit* n : m_number) {
        // In add mode every number box refuses negatives and starts at 0.
        n->setAllowNegative(false);
        n->setText(QStringLiteral("0"));
    }
}

void TFtjsp1::setEditMode(qint64 id)
{
    setWindowTitle(QStringLiteral("修改商品资料"));
    m_mode->setText(QStringLiteral("修改"));
    m_id = id;
    const std::optional<Record> r = readRecord(m_ctx.db(), "sp", id);
    // When the record is not found, the boxes keep their contents, while the title, the mode and
    // m_id are already set for editing.
    if (!r)
        return;
    for (const QString& field : Schema::table("sp")->formFields()) {
        if (NumberEdit* n = m_number.value(field)) {
            // A stock driven below zero by sales keeps its sign when the record is edited.
            n->setAllowNegative(r->number(field).isNegative());
            n->setValue(r->number(field));
        } else {
            m_text[field]->setText(r->text(field));
        }
    }
    // The name's change above generated a code; the stored one wins.
    m_text["txm"]->setText(r->text("txm"));
}

QString TFtjsp1::mode() const { return m_mode->text(); }

void TFtjsp1::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // In add mode with no category, focus starts on the category box; otherwise it starts on the
    // name.
    if (mode() == QStringLiteral("新增") && m_text["lb"]->text().isEmpty())
        m_text["lb"]->setFocus();
    else
        m_text["ppgg"]->setFocus();
}

bool TFtjsp1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_text.value("lb")) {
            chooseCategory();
            // Returning true keeps the double click from reaching the box.
            return true;
        }
        if (watched == m_text.value("dw")) {
            chooseUnit();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFtjsp1::chooseCategory()
{
    TFlb1 picker(m_ctx, this);
    // On cancel the box keeps its text. Focus returns to the box either way, so Enter can carry on
    // from there.
    if (picker.exec() == QDialog::Accepted)
        m_text["lb"]->setText(picker.chosenName());
    m_text["lb"]->setFocus();
}

void TFtjsp1::chooseUnit()
{
    TFdw1 picker(m_ctx, this);
    if (picker.exec() == QDialog::Accepted)
        m_text["dw"]->setText(picker.chosenName());
    m_text["dw"]->setFocus();
}

MasterData::Texts TFtjsp1::texts() const
{
    MasterData::Texts t;
    // Text and number fields merge into one map keyed by field name; numbers go in as their
    // displayed text.
    for (auto it = m_text.cbegin(); it != m_text.cend(); ++it)
        t[it.key()] = it.value()->text();
    for (auto it = m_number.cbegin(); it != m_number.cend(); ++it)
        t[it.key()] = it.value()->text();
    return t;
}

QWidget* TFtjsp1::boxOf(const QString& field) const
{
    // Text boxes are looked up first, then number boxes; an unknown field, including an empty one,
    // gives null.
    if (QLineEdit* e = m_text.value(field))
        return e;
    return m_number.value(field);
}

void TFtjsp1::save()
{
    // The boxes show what is saved: more than two decimals become the "0.00" form.
    for (const QString& f : Goods::numberFields())
        m_number[f]->normalize();
    const bool adding = mode() == QStringLiteral("新增");
    const Outcome r = adding ? Goods::add(m_ctx.db(), texts())
                             : Goods::update(m_ctx.db(), m_id, texts());
    if (!r.ok) {
        showRefusalTo(m_ctx, r, this);
        // When r.field names no box, focus stays where it was.
        if (QWidget* box = boxOf(r.field))
            box->setFocus();
        return;
    }
    // r.detail carries the saved record's id as text.
    emit saved(r.detail.toLongLong());
    if (adding)
        m_text["ppgg"]->setFocus();
    else
        accept();
}
