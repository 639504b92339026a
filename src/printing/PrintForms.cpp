/*
 * Builds print layouts in millimetres from bands of rules, fixed labels and named slots that
 * callers fill. Small helpers build up the pieces. cell() insets text from the rules, and
 * ruledTable() draws the header and detail bands from a column list. totalsRow() and
 * documentTotalsRow() box a summary, and listForm(), documentForm(), plainDocument() and voucher()
 * assemble whole forms. builders() pairs each form name with its builder, so formByName() and
 * formNames() read one table. titleFor(), shopFooterSlots() and amountInCapitals() produce slot
 * texts from the danwei table and from amounts.
 */
#include "printing/PrintForms.h"

#include "core/Db.h"
#include "printing/Ntoc.h"

namespace Print {

namespace {

// cell() takes this from both sides, so a cell's text is 2 mm narrower than its column span.
constexpr qreal Pad = 1.0; // mm between a rule and the text beside it

// One table column: its span in mm from the left printable edge, the field bound in each detail
// row, and how its header is captioned.
struct Column
{
    QString caption; // fixed caption, or the field name of a caller-set caption ("caption.x")
    // Bound in the detail row; it is also the slot name of the column's total and, with
    // callerCaption, the tail of its "caption." slot.
    QString field;
    // ruledTable draws a rule at each column's from and one at the last column's to. Columns are
    // therefore laid edge to edge, each from equal to the previous to.
    qreal from;
    qreal to;
    Align align;
    // When true, the header cell is the slot "caption." + field instead of the fixed caption, so
    // the caller decides what the header reads.
    bool callerCaption = false;
};

// The height is not padded, only the width. Example: cell(74, 89, 0, 6.1) gives x 75, width 13 and
// the full 6.1 height.
QRectF cell(qreal from, qreal to, qreal top, qreal height)
{
    return QRectF(from + Pad, top, to - from - 2 * Pad, height);
}

// Column header framed above and below, detail rows closed by a rule, vertical rules between
// the columns on both.
void ruledTable(PrintForm& f, const QList<Column>& cols, qreal headerHeight, qreal rowHeight)
{
    // The table runs from the first column's left edge to the last column's right. cols must not
    // be empty, because first() and last() need an element.
    const qreal left = cols.first().from;
    const qreal right = cols.last().to;
    Band& h = f.columnHeader;
    h.heightMm = headerHeight;
    // The header is framed above and below, but each detail row gets only a bottom rule. Stacked
    // rows therefore share one rule, and the header's bottom rule tops the first row.
    h.hline(0, left, right).hline(headerHeight, left, right);
    Band& d = f.detail;
    d.heightMm = rowHeight;
    d.hline(rowHeight, left, right);
    for (const Column& c : cols) {
        const QRectF head = cell(c.from, c.to, 0, headerHeight);
        // A caller-captioned column becomes a slot named "caption.<field>", for example
        // "caption.ghs".
        if (c.callerCaption)
            h.slot(head, QStringLiteral("caption.") + c.field, Align::Center);
        else
            h.label(head, c.caption, Align::Center);
        h.vline(c.from, 0, headerHeight);
        // Every row binds the column's field in its padded cell with the column's alignment.
        d.field(cell(c.from, c.to, 0, rowHeight), c.field, c.align);
        d.vline(c.from, 0, rowHeight);
    }
    // The loop drew only left edges, so the right edge of the last column is closed here in both
    // bands.
    h.vline(right, 0, headerHeight);
    d.vline(right, 0, rowHeight);
}

// The summary row of a list: the word in the first column, totals under their columns, boxed.
void totalsRow(Band& s, qreal top, qreal height, const QList<Column>& cols, const QString& word,
               const QStringList& totals)
{
    // The box spans the same width as the table above it; top lets a caller stack the row under
    // other content in the band.
    const qreal left = cols.first().from;
    const qreal right = cols.last().to;
    s.hline(top, left, right).hline(top + height, left, right);
    s.label(cell(cols.first().from, cols.first().to, top, height), word, Align::Center);
    s.vline(left, top, top + height);
    // Column 0 holds the word, so totals start at column 1. A total is a slot named after its
    // column's field. A column without a total stays blank but still gets its rule.
    for (int i = 1; i < cols.size(); ++i) {
        const Column& c = cols.at(i);
        if (totals.contains(c.field))
            s.slot(cell(c.from, c.to, top, height), c.field, Align::Right);
        s.vline(c.from, top, top + height);
    }
    s.vline(right, top, top + height);
}

// Builds a whole list: a centred title slot, a ruled table with a 7.9 mm header and 6.1 mm rows,
// an optional totals row, and a page number in the footer.
PrintForm listForm(const QString& name, const QList<Column>& cols, const QStringList& totals,
                   Paper paper = Paper::A4Portrait, const QString& word = QStringLiteral("总计"),
                   bool titleOnEveryPage = false)
{
    PrintForm f = PrintForm::onPaper(name, paper);
    const qreal width = f.printableWidthMm();
    // With titleOnEveryPage the title slot goes into the page header band instead of the title
    // band; only TFdycgfx1 passes true.
    Band& heading = titleOnEveryPage ? f.pageHeader : f.title;
    heading.heightMm = 9.3;
    heading.slot(QRectF(0, 0, width, 9.3), QStringLiteral("title"), Align::Center,
                 TextStyle::title());
    ruledTable(f, cols, 7.9, 6.1);
    // An empty totals list leaves the summary band at its defaults, as for TFdyghs1, TFdyyg1 and
    // TFdysp1.
    if (!totals.isEmpty()) {
        f.summary.heightMm = 6.6;
        totalsRow(f.summary, 0, 6.6, cols, word, totals);
    }
    f.pageFooter.heightMm = 5.3;
    // The page number sits in the rightmost 30 mm of the printable width.
    f.pageFooter.pageNumber(QRectF(width - 30, 0, 30, 5.3));
    return f;
}

// Document table: 商品名称, 单位, 数量, 单价, 金额 over 160 mm.
const QList<Column>& documentColumns()
{
    // The five columns run edge to edge from 0 to DocRight (159 mm), and the name column takes 74
    // mm of that.
    static const QList<Column> cols{
        {QStringLiteral("商品名称"), "ppgg", 0, 74, Align::Left},
        {QStringLiteral("单位"), "dw", 74, 89, Align::Center},
        {QStringLiteral("数  量"), "sl", 89, 109, Align::Right},
        {QStringLiteral("单  价"), "jg", 109, 133, Align::Right},
        {QStringLiteral("金  额"), "je", 133, 159, Align::Right},
    };
    return cols;
}

// The right edge of every document and voucher layout; it equals the last document column's to.
constexpr qreal DocRight = 159;

// Title and the four header values of a document: party and note at the left, number and
// date at the right.
void documentTitle(PrintForm& f, const QString& partyLabel, const QString& partySlot)
{
    // The title band is 15.9 mm high: the title takes 0 to 8 mm, then two 3.8 mm rows at 8.2 and
    // 12.0, ending at 15.8.
    Band& t = f.title;
    t.heightMm = 15.9;
    t.slot(QRectF(0, 0, DocRight, 8), QStringLiteral("title"), Align::Center, TextStyle::title());
    const qreal row1 = 8.2, row2 = 12.0, h = 3.8;
    // The left half is a 10 mm label plus an 85 mm slot, ending at 95. The right half starts at
    // 100, leaving a 5 mm gap.
    t.label(QRectF(0, row1, 10, h), partyLabel);
    t.slot(QRectF(10, row1, 85, h), partySlot);
    t.label(QRectF(0, row2, 10, h), QStringLiteral("备注:"));
    t.slot(QRectF(10, row2, 85, h), QStringLiteral("bz"));
    t.label(QRectF(100, row1, 10, h), QStringLiteral("单号:"));
    // The number and date slots run from 110 to 159, exactly DocRight.
    t.slot(QRectF(110, row1, 49, h), QStringLiteral("dh"), Align::Center);
    t.label(QRectF(100, row2, 10, h), QStringLiteral("日期:"));
    t.slot(QRectF(110, row2, 49, h), QStringLiteral("rq"), Align::Center);
}

// "合计:" + capitals across the name and unit columns, total quantity and amount under theirs.
void documentTotalsRow(Band& s)
{
    // The row has the same height as a detail row, so the totals read as one more table row.
    const qreal h = 6.1;
    s.hline(0, 0, DocRight).hline(h, 0, DocRight);
    // The rules at 89, 109 and 133 match the quantity, price and amount column edges. There is no
    // rule at 74, so hjdx spans the name and unit columns, and nothing prints under the price.
    for (qreal x : {0.0, 89.0, 109.0, 133.0, DocRight})
        s.vline(x, 0, h);
    s.label(QRectF(Pad, 0, 10, h), QStringLiteral("合计:"));
    // hjdx starts after the 10 mm "合计:" label at x 11 and stops Pad before the rule at 89: width
    // 89 − 2 − 10 = 77 mm.
    s.slot(QRectF(Pad + 10, 0, 89 - 2 * Pad - 10, h), QStringLiteral("hjdx"));
    s.slot(cell(89, 109, 0, h), QStringLiteral("hjsl"), Align::Right);
    s.slot(cell(133, DocRight, 0, h), QStringLiteral("hjje"), Align::Right);
}

// The common start of the three documents; each caller lays out the summary band itself.
PrintForm documentForm(const QString& name, const QString& partyLabel, const QString& partySlot)
{
    PrintForm f = PrintForm::onPaper(name, Paper::Document);
    documentTitle(f, partyLabel, partySlot);
    ruledTable(f, documentColumns(), 7.9, 6.1);
    return f;
}

// Purchase and movement documents: totals, a rule, handler and operator.
PrintForm plainDocument(const QString& name, const QString& partyLabel, const QString& partySlot)
{
    // The summary is 12.7 mm high: the totals row takes 0 to 6.1, and the handler line sits at 7.0
    // to 11.5.
    PrintForm f = documentForm(name, partyLabel, partySlot);
    Band& s = f.summary;
    s.heightMm = 12.7;
    documentTotalsRow(s);
    const qreal top = 7.0, h = 4.5;
    s.label(QRectF(0, top, 10, h), QStringLiteral("经办:"));
    s.slot(QRectF(10, top, 50, h), QStringLiteral("jsr"));
    // The 制单 label starts at 89, in line with the quantity rule of the totals row above.
    s.label(QRectF(89, top, 10, h), QStringLiteral("制单:"));
    s.slot(QRectF(99, top, 60, h), QStringLiteral("zhidan"));
    return f;
}

// A voucher: one band holding title, date and a framed box of rows.
struct VoucherRow
{
    QString label;     // fixed label, or empty when the caller sets it through labelSlot
    // When non-empty, the label cell is this slot and label is ignored.
    QString labelSlot;
    // For an amount row this is also the prefix of the capitals slot: valueSlot + "dx", for
    // example "jedx".
    QString valueSlot;
    bool amount = false; // "大写:" capitals and "￥:" amount
};

// Everything lives in the 70.6 mm title band, so a voucher binds no detail rows.
PrintForm voucher(const QString& name, const QList<VoucherRow>& rows)
{
    PrintForm f = PrintForm::onPaper(name, Paper::Document);
    Band& t = f.title;
    t.heightMm = 70.6;
    t.slot(QRectF(0, 0, DocRight, 9), QStringLiteral("title"), Align::Center, TextStyle::title());
    t.label(QRectF(100, 9.5, 10, 4.5), QStringLiteral("日期:"));
    t.slot(QRectF(110, 9.5, 49, 4.5), QStringLiteral("rq"), Align::Center);

    const qreal boxTop = 15, rowH = 9, labelRight = 25;
    // The box grows 9 mm per row; four rows give a box from 15 to 51 mm.
    const qreal boxBottom = boxTop + rowH * rows.size();
    t.rect(QRectF(0, boxTop, DocRight, boxBottom - boxTop));
    // One vertical rule at 25 mm separates labels from values across every row.
    t.vline(labelRight, boxTop, boxBottom);
    for (int i = 0; i < rows.size(); ++i) {
        const VoucherRow& r = rows.at(i);
        const qreal y = boxTop + rowH * i;
        // The rect already draws the top and bottom of the box, so only the rules between rows are
        // added.
        if (i > 0)
            t.hline(y, 0, DocRight);
        const QRectF labelCell = cell(0, labelRight, y, rowH);
        if (r.labelSlot.isEmpty())
            t.label(labelCell, r.label, Align::Center);
        else
            t.slot(labelCell, r.labelSlot, Align::Center);
        // The value area splits at 120 mm. "大写:" and the capitals slot take the left part, 120 −
        // 25 − 10 − 2 = 83 mm wide after the label. "￥:" and the figure take 128 to DocRight.
        if (r.amount) {
            t.label(QRectF(labelRight + Pad, y, 10, rowH), QStringLiteral("大写:"));
            t.slot(QRectF(labelRight + Pad + 10, y, 120 - labelRight - 10 - 2 * Pad, rowH),
                   r.valueSlot + QStringLiteral("dx"));
            t.vline(120, y, y + rowH);
            t.label(QRectF(120 + Pad, y, 8, rowH), QStringLiteral("￥:"));
            t.slot(cell(128, DocRight, y, rowH), r.valueSlot, Align::Right);
        } else {
            t.slot(cell(labelRight, DocRight, y, rowH), r.valueSlot);
        }
    }
    // The signature line starts 2 mm below the box. With four rows it runs from 53 to 59 mm,
    // inside the 70.6 mm band.
    const qreal y = boxBottom + 2, h = 6;
    t.label(QRectF(0, y, 10, h), QStringLiteral("经办:"));
    t.slot(QRectF(10, y, 40, h), QStringLiteral("jsr"));
    t.label(QRectF(55, y, 10, h), QStringLiteral("制单:"));
    t.slot(QRectF(65, y, 40, h), QStringLiteral("zhidan"));
    t.label(QRectF(110, y, 10, h), QStringLiteral("审核:"));
    t.hline(y + h - 0.8, 120, 155); // the reviewer signs here
    return f;
}

} // namespace

// The sales document: the totals row, a debt row boxed beneath it, then the shop's two footer
// notes beside the handler and the customer's signature, all in a 23.8 mm summary.
PrintForm TFdyxsd1()
{
    PrintForm f = documentForm(QStringLiteral("TFdyxsd1"), QStringLiteral("客户:"), QStringLiteral("kh"));
    Band& s = f.summary;
    s.heightMm = 23.8;
    documentTotalsRow(s);
    // The debt row, boxed with the totals row above it.
    const qreal y = 6.1, h = 6.1;
    // Only the bottom rule is drawn here; the totals row's bottom rule at 6.1 is this row's top.
    s.hline(y + h, 0, DocRight);
    // The rules at 0 and 89 line up with the totals row, and the rule at 124 separates 应收 from 实收.
    for (qreal x : {0.0, 89.0, 124.0, DocRight})
        s.vline(x, y, y + h);
    s.slot(QRectF(Pad, y, 10, h), QStringLiteral("caption.qk")); // blank when nothing is owed
    // The capitals slot has the same size and place as hjdx in the row above.
    s.slot(QRectF(Pad + 10, y, 89 - 2 * Pad - 10, h), QStringLiteral("qkdx"));
    s.label(QRectF(89 + Pad, y, 10, h), QStringLiteral("应收:"));
    // The slot starts at 100, after the 10 mm label, and is 23 mm wide, ending Pad short of the
    // rule at 124.
    s.slot(QRectF(99 + Pad, y, 124 - 99 - 2 * Pad, h), QStringLiteral("yse"), Align::Right);
    s.label(QRectF(124 + Pad, y, 10, h), QStringLiteral("实收:"));
    s.slot(QRectF(134 + Pad, y, DocRight - 134 - 2 * Pad, h), QStringLiteral("sse"), Align::Right);
    // Footer notes of the shop at the left, handler and the customer's signature at the right.
    const TextStyle note = TextStyle::small();
    const qreal n1 = 12.6, n2 = 17.6, nh = 5;
    // The notes sit in 5 mm rows at 12.6 and 17.6; the second ends at 22.6, inside the 23.8 mm
    // band.
    s.slot(QRectF(0, n1, 98, nh), QStringLiteral("bz3"), Align::Left, note);
    s.slot(QRectF(0, n2, 98, nh), QStringLiteral("bz4"), Align::Left, note);
    s.label(QRectF(100, n1, 10, nh), QStringLiteral("经办:"));
    s.slot(QRectF(110, n1, 49, nh), QStringLiteral("jsr"));
    // No slot follows this label, so the space to its right prints empty.
    s.label(QRectF(100, n2, 20, nh), QStringLiteral("客户签收:"));
    return f;
}

PrintForm TFdycgd1()
{
    // The purchase document names its supplier in slot ghs.
    return plainDocument(QStringLiteral("TFdycgd1"), QStringLiteral("厂商:"), QStringLiteral("ghs"));
}

PrintForm TFdyrkd1()
{
    // The movement document names its reason in slot lx, the same field MovementReasons stores.
    return plainDocument(QStringLiteral("TFdyrkd1"), QStringLiteral("异动:"), QStringLiteral("lx"));
}

PrintForm TFdyfkd1()
{
    // The party and amount rows take their labels from caller-set slots; only the number and note
    // rows have fixed labels.
    return voucher(QStringLiteral("TFdyfkd1"),
                   {{{}, QStringLiteral("caption.party"), QStringLiteral("party")},
                    {QStringLiteral("帐单编号"), {}, QStringLiteral("dh")},
                    {{}, QStringLiteral("caption.je"), QStringLiteral("je"), true},
                    {QStringLiteral("备注说明"), {}, QStringLiteral("bz")}});
}

PrintForm TFdyszd1()
{
    // All four labels are fixed; the third row is the amount, with capitals in jedx.
    return voucher(QStringLiteral("TFdyszd1"),
                   {{QStringLiteral("收支项目"), {}, QStringLiteral("xm")},
                    {QStringLiteral("收支类别"), {}, QStringLiteral("lb")},
                    {QStringLiteral("收支金额"), {}, QStringLiteral("je"), true},
                    {QStringLiteral("备注说明"), {}, QStringLiteral("bz")}});
}

PrintForm TFdycgfx1()
{
    // The only list whose title goes in the page header; quantity and amount are totalled.
    return listForm(QStringLiteral("TFdycgfx1"),
                    {{"日期", "rq", 0, 24, Align::Center},
                     {"编码", "txm", 24, 54, Align::Left},
                     {"商品名称", "ppgg", 54, 109, Align::Left},
                     {"单位", "dw", 109, 123, Align::Center},
                     {"数量", "sl", 123, 144, Align::Right},
                     {"单价", "jg", 144, 164, Align::Right},
                     {"金额", "je", 164, 189, Align::Right}},
                    {"sl", "je"}, Paper::A4Portrait, QStringLiteral("总计"), true);
}

PrintForm TFdycggl1()
{
    // caption.ghs lets the caller set the party column's header; hjsl, hjje and qk are totalled
    // under their columns.
    return listForm(QStringLiteral("TFdycggl1"),
                    {{"日期", "rq", 0, 24, Align::Center},
                     {"单号", "dh", 24, 59, Align::Center},
                     {"厂商", "ghs", 59, 114, Align::Left, true},
                     {"合计数量", "hjsl", 114, 139, Align::Right},
                     {"合计金额", "hjje", 139, 165, Align::Right},
                     {"欠款", "qk", 165, 189, Align::Right}},
                    {"hjsl", "hjje", "qk"});
}

PrintForm TFdycghz1()
{
    // Totals zsl and zje are named after these columns' fields.
    return listForm(QStringLiteral("TFdycghz1"),
                    {{"编码", "txm", 0, 29, Align::Left},
                     {"商品名称", "ppgg", 29, 110, Align::Left},
                     {"单位", "dw", 110, 129, Align::Center},
                     {"数量", "zsl", 129, 159, Align::Right},
                     {"金额", "zje", 159, 189, Align::Right}},
                    {"zsl", "zje"});
}

PrintForm TFdyfkfx1()
{
    // Both the party and the amount headers are caller-set, and the amount is the only total.
    return listForm(QStringLiteral("TFdyfkfx1"),
                    {{"日期", "rq", 0, 24, Align::Center},
                     {"单号", "dh", 24, 59, Align::Center},
                     {"厂商", "ghs", 59, 129, Align::Left, true},
                     {"付款金额", "je", 129, 159, Align::Right, true},
                     {"经办人", "jsr", 159, 189, Align::Left}},
                    {"je"});
}

PrintForm TFdyyffx1()
{
    // Three caller-set headers; only the debt column qk is totalled.
    return listForm(QStringLiteral("TFdyyffx1"),
                    {{"日期", "rq", 0, 24, Align::Center},
                     {"单号", "dh", 24, 59, Align::Center},
                     {"厂商", "ghs", 59, 114, Align::Left, true},
                     {"应付额", "yfe", 114, 139, Align::Right, true},
                     {"实付额", "sfe", 139, 165, Align::Right, true},
                     {"欠款", "qk", 165, 189, Align::Right}},
                    {"qk"});
}

PrintForm TFdyghs1()
{
    // Passing empty totals gives a list with no summary row.
    return listForm(QStringLiteral("TFdyghs1"),
                    {{"名称", "mc", 0, 49, Align::Left},
                     {"联系人", "lxr", 49, 69, Align::Left},
                     {"电话", "lxdh", 69, 119, Align::Left},
                     {"地址", "lxdz", 119, 189, Align::Left}},
                    {});
}

PrintForm TFdyyg1()
{
    return listForm(QStringLiteral("TFdyyg1"),
                    {{"姓名", "xm", 0, 49, Align::Left},
                     {"性别", "xb", 49, 69, Align::Center},
                     {"电话", "dh", 69, 119, Align::Left},
                     {"住址", "dz", 119, 189, Align::Left}},
                    {});
}

PrintForm TFdysp1()
{
    // Uses the same empty totals as TFdyghs1, so there is no summary row.
    return listForm(QStringLiteral("TFdysp1"),
                    {{"类别", "lb", 0, 29, Align::Left},
                     {"编码", "txm", 29, 59, Align::Left},
                     {"商品名称", "ppgg", 59, 139, Align::Left},
                     {"单位", "dw", 139, 149, Align::Center},
                     {"批发单价", "xjpf", 149, 169, Align::Right},
                     {"零售单价", "xjls", 169, 189, Align::Right}},
                    {});
}

PrintForm TFdykcfx1()
{
    // Stock quantity and amount are totalled; the unit cost column is not.
    return listForm(QStringLiteral("TFdykcfx1"),
                    {{"编码", "txm", 0, 29, Align::Left},
                     {"商品名称", "ppgg", 29, 99, Align::Left},
                     {"单位", "dw", 99, 114, Align::Center},
                     {"库存数量", "kcsl", 114, 139, Align::Right},
                     {"库存单价", "kcjg", 139, 164, Align::Right},
                     {"库存金额", "kcje", 164, 189, Align::Right}},
                    {"kcsl", "kcje"});
}

PrintForm TFdykcfx2()
{
    // The last two columns are prices rather than the amount, so only the quantity is totalled.
    return listForm(QStringLiteral("TFdykcfx2"),
                    {{"编码", "txm", 0, 29, Align::Left},
                     {"商品名称", "ppgg", 29, 99, Align::Left},
                     {"单位", "dw", 99, 114, Align::Center},
                     {"库存数量", "kcsl", 114, 139, Align::Right},
                     {"批发单价", "xjpf", 139, 164, Align::Right},
                     {"零售单价", "xjls", 164, 189, Align::Right}},
                    {"kcsl"});
}

PrintForm TFdyrkgl1()
{
    // The lx column lists each movement's reason text.
    return listForm(QStringLiteral("TFdyrkgl1"),
                    {{"日期", "rq", 0, 24, Align::Center},
                     {"单号", "dh", 24, 59, Align::Center},
                     {"异动原因", "lx", 59, 114, Align::Left},
                     {"合计数量", "hjsl", 114, 139, Align::Right},
                     {"合计金额", "hjje", 139, 165, Align::Right},
                     {"经办人", "jsr", 165, 189, Align::Left}},
                    {"hjsl", "hjje"});
}

PrintForm TFdyszfx1()
{
    // Income and expense are totalled separately, each under its own column.
    return listForm(QStringLiteral("TFdyszfx1"),
                    {{"日期", "rq", 0, 29, Align::Center},
                     {"类别", "lb", 29, 45, Align::Center},
                     {"项目", "xm", 45, 99, Align::Left},
                     {"收入额", "se", 99, 129, Align::Right},
                     {"支出额", "ze", 129, 159, Align::Right},
                     {"经办人", "jsr", 159, 189, Align::Left}},
                    {"se", "ze"});
}

PrintForm TFdyxstj3()
{
    // All three commission columns are totalled.
    return listForm(QStringLiteral("TFdyxstj3"),
                    {{"员工", "yuangong", 0, 69, Align::Left},
                     {"销售提成额", "sltc", 69, 109, Align::Right},
                     {"金额提成额", "jetc", 109, 149, Align::Right},
                     {"总提成额", "ztc", 149, 189, Align::Right}},
                    {"sltc", "jetc", "ztc"});
}

PrintForm TFdykctj1()
{
    // The wide list has two fixed columns, then eight equal figure columns from 75 to 276 mm.
    QList<Column> cols{{"商品名称", "ppgg", 0, 59, Align::Left},
                       {"单位", "dw", 59, 75, Align::Center}};
    const QList<QPair<QString, QString>> numbers{
        {"采购数量", "cgsl"}, {"采购金额", "cgje"}, {"销售数量", "xssl"}, {"销售金额", "xsje"},
        {"变动数量", "rksl"}, {"变动金额", "rkje"}, {"结存数量", "ysl"},  {"结存金额", "yje"}};
    // step = (276 − 75) / 8 = 25.125 mm; column i spans 75 + 25.125·i to 75 + 25.125·(i + 1), and
    // the last ends at 276.
    const qreal step = (276.0 - 75.0) / numbers.size();
    for (int i = 0; i < numbers.size(); ++i)
        cols.append({numbers.at(i).first, numbers.at(i).second, 75 + step * i,
                     75 + step * (i + 1), Align::Right});
    // Only the closing balance figures ysl and yje are totalled, under a word spaced with
    // full-width spaces.
    return listForm(QStringLiteral("TFdykctj1"), cols, {"ysl", "yje"}, Paper::A4Landscape,
                    QStringLiteral("总　　计"));
}

QList<QPair<QString, QString>> overallFigureSlots()
{
    // The order matters: TFdysztj1 consumes these in sequence, two per row for the first eight and
    // three per row for the last nine.
    return {{"cgsl", "采购数量："}, {"cgje", "采购金额："}, {"xssl", "销售数量："},
            {"xsje", "销售金额："}, {"ydsl", "异动数量："}, {"ydje", "异动金额："},
            {"kcsl", "库存数量："}, {"kcje", "库存金额："}, {"cgyf", "采购应付："},
            {"cgsf", "采购实付："}, {"cgqk", "采购欠款："}, {"xsys", "销售应收："},
            {"xsss", "销售实收："}, {"xsqk", "销售欠款："}, {"yyfk", "营业付款："},
            {"yysk", "营业收款："}, {"qtsz", "其他收支："}};
}

PrintForm TFdysztj1()
{
    // The title slot repeats in the page header; the title band holds the date-range slot and the
    // grid of figures.
    PrintForm f = PrintForm::onPaper(QStringLiteral("TFdysztj1"), Paper::A4Portrait);
    const qreal width = f.printableWidthMm();
    f.pageHeader.heightMm = 9.3;
    f.pageHeader.slot(QRectF(0, 0, width, 9.3), QStringLiteral("title"), Align::Center,
                      TextStyle::title());
    Band& t = f.title;
    t.heightMm = 87.3;
    t.slot(QRectF(0, 0, width, 7), QStringLiteral("tjrq"));
    // Rows of two or three figures: purchases, sales, movements, stock, then the three money rows.
    const QList<int> perRow{2, 2, 2, 2, 3, 3, 3};
    const auto figures = overallFigureSlots();
    const qreal top = 8, rowH = 11;
    // The box is 7 rows × 11 mm = 77 mm high from 8 mm, ending at 85 inside the 87.3 mm band.
    t.rect(QRectF(0, top, width, rowH * perRow.size()));
    int k = 0;
    for (int r = 0; r < perRow.size(); ++r) {
        const qreal y = top + rowH * r;
        if (r > 0)
            t.hline(y, 0, width);
        // Each row splits the width equally, into halves or thirds.
        const qreal part = width / perRow.at(r);
        // k runs on across rows, so each figure is used once. The perRow entries must add up to
        // the 17 entries of overallFigureSlots().
        for (int c = 0; c < perRow.at(r); ++c, ++k) {
            const qreal x = part * c;
            if (c > 0)
                t.vline(x, y, y + rowH);
            // Each figure is a 24 mm label, then a slot filling the rest of its part, padded on
            // both sides.
            t.label(QRectF(x + Pad, y, 24, rowH), figures.at(k).second);
            t.slot(QRectF(x + Pad + 24, y, part - 24 - 2 * Pad, rowH), figures.at(k).first);
        }
    }
    return f;
}

namespace {
using Builder = PrintForm (*)();
// The one name-to-builder table; an entry added here is both listed by formNames() and found by
// formByName().
const QList<QPair<QString, Builder>>& builders()
{
    static const QList<QPair<QString, Builder>> all{
        {"TFdyxsd1", TFdyxsd1},   {"TFdycgd1", TFdycgd1},   {"TFdyrkd1", TFdyrkd1},
        {"TFdyfkd1", TFdyfkd1},   {"TFdyszd1", TFdyszd1},   {"TFdycgfx1", TFdycgfx1},
        {"TFdycggl1", TFdycggl1}, {"TFdycghz1", TFdycghz1}, {"TFdyfkfx1", TFdyfkfx1},
        {"TFdyyffx1", TFdyyffx1}, {"TFdyghs1", TFdyghs1},   {"TFdyyg1", TFdyyg1},
        {"TFdysp1", TFdysp1},     {"TFdykcfx1", TFdykcfx1}, {"TFdykcfx2", TFdykcfx2},
        {"TFdyrkgl1", TFdyrkgl1}, {"TFdyszfx1", TFdyszfx1}, {"TFdyxstj3", TFdyxstj3},
        {"TFdykctj1", TFdykctj1}, {"TFdysztj1", TFdysztj1}};
    return all;
}
} // namespace

PrintForm formByName(const QString& name)
{
    // A linear search by exact name; the first match is built.
    for (const auto& [n, build] : builders())
        if (n == name)
            return build();
    // An unknown name returns a default-constructed form.
    return {};
}

QStringList formNames()
{
    QStringList names;
    // Names come back in table order.
    for (const auto& b : builders())
        names << b.first;
    return names;
}

QString titleFor(const Db& db, const QString& word)
{
    // The word is appended straight after the shop's print name, with no separator.
    return scalar(db, QStringLiteral("SELECT mcdy FROM danwei")).toString() + word;
}

Slots shopFooterSlots(const Db& db)
{
    // Only the first row returned from danwei is used.
    Query q(db, QStringLiteral("SELECT bz3, bz4 FROM danwei"));
    q.exec();
    Slots s;
    // With no row, the result holds neither slot, rather than empty texts.
    if (q.next()) {
        s.insert(QStringLiteral("bz3"), q.text("bz3"));
        s.insert(QStringLiteral("bz4"), q.text("bz4"));
    }
    return s;
}

QString amountInCapitals(Decimal4 amount, const QString& prefix, const QString& negativeMark)
{
    // ntoc gets the absolute value, so the sign shows only through negativeMark. An amount beyond
    // ntoc's range leaves just the prefix, because ntoc returns empty then.
    QString text = prefix + ntoc(amount.abs());
    // A negative amount that rounds to zero cents, such as −0.004, gets no mark; ntoc reads it as
    // 零.
    if (amount.isNegative() && !amount.round2().isZero())
        text += negativeMark;
    return text;
}

} // namespace Print
