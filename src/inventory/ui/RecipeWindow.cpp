/*
 * Builds the dialog shared by the assembly window TFzu1 and the disassembly window TFchai1.
 * RecipeKind supplies the captions, labels and picker modes, and the Recipes functions do all
 * reading and writing of recipes. Widgets are found again by object name through box, with suffix
 * 1 for the whole item and 2 for a part, so each name must stay unique in the dialog. Typing a
 * code looks the goods up and fills that side's read-only boxes and hidden id; choosing a whole
 * item or changing its quantity writes the quantity to the recipe and relists it; 新增 and 删除 edit
 * the recipe shown, and confirm posts the whole id with the quantity.
 */
#include "inventory/ui/RecipeWindow.h"

#include "inventory/InventoryMessages.h"
#include "inventory/Recipes.h"
#include "masterdata/ui/PickerGoods.h"
#include "widgets/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/KeyNav.h"
#include "widgets/NumberEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Background of the grid's stock column kc and its quantity column sl.
const QColor Tint(255, 255, 225);

QPushButton* button(QWidget* parent, const QString& text, const char* name, const QString& hint = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons never take focus or act as default, so Enter in a box reaches the KeyNav handlers
    // below instead of pressing a button.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}
} // namespace

RecipeWindow::RecipeWindow(AppContext& ctx, const RecipeKind& kind, const QString& objectName, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_kind(kind)
{
    setObjectName(objectName);
    setWindowTitle(kind.caption);
    // looking() tests this property; code box look-ups run only while it holds "sao".
    setProperty("sao", QStringLiteral("sao"));

    // Code, name, unit, stock and the hidden id of one side ("1" the whole item, "2" a part).
    auto side = [this](QGroupBox* group, QGridLayout* g, const QString& n, const QString& pickHint,
                       const QStringList& hints) {
        auto* code = new QLineEdit(group);
        code->setObjectName("txm" + n);
        QPushButton* pick = button(group, QStringLiteral("…"), n == u"1" ? "pickWhole" : "pickPart", pickHint);
        g->addWidget(new QLabel(QStringLiteral("商品编码"), group), 0, 0);
        g->addWidget(code, 0, 1);
        g->addWidget(pick, 0, 2);
        // Name, unit and stock boxes are read-only, so only a look-up, a reset or a picker fills
        // them.
        const QStringList names{"ppgg" + n, "dw" + n, "kcsl" + n};
        for (int i = 0; i < names.size(); ++i) {
            auto* e = new QLineEdit(group);
            e->setObjectName(names.at(i));
            e->setReadOnly(true);
            e->setPlaceholderText(hints.at(i));
            e->setToolTip(hints.at(i));
            g->addWidget(e, 0, 3 + i);
        }
        // Holds "0" until a look-up finds a goods item; wholeId and partId read it as a number,
        // and 0 or less means nothing chosen.
        auto* id = new QLineEdit(QStringLiteral("0"), group);
        id->setObjectName("spid" + n);
        id->hide();
        // Stock shows 0 until a look-up finds something, the same text lookUp writes on no match.
        box("kcsl" + n)->setText(QStringLiteral("0"));
        // n is captured by value, and lookUp gets it back as the number 1 or 2.
        connect(code, &QLineEdit::textChanged, this, [this, n](const QString& text) {
            if (looking())
                lookUp(n.toInt(), text);
        });
        return pick;
    };

    auto* one = new QGroupBox(kind.wholeGroup, this);
    auto* g1 = new QGridLayout(one);
    QPushButton* pickWholeButton = side(one, g1, QStringLiteral("1"), QStringLiteral("选择整件"),
                                        {QStringLiteral("整件名称"), QStringLiteral("整件单位"), QStringLiteral("整件库存")});
    m_quantity = new NumberEdit(one);
    m_quantity->setObjectName("sl1");
    m_quantity->setFixed2OnLeave(true);
    // The starting quantity is set before quantityChanged is connected below, so building the
    // window writes nothing to any recipe.
    m_quantity->setText(QStringLiteral("1"));
    g1->addWidget(new QLabel(kind.quantityLabel, one), 1, 0);
    g1->addWidget(m_quantity, 1, 1);
    g1->addWidget(new QLabel(kind.quantityHelp.join(u'\n'), one), 1, 2, 1, 4);

    auto* two = new QGroupBox(kind.partGroup, this);
    auto* g2 = new QGridLayout(two);
    QPushButton* pickPartButton = side(two, g2, QStringLiteral("2"), QStringLiteral("选择零件"),
                                       {QStringLiteral("零件名称"), QStringLiteral("零件单位"), QStringLiteral("零件库存")});
    m_coef = new NumberEdit(two);
    m_coef->setObjectName("xs2");
    m_coef->setFixed2OnLeave(true);
    g2->addWidget(new QLabel(kind.coefLabel, two), 1, 0);
    g2->addWidget(m_coef, 1, 1);
    g2->addWidget(new QLabel(kind.coefHelp.join(u'\n'), two), 1, 2, 1, 3);
    QPushButton* add = button(two, QStringLiteral("新增"), "addButton", QStringLiteral("新增零件"));
    QPushButton* remove = button(two, QStringLiteral("删除"), "removeButton", QStringLiteral("删除零件"));
    g2->addWidget(add, 1, 5);
    g2->addWidget(remove, 1, 6);
    m_grid = new DataGrid(two);
    m_grid->setObjectName("DBGrid1");
    m_grid->setStatusBarVisible(false);
    // The grid spans all seven columns of the part group's layout.
    g2->addWidget(m_grid, 2, 0, 1, 7);

    QPushButton* ok = button(this, kind.confirm, "okButton");
    QPushButton* cancel = button(this, QStringLiteral("取消"), "cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(one);
    layout->addWidget(two, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(pickWholeButton, &QPushButton::clicked, this, &RecipeWindow::pickWhole);
    connect(pickPartButton, &QPushButton::clicked, this, &RecipeWindow::pickPart);
    connect(add, &QPushButton::clicked, this, &RecipeWindow::addPart);
    connect(remove, &QPushButton::clicked, this, &RecipeWindow::removePart);
    connect(ok, &QPushButton::clicked, this, &RecipeWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_quantity, &QLineEdit::textChanged, this, &RecipeWindow::quantityChanged);

    auto* keys = new KeyNav(this); // Esc cancels
    // Enter on a code with no match opens the picker; on a matched code it moves on to the
    // quantity.
    keys->onEnter(box("txm1"), [this] {
        if (box("ppgg1")->text().isEmpty())
            pickWhole();
        else
            m_quantity->setFocus();
    });
    keys->onEnter(m_quantity, [this] { box("txm2")->setFocus(); });
    keys->onEnter(box("txm2"), [this] {
        if (box("ppgg2")->text().isEmpty())
            pickPart();
        else
            m_coef->setFocus();
    });
    // Enter on the coefficient adds the part, ending the keyboard path code → quantity → part code
    // → coefficient → add.
    keys->onEnter(m_coef, [this] { addPart(); });
    box("txm1")->setFocus();
}

QLineEdit* RecipeWindow::box(const QString& name) const { return findChild<QLineEdit*>(name); }
qint64 RecipeWindow::wholeId() const { return box("spid1")->text().toLongLong(); }
qint64 RecipeWindow::partId() const { return box("spid2")->text().toLongLong(); }
bool RecipeWindow::looking() const { return property("sao").toString() == u"sao"; }

// r.field names a box by object name; when no box has that name findChild gives null and focus
// stays where it is.
void RecipeWindow::showRefusal(const Outcome& r)
{
    m_ctx.prompt().info(r.message, this);
    if (QLineEdit* e = box(r.field))
        e->setFocus();
}

void RecipeWindow::lookUp(int side, const QString& code)
{
    const QString n = QString::number(side);
    std::optional<Inventory::GoodsRef> g;
    try {
        // A database error is only logged and treated as no match, so the side's boxes are emptied
        // below.
        g = Inventory::goodsByCode(m_ctx.db(), code);
    } catch (const DbError& e) {
        qWarning("code look-up: %s", e.what());
    }
    // No match empties name and unit and sets stock and id to 0, which the later checks read as
    // nothing chosen.
    box("ppgg" + n)->setText(g ? g->ppgg : QString());
    box("dw" + n)->setText(g ? g->dw : QString());
    box("kcsl" + n)->setText(g ? g->kcsl.toPlain() : QStringLiteral("0"));
    box("spid" + n)->setText(QString::number(g ? g->id : 0));
    // Only the whole side touches the recipe; a part look-up just fills its boxes.
    if (side == 1)
        wholeChosen();
}

void RecipeWindow::wholeChosen()
{
    // An unmatched or empty code leaves m_listedWhole untouched, so removePart still works on the
    // recipe shown.
    if (wholeId() <= 0)
        return; // the list keeps what it showed
    quantityChanged(m_quantity->text());
}

void RecipeWindow::quantityChanged(const QString& text)
{
    // Setting "1" emits textChanged again, so the nested call with "1" writes that quantity and
    // relists before this call returns.
    if (text.isEmpty()) {
        m_quantity->setText(QStringLiteral("1"));
        if (m_quantity->hasFocus()) // the next digit replaces it
            m_quantity->selectAll();
        return;
    }
    if (wholeId() <= 0)
        return;
    // A failed write is only warned about; the grid is still relisted for the current whole id.
    const Outcome r = Recipes::setQuantity(m_ctx.db(), m_kind, wholeId(), m_quantity->value());
    if (!r.ok)
        m_ctx.prompt().warn(r.message, this);
    relist();
}

void RecipeWindow::relist()
{
    // Recorded here so removePart works on the recipe the grid shows even after the code box
    // changes.
    m_listedWhole = wholeId();
    const Inventory::ListQuery q = Recipes::recipeList(m_ctx.db(), m_kind, m_listedWhole);
    if (!m_grid->setQuery(m_ctx.db(), q.sql, q.args, q.captionTable))
        m_ctx.prompt().warn(m_grid->lastError(), this);
    m_grid->setNumberField("kc");
    const QList<QPair<QString, QString>> titles{{"txm", "编码"}, {"ppgg", "商品名称"}, {"dw", "单位"},
                                                {"kc", "当前库存"}, {"xs", m_kind.coefLabel}, {"sl", m_kind.neededTitle}};
    for (const auto& [field, title] : titles)
        m_grid->setTitle(field, title);
    // spid2 is hidden from view, but removePart still reads it from the chosen row.
    m_grid->setHidden("spid2");
    m_grid->setColumnTint("kc", Tint);
    m_grid->setColumnTint("sl", Tint);
}

void RecipeWindow::pickWhole()
{
    // Only a completed pick refreshes the recipe; focus returns to the code box either way.
    if (TFsp3::pickInto(m_ctx, this, m_kind.wholePickerCaption, m_kind.wholePickerMode))
        wholeChosen();
    box("txm1")->setFocus();
}

void RecipeWindow::pickPart()
{
    TFsp3::pickInto(m_ctx, this, m_kind.partPickerCaption, m_kind.partPickerMode);
    box("txm2")->setFocus();
}

void RecipeWindow::clearPart()
{
    // Signals of txm2 are blocked so clearing it runs no part look-up; the other boxes are set by
    // hand to the same no-match state lookUp would write.
    const QSignalBlocker quiet(box("txm2"));
    box("txm2")->clear();
    box("ppgg2")->clear();
    box("dw2")->clear();
    box("kcsl2")->setText(QStringLiteral("0"));
    box("spid2")->setText(QStringLiteral("0"));
    m_coef->setText(QStringLiteral("0"));
}

void RecipeWindow::addPart()
{
    m_quantity->normalize();
    m_coef->normalize();
    // The whole's id and quantity go along with the part, so Recipes::addPart gets the full row to
    // add.
    const Outcome r = Recipes::addPart(m_ctx.db(), m_kind, {wholeId(), m_quantity->value(), partId(), m_coef->value()});
    if (!r.ok) {
        showRefusal(r);
        return;
    }
    relist();
    // The part side is cleared only after a successful add; on refusal the entries stay for
    // correction and focus goes to the box the refusal names.
    clearPart();
    box("txm2")->setFocus();
}

void RecipeWindow::removePart()
{
    if (!m_grid->isOpen() || m_grid->rowCount() == 0) {
        m_ctx.prompt().warn(InventoryMsg::NothingToRemove, this);
        return;
    }
    // Without a current row the first row is removed.
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    // The whole is m_listedWhole rather than the code box, so the row and the recipe it is removed
    // from belong together; part id and coefficient come from the grid row.
    const Outcome r = Recipes::removePart(m_ctx.db(), m_kind, m_listedWhole, m_grid->value(row, "spid2").toLongLong(),
                                          m_grid->number(row, "xs"));
    if (!r.ok) {
        m_ctx.prompt().warn(r.message, this);
        return;
    }
    // reload reruns the existing query instead of relisting for a whole id that may since have
    // changed.
    m_grid->reload();
}

void RecipeWindow::confirm()
{
    m_quantity->normalize();
    const Outcome r = Recipes::post(m_ctx.db(), m_ctx.session(), m_kind, wholeId(), m_quantity->value());
    if (!r.ok) {
        showRefusal(r);
        return;
    }
    // Ready for the next one; the grid keeps the recipe just used until another whole is chosen.
    box("txm1")->clear(); // the look-up empties name, unit, stock and id
    // By now the whole id is 0, so the quantityChanged call this setText triggers returns before
    // writing the recipe of the item just posted.
    m_quantity->setText(QStringLiteral("1"));
    box("txm1")->setFocus();
}

// Each subclass fixes only the RecipeKind and the object name; all behaviour is in RecipeWindow.
TFzu1::TFzu1(AppContext& ctx, QWidget* parent) : RecipeWindow(ctx, RecipeKind::assembly(), QStringLiteral("TFzu1"), parent) {}

TFchai1::TFchai1(AppContext& ctx, QWidget* parent)
    : RecipeWindow(ctx, RecipeKind::disassembly(), QStringLiteral("TFchai1"), parent)
{
}
