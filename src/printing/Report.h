#pragma once

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// A small banded report engine: a print form is data (paper, margins, bands of elements) and
// the engine lays it out page by page onto any paged device (QPdfWriter, QPrinter).
namespace Print {

// Maps the family names the forms use ("宋体", "黑体") to the fonts installed with the program.
// Idempotent; the desktop start-up, the CLI and the tests call it before painting pages.
void installChineseFontSubstitutes();

enum class Align { Left, Center, Right };

struct TextStyle
{
    QString family = QStringLiteral("宋体");
    qreal points = 10;
    bool bold = false;

    static TextStyle title() { return {QStringLiteral("黑体"), 14, true}; }
    static TextStyle small() { return {QStringLiteral("宋体"), 9, false}; }
};

struct Element
{
    enum class Kind { Label, Slot, Field, HLine, VLine, Rect, PageNumber };
    Kind kind = Kind::Label;
    QRectF mm;    // in mm, from the left margin and the top of the band; a line uses one edge
    QString text; // the caption of a label, the name of a slot or of a bound field
    Align align = Align::Left;
    TextStyle style;
};

struct Band
{
    qreal heightMm = 0;
    QList<Element> elements;

    bool isPresent() const { return heightMm > 0; }

    Band& label(const QRectF& mm, const QString& caption, Align align = Align::Left,
                const TextStyle& style = {});
    Band& slot(const QRectF& mm, const QString& name, Align align = Align::Left,
               const TextStyle& style = {});
    Band& field(const QRectF& mm, const QString& name, Align align = Align::Left,
                const TextStyle& style = {});
    Band& hline(qreal yMm, qreal fromXMm, qreal toXMm);
    Band& vline(qreal xMm, qreal fromYMm, qreal toYMm);
    Band& rect(const QRectF& mm);
    Band& pageNumber(const QRectF& mm);
};

enum class Paper { Document, A4Portrait, A4Landscape };

struct PrintForm
{
    QString name; // the form's class name, e.g. "TFdyxsd1"
    Paper paper = Paper::A4Portrait;
    QSizeF paperMm;
    QMarginsF marginsMm;

    Band title;        // once, at the top of the first page
    Band pageHeader;   // top of every page
    Band columnHeader; // below the page header (or title) on every page
    Band detail;       // once per bound row
    Band summary;      // once, after the last row
    Band pageFooter;   // bottom of every page

    // Pages painted after the banded ones, each on its own sheet: the painter is active on the
    // device and the rectangle is the sheet within the margins, in device units. A picture the
    // bands cannot hold (a chart) goes here.
    using PagePainter = std::function<void(QPainter& painter, const QRectF& area)>;
    QList<PagePainter> trailingPages;

    static PrintForm onPaper(const QString& name, Paper paper);

    qreal printableWidthMm() const { return paperMm.width() - marginsMm.left() - marginsMm.right(); }
    // The paper with zero device margins: the engine places everything itself.
    QPageLayout pageLayout() const;
    // The field names the detail band prints.
    QStringList fieldNames() const;
    // Rebinds a data field to another field name of the caller's rows (every band).
    void bindField(const QString& from, const QString& to);
    // All slot names of every band.
    QStringList slotNames() const;
};

// Values of the slots, by slot name; a slot the caller leaves out prints empty.
using Slots = QHash<QString, QString>;

// The rows bound to a form's data fields, read by row index and field name, in print order.
struct PrintRows
{
    QStringList fields;
    std::function<int()> count = [] { return 0; };
    std::function<QString(int row, const QString& field)> text = [](int, const QString&) {
        return QString();
    };

    // Rows held in memory, each a list of texts in the order of fields.
    static PrintRows fromTable(const QStringList& fields, const QList<QStringList>& rows);
};

// One band placed on a page.
struct PlacedBand
{
    const Band* band = nullptr;
    qreal topMm = 0; // from the paper's top edge
    int row = -1;    // the bound row a detail band prints
};

using PageLayoutList = QList<QList<PlacedBand>>;

// Pagination: page header and (first page only) title first, the column header on every page, as many detail rows
// as fit above the page footer, the summary after the last row (on a further page if needed).
PageLayoutList paginate(const PrintForm& form, int rowCount);

// Called after each page; return false to stop.
using PageProgress = std::function<bool(int pagesDone, int pageCount)>;

// Paints every page onto the device (which must already carry form.pageLayout()). Returns the
// number of pages painted.
int render(QPagedPaintDevice& device, const PrintForm& form, const Slots& slotValues,
           const PrintRows& rows, const PageProgress& progress = {});
// Paints one laid-out page with the painter already active on the device.
void renderPage(QPainter& painter, const PrintForm& form, const QList<PlacedBand>& page,
                int pageNumber, const Slots& slotValues, const PrintRows& rows);

// Writes the pages as a PDF file. False (and a message) when the file cannot be written.
bool writePdf(const QString& path, const PrintForm& form, const Slots& slotValues,
              const PrintRows& rows, QString* error = nullptr);

} // namespace Print
