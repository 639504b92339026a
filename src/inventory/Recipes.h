#pragma once

#include "core/Db.h"
#include "core/Decimal4.h"
#include "core/Outcome.h"
#include "core/Session.h"
#include "inventory/StockList.h"

// Assembly and disassembly: one implementation over two recipe tables. A recipe row names a
// whole item (spid1) and a part (spid2, plain goods ids), the coefficient xs (parts per whole)
// and the needed or resulting quantity sl = xs × the quantity entered. Posting changes the goods
// rows directly: the whole item first, then the parts in list order.
struct RecipeKind
{
    QString table;       // zu / chai
    int wholeSign;       // +1: the whole item gains (assembly); -1: it is broken up
    QString caption;     // 商品组装/打包
    QString wholeGroup;  // 步骤一：…
    QString partGroup;   // 步骤二：…
    QString quantityLabel;
    QStringList quantityHelp;
    QString coefLabel;
    QStringList coefHelp;
    QString neededTitle; // grid column 6
    QString confirm;     // 确定组装
    QString wholePickerMode, partPickerMode;
    QString wholePickerCaption, partPickerCaption;
    // Refusals.
    QString noPriceRight;
    QString wholeEmpty;
    QString quantityZero;
    QString partEmpty;
    QString coefZero;

    static const RecipeKind& assembly();
    static const RecipeKind& disassembly();
};

namespace Recipes {

// The window opens only for an operator with the price right.
Outcome mayOpen(const RecipeKind& kind, const Session& who);

// The recipe of a whole item: txm, ppgg, dw, kc (the part's stock), xs, sl, spid2; a part whose
// goods row is gone shows empty code, name, unit and stock.
Inventory::ListQuery recipeList(const Db& db, const RecipeKind& kind, qint64 wholeId);

// The needed quantities of a whole item's recipe for this quantity (sl := quantity × xs).
Outcome setQuantity(Db& db, const RecipeKind& kind, qint64 wholeId, Decimal4 quantity);

struct NewPart
{
    qint64 wholeId = 0;
    Decimal4 quantity;
    qint64 partId = 0;
    Decimal4 coef;
};
// 新增: refuses, in order, no whole item ("txm1"), quantity 0 ("sl1"), no part ("txm2"), the
// whole item as its own part ("txm2"), coefficient 0 ("xs2"); a whole item or part whose goods
// row is gone counts as not chosen. The same part may be added twice.
Outcome addPart(Db& db, const RecipeKind& kind, const NewPart& p);
// 删除: one recipe row of the whole item with this part (with this coefficient when several).
Outcome removePart(Db& db, const RecipeKind& kind, qint64 wholeId, qint64 partId,
                   std::optional<Decimal4> coef = std::nullopt);

// 确定组装 / 确定拆分: refuses no whole item (or one whose goods row is gone), quantity 0, no
// recipe rows; then in one transaction moves the whole item by ±quantity and each part still
// present by ∓ its quantity × xs, every value following at the item's own unit cost.
Outcome post(Db& db, const Session& who, const RecipeKind& kind, qint64 wholeId, Decimal4 quantity);

} // namespace Recipes
