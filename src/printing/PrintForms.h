#pragma once

#include "core/Decimal4.h"
#include "printing/Report.h"

class Db;

// The twenty print forms. Each builds its layout; the printing window (or a CLI source) fills
// the slots and binds rows whose field names the form's data fields use.
//
// Slot names shared by the forms:
//   "title"                 shop print name + title word (titleFor())
//   a total                 named after the field it totals: "sl", "je", "hjsl", "kcje", ...
//   "caption.<field>"       a column caption the caller sets (the party column, amount columns)
// Document forms also use their header fields by name ("kh"/"ghs"/"lx", "bz", "dh", "rq",
// "jsr", "zhidan") and "hjdx" (total in capitals, with its "(大写)" prefix), and the sales form
// "caption.qk" (the "欠款:" label), "qkdx", "yse", "sse", "bz3", "bz4". The list of every form's
// slots is PrintForm::slotNames().
namespace Print {

// Documents (241 × 93 mm sheet): lines bound with fields ppgg, dw, sl, jg, je.
PrintForm TFdyxsd1(); // sales document
PrintForm TFdycgd1(); // purchase document
PrintForm TFdyrkd1(); // stock movement document
// Vouchers (241 × 93 mm sheet), no rows.
PrintForm TFdyfkd1(); // payment / receipt; slots caption.party, party, dh, caption.je, jedx, je
PrintForm TFdyszd1(); // income/expense; slots xm, lb, jedx, je, bz
// Lists (A4 portrait) and the wide statistics list (A4 landscape).
PrintForm TFdycgfx1();  // rq txm ppgg dw sl jg je; totals sl je
PrintForm TFdycggl1();  // rq dh ghs hjsl hjje qk; caption.ghs; totals hjsl hjje qk
PrintForm TFdycghz1();  // txm ppgg dw zsl zje; totals zsl zje
PrintForm TFdyfkfx1();  // rq dh ghs je jsr; caption.ghs caption.je; total je
PrintForm TFdyyffx1();  // rq dh ghs yfe sfe qk; caption.ghs caption.yfe caption.sfe; total qk
PrintForm TFdyghs1();   // mc lxr lxdh lxdz
PrintForm TFdyyg1();    // xm xb dh dz
PrintForm TFdysp1();    // lb txm ppgg dw xjpf xjls
PrintForm TFdykcfx1();  // txm ppgg dw kcsl kcjg kcje; totals kcsl kcje
PrintForm TFdykcfx2();  // txm ppgg dw kcsl xjpf xjls; total kcsl
PrintForm TFdyrkgl1();  // rq dh lx hjsl hjje jsr; totals hjsl hjje
PrintForm TFdyszfx1();  // rq lb xm se ze jsr; totals se ze
PrintForm TFdyxstj3();  // yuangong sltc jetc ztc; totals sltc jetc ztc
PrintForm TFdykctj1();  // ppgg dw cgsl cgje xssl xsje rksl rkje ysl yje; totals ysl yje
PrintForm TFdysztj1();  // tjrq and the seventeen figures (overallFigureSlots())

// Every form by its class name; an empty form (no name) for an unknown one.
PrintForm formByName(const QString& name);
QStringList formNames();

// The slot names and labels of the overall statistics, in print order.
QList<QPair<QString, QString>> overallFigureSlots();

// The shop's print name (danwei.mcdy) followed by the title word.
QString titleFor(const Db& db, const QString& word);
// The shop's sales document footer notes (danwei.bz3, bz4) as slots "bz3", "bz4".
Slots shopFooterSlots(const Db& db);

// An amount in capitals as documents print it: prefix + ntoc(|amount|), and for a negative
// amount the mark after it: "(大写)壹拾圆整(退)".
QString amountInCapitals(Decimal4 amount, const QString& prefix, const QString& negativeMark);

} // namespace Print
