#include "documents/ui/DocumentPreview.h"

#include "widgets/AppContext.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

void showDocumentPreview(AppContext&, const DocumentPrintout& p, QWidget* parent)
{
    Print::installChineseFontSubstitutes();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(p.form.pageLayout());
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&p](QPrinter* device) { Print::render(*device, p.form, p.slotValues, p.rows); });
    preview.exec();
}
