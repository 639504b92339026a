/*
 * Lays a PrintForm out into pages and paints them onto a paged device. A form is built with Band's
 * chaining methods. paginate turns the form and a row count into per-page lists of bands with
 * their top offsets, and renderPage paints one such page through a local Painter that converts
 * millimetres to device units. render ties these together: it installs the font substitutions,
 * paginates, paints each banded page and then the form's trailing pages, and reports progress
 * after each sheet. writePdf runs render on a QPdfWriter at 600 dpi.
 */
#include "printing/Report.h"

#include <QFont>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace Print {

void installChineseFontSubstitutes()
{
    // The function-local static runs the lambda once per process, so repeated calls from start-up,
    // the CLI and the tests add the substitutions only once; Q_UNUSED only silences the
    // unused-variable warning.
    static const bool done = [] {
        // The shop's forms name the two Windows families; these are their free look-alikes.
        const QStringList serif{QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("Noto Serif CJK SC")};
        const QStringList sans{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};
        // Both spellings of each family get the same substitute list, which Qt consults when the
        // named family is not installed.
        for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("SimSun")})
            QFont::insertSubstitutions(family, serif);
        for (const QString& family : {QStringLiteral("黑体"), QStringLiteral("SimHei")})
            QFont::insertSubstitutions(family, sans);
        return true;
    }();
    Q_UNUSED(done);
}

// Every builder returns the band itself so calls chain, e.g.
// band.label(...).field(...).hline(...); renderPage paints elements in the order they were
// appended.
Band& Band::label(const QRectF& mm, const QString& caption, Align align, const TextStyle& style)
{
    elements.append({Element::Kind::Label, mm, caption, align, style});
    return *this;
}

Band& Band::slot(const QRectF& mm, const QString& name, Align align, const TextStyle& style)
{
    elements.append({Element::Kind::Slot, mm, name, align, style});
    return *this;
}

// A field prints a row value only in a band placed with a row index, which paginate gives to the
// detail band alone; in any other band it prints nothing.
Band& Band::field(const QRectF& mm, const QString& name, Align align, const TextStyle& style)
{
    elements.append({Element::Kind::Field, mm, name, align, style});
    return *this;
}

// Lines are stored as zero-height or zero-width rectangles so they share the Element shape;
// renderPage reads only the top edge of an HLine and the left edge of a VLine.
Band& Band::hline(qreal yMm, qreal fromXMm, qreal toXMm)
{
    elements.append({Element::Kind::HLine, QRectF(fromXMm, yMm, toXMm - fromXMm, 0), {}, {}, {}});
    return *this;
}

Band& Band::vline(qreal xMm, qreal fromYMm, qreal toYMm)
{
    elements.append({Element::Kind::VLine, QRectF(xMm, fromYMm, 0, toYMm - fromYMm), {}, {}, {}});
    return *this;
}

Band& Band::rect(const QRectF& mm)
{
    elements.append({Element::Kind::Rect, mm, {}, {}, {}});
    return *this;
}

Band& Band::pageNumber(const QRectF& mm)
{
    elements.append({Element::Kind::PageNumber, mm, {}, Align::Right, TextStyle::small()});
    return *this;
}

// Sets only paper and margins from the paper kind; every band starts at height 0, so it is absent
// until the caller sizes it. Document leaves 40 mm on the left, so its printable width is 241 - 40
// - 0 = 201 mm.
PrintForm PrintForm::onPaper(const QString& name, Paper paper)
{
    PrintForm f;
    f.name = name;
    f.paper = paper;
    switch (paper) {
    case Paper::Document:
        // One third of a 9.5-inch fan-fold sheet.
        f.paperMm = QSizeF(241, 93);
        f.marginsMm = QMarginsF(40, 10, 0, 10);
        break;
    case Paper::A4Portrait:
        f.paperMm = QSizeF(210, 297);
        f.marginsMm = QMarginsF(10, 10, 10, 10);
        break;
    case Paper::A4Landscape:
        f.paperMm = QSizeF(297, 210);
        f.marginsMm = QMarginsF(10, 10, 10, 10);
        break;
    }
    return f;
}

