#pragma once

#include "core/Clock.h"
#include "core/Db.h"
#include "core/Outcome.h"
#include "core/RowSet.h"
#include "core/Session.h"
#include "printing/Report.h"
#include "printing/XlsxExport.h"

#include <QStringList>
#include <functional>
#include <memory>

// What `huizhan-cli print SOURCE --pdf FILE` and `export SOURCE --xlsx FILE` can print or
// export. Each area registers its sources (list, document, report, payment, ...) from its own
// cli/cmd_<area>.cpp, so the executable keeps them:
//
//   static const bool reg = Print::registerPrintSource("document", printDocument) &&
//                           Print::registerExportSource("report", exportReport);
//
// A source reads its own words and options from the request (for "report sales-detail
// --from D" the source "report" gets {"sales-detail", "--from", "D"}), checks the operator's
// rights, and fills the job, or returns its refusal as the window would show it.
namespace Print {

struct SourceRequest
{
    const Db& db;
    const Session& session;
    const Clock& clock;
    QStringList args;

    // Removes "--name VALUE" from args; def when absent.
    QString takeOption(const QString& name, const QString& def = {});
    bool takeFlag(const QString& name);
};

struct PrintJob
{
    PrintForm form;
    Slots values; // slot values
    PrintRows rows;
};

struct ExportJob
{
    QString title; // what the list is, e.g. "商品资料表"
    Xlsx::ExportTable table;
};

// A query's result as texts, for sources: number fields of the caption table (ten-thousandths)
// in plain form ("12.5"), dates and texts as stored. Titles from the schema's captions.
struct TextTable
{
    QStringList fields;
    QStringList titles;
    QList<QStringList> rows;

    PrintRows printRows() const;
    // The table as an export: fields in hidden keep their column, empty.
    Xlsx::ExportTable exportTable(const QStringList& hidden = {}) const;
};
// The rows of a row set as a print form and an export read them: in the list's order, with
// its titles and hidden columns, one row held at a time (a list not read to its end streams from
// the database). The row set must be open.
PrintRows printRows(std::shared_ptr<RowSet> rows);
Xlsx::ExportTable exportTable(std::shared_ptr<RowSet> rows);

// Throws DbError like every query; the registry turns it into a message.
TextTable readTable(const Db& db, const QString& sql, const QVariantList& args = {},
                    const QString& captionTable = {});

using PrintSource = std::function<Outcome(SourceRequest&, PrintJob*)>;
using ExportSource = std::function<Outcome(SourceRequest&, ExportJob*)>;

bool registerPrintSource(const QString& kind, PrintSource source);
bool registerExportSource(const QString& kind, ExportSource source);
QStringList printSourceKinds();
QStringList exportSourceKinds();

// Usage problems (no such source) come back refused with an empty field and the message
// starting "usage:"; the CLI turns those into exit status 2.
Outcome printToPdf(const QString& kind, SourceRequest& request, const QString& pdfPath);
Outcome exportToXlsx(const QString& kind, SourceRequest& request, const QString& xlsxPath,
                     const Xlsx::Progress& progress = {});

} // namespace Print