// Device margins are zero in every case because renderPage adds marginsMm itself; margins on the
// device as well would shift everything twice.
QPageLayout PrintForm::pageLayout() const
{
    // A custom size keeps width and height as given; landscape A4 is A4 turned.
    if (paper == Paper::A4Landscape)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(),
                           QPageLayout::Millimeter);
    if (paper == Paper::A4Portrait)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
    // Only Document reaches here; ExactMatch keeps the 241 x 93 size as given instead of letting
    // QPageSize match it to a nearby standard size.
    const QPageSize size(paperMm, QPageSize::Millimeter, QStringLiteral("241×93"),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

namespace {
// The six bands in declaration order; the non-const overload lets bindField edit elements, the
// const one serves slotNames.
QList<Band*> allBands(PrintForm& f)
{
    return {&f.title, &f.pageHeader, &f.columnHeader, &f.detail, &f.summary, &f.pageFooter};
}
QList<const Band*> allBands(const PrintForm& f)
{
    return {&f.title, &f.pageHeader, &f.columnHeader, &f.detail, &f.summary, &f.pageFooter};
}
} // namespace

// Only the detail band is scanned, without duplicates, in order of first appearance.
QStringList PrintForm::fieldNames() const
{
    QStringList names;
    for (const Element& e : detail.elements)
        if (e.kind == Element::Kind::Field && !names.contains(e.text))
            names << e.text;
    return names;
}

// Renames every Field element named from, in all bands, so the form reads the caller's field to; a
// name matched nowhere changes nothing.
void PrintForm::bindField(const QString& from, const QString& to)
{
    for (Band* b : allBands(*this))
        for (Element& e : b->elements)
            if (e.kind == Element::Kind::Field && e.text == from)
                e.text = to;
}

// Unlike fieldNames this scans every band, again keeping first-appearance order without
// duplicates.
QStringList PrintForm::slotNames() const
{
    QStringList names;
    for (const Band* b : allBands(*this))
        for (const Element& e : b->elements)
            if (e.kind == Element::Kind::Slot && !names.contains(e.text))
                names << e.text;
    return names;
}

// Both lambdas capture fields and rows by value, so the result outlives the caller's lists. text
// gives an empty string for a row out of range, a field not in fields, or a row shorter than that
// field's column; e.g. fields {a, b} with row {x} gives empty for b.
PrintRows PrintRows::fromTable(const QStringList& fields, const QList<QStringList>& rows)
{
    PrintRows r;
    r.fields = fields;
    r.count = [rows] { return int(rows.size()); };
    r.text = [fields, rows](int row, const QString& field) {
        const int col = fields.indexOf(field);
        if (row < 0 || row >= rows.size() || col < 0 || col >= rows.at(row).size())
            return QString();
        return rows.at(row).at(col);
    };
    return r;
}

// Walks down each page with y as the next free top, in mm from the paper's top edge. Example: A4
// portrait, 10 mm margins and a 10 mm footer give footerTop 277; with no title, a 15 mm page
// header and an 8 mm column header, the first row starts at 33. 6 mm rows fit while 33 + 6n + 6 <=
// 277, so rows 0 to 39 go on page one and row 40 opens page two.
PageLayoutList paginate(const PrintForm& form, int rowCount)
{
    // The tolerance keeps a band whose bottom lands on footerTop, give or take rounding in the
    // sums, on the current page.
    constexpr qreal eps = 0.001;
    const qreal top = form.marginsMm.top();
    const qreal footerTop =
        form.paperMm.height() - form.marginsMm.bottom() - form.pageFooter.heightMm;

    PageLayoutList pages;
    QList<PlacedBand> page;
    qreal y = top;
    bool pageHasBody = false; // a detail row or the summary sits on the page

    // row stays -1 for every band but detail, which is how renderPage knows whether to fill
    // fields.
    auto place = [&](const Band& band, int row = -1) {
        page.append({&band, y, row});
        y += band.heightMm;
    };
    auto startPage = [&](bool first) {
        page.clear();
        y = top;
        pageHasBody = false;
        // The page header heads every page; the title follows it on the first page only.
        if (form.pageHeader.isPresent())
            place(form.pageHeader);
        if (first && form.title.isPresent())
            place(form.title);
        if (form.columnHeader.isPresent())
            place(form.columnHeader);
    };
    // The footer is pinned at footerTop instead of following y, so it sits at the same height on a
    // short last page.
    auto finishPage = [&] {
        if (form.pageFooter.isPresent())
            page.append({&form.pageFooter, footerTop, -1});
        pages.append(page);
    };
    // A band that does not fit moves to a fresh page, unless the page holds no body yet (a
    // band taller than the page prints where it is rather than loop forever).
    auto ensureRoom = [&](qreal height) {
        if (y + height > footerTop + eps && pageHasBody) {
            finishPage();
            startPage(false);
        }
    };

    startPage(true);
    if (form.detail.isPresent()) {
        for (int row = 0; row < rowCount; ++row) {
            ensureRoom(form.detail.heightMm);
            place(form.detail, row);
            pageHasBody = true;
        }
    }
    if (form.summary.isPresent()) {
        // The summary gets the same check, so it can move alone to a page that has headers but no
        // rows; with zero rows pageHasBody is still false and it stays on the first page.
        ensureRoom(form.summary.heightMm);
        place(form.summary);
    }
    // The last page is always appended, so the result holds at least one page even with no rows or
    // no detail band.
    finishPage();
    return pages;
}

namespace {

class Painter
{
public:
    // Dots per millimetre from the device's logical DPI; at 600 dpi that is 600 / 25.4, about
    // 23.6.
    Painter(QPainter& p) : m_p(p)
    {
        m_dpmX = p.device()->logicalDpiX() / 25.4;
        m_dpmY = p.device()->logicalDpiY() / 25.4;
    }
    QRectF toDevice(const QRectF& mm) const
    {
        return QRectF(mm.x() * m_dpmX, mm.y() * m_dpmY, mm.width() * m_dpmX, mm.height() * m_dpmY);
    }
    QPointF toDevice(qreal xMm, qreal yMm) const { return QPointF(xMm * m_dpmX, yMm * m_dpmY); }
    // A 0.2 mm line, about 4.7 device units at 600 dpi; clearing the brush makes Rect draw an
    // outline only.
    void linePen()
    {
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * m_dpmX);
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
    }
    void text(const QRectF& mm, const QString& s, Align align, const TextStyle& style)
    {
        // An empty text, such as a slot the caller left out, draws nothing and leaves the
        // painter's font and pen as they were.
        if (s.isEmpty())
            return;
        QFont font(style.family);
        font.setPointSizeF(style.points);
        font.setBold(style.bold);
        m_p.setFont(font);
        m_p.setPen(Qt::black);
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= align == Align::Left ? Qt::AlignLeft
                 : align == Align::Right ? Qt::AlignRight
                                         : Qt::AlignHCenter;
        // Texts wider than their box are cut at the box, as the column rules require.
        const QRectF r = toDevice(mm);
        // save and restore confine the clip to this one text; otherwise the clip would stay
        // intersected and cut off later elements.
        m_p.save();
        m_p.setClipRect(r, Qt::IntersectClip);
        m_p.drawText(r, flags, s);
        m_p.restore();
    }

    QPainter& m_p;
    qreal m_dpmX = 1;
    qreal m_dpmY = 1;
};

} // namespace

// Element rectangles are relative to the left margin and their band's top, so translating by (left
// margin, topMm) gives paper millimetres before conversion to device units.
void renderPage(QPainter& painter, const PrintForm& form, const QList<PlacedBand>& page,
                int pageNumber, const Slots& slotValues, const PrintRows& rows)
{
    Painter p(painter);
    const qreal left = form.marginsMm.left();
    for (const PlacedBand& placed : page) {
        const QPointF origin(left, placed.topMm);
        for (const Element& e : placed.band->elements) {
            const QRectF mm = e.mm.translated(origin);
            switch (e.kind) {
            case Element::Kind::Label:
                p.text(mm, e.text, e.align, e.style);
                break;
            case Element::Kind::Slot:
                // QHash::value returns an empty string for an absent slot, which text then skips.
                p.text(mm, slotValues.value(e.text), e.align, e.style);
                break;
            case Element::Kind::Field:
                if (placed.row >= 0)
                    p.text(mm, rows.text(placed.row, e.text), e.align, e.style);
                break;
            case Element::Kind::PageNumber:
                p.text(mm, QStringLiteral("（") + QString::number(pageNumber), e.align, e.style);
                break;
            case Element::Kind::HLine:
                p.linePen();
                painter.drawLine(p.toDevice(mm.left(), mm.top()), p.toDevice(mm.right(), mm.top()));
                break;
            case Element::Kind::VLine:
                p.linePen();
                painter.drawLine(p.toDevice(mm.left(), mm.top()), p.toDevice(mm.left(), mm.bottom()));
                break;
            case Element::Kind::Rect:
                p.linePen();
                painter.drawRect(p.toDevice(mm));
                break;
            }
        }
    }
}

// Returns 0 only when the painter cannot begin on the device, because paginate always yields a
// page and the first page needs no newPage; writePdf relies on that to report an unwritable file.
int render(QPagedPaintDevice& device, const PrintForm& form, const Slots& slotValues,
           const PrintRows& rows, const PageProgress& progress)
{
    installChineseFontSubstitutes();
    const PageLayoutList pages = paginate(form, rows.count());
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    int done = 0;
    for (const QList<PlacedBand>& page : pages) {
        // The device starts on a blank page, so newPage is needed only before the second and later
        // pages; a failure stops painting and the count so far is returned.
        if (done > 0 && !device.newPage())
            break;
        renderPage(painter, form, page, done + 1, slotValues, rows);
        ++done;
        // The total counts banded and trailing pages: 3 banded plus 1 trailing gives calls (1,4),
        // (2,4), (3,4), (4,4); a false answer stops at once.
        if (progress && !progress(done, int(pages.size() + form.trailingPages.size())))
            break;
    }
    // Trailing pages follow only when every banded page was painted, so a stopped or failed run
    // does not add them.
    if (done == pages.size()) {
        const qreal dpmX = device.logicalDpiX() / 25.4, dpmY = device.logicalDpiY() / 25.4;
        const QMarginsF& m = form.marginsMm;
        const QRectF area(m.left() * dpmX, m.top() * dpmY,
                          (form.paperMm.width() - m.left() - m.right()) * dpmX,
                          (form.paperMm.height() - m.top() - m.bottom()) * dpmY);
        for (const PrintForm::PagePainter& paint : form.trailingPages) {
            if (done > 0 && !device.newPage())
                break;
            // save and restore keep one trailing painter's pen, font or transform from reaching
            // the next page.
            painter.save();
            paint(painter, area);
            painter.restore();
            ++done;
            if (progress && !progress(done, int(pages.size() + form.trailingPages.size())))
                break;
        }
    }
    painter.end();
    return done;
}

bool writePdf(const QString& path, const PrintForm& form, const Slots& slotValues,
              const PrintRows& rows, QString* error)
{
    installChineseFontSubstitutes();
    QPdfWriter writer(path);
    // This resolution is the logical DPI that Painter and render use to turn millimetres into
    // device units.
    writer.setResolution(600);
    writer.setTitle(QStringLiteral("打印预览"));
    writer.setCreator(QStringLiteral("汇栈"));
    // The layout is set before render so the device already has the form's paper size and zero
    // margins when painting begins.
    writer.setPageLayout(form.pageLayout());
    const int pages = render(writer, form, slotValues, rows);
    if (pages == 0) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

} // namespace Print
