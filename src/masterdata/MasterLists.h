#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "core/RowSet.h"
#include "masterdata/MasterData.h"
#include "printing/Sources.h"

#include <QStringList>

struct NameListKind;
struct PartyKind;

// The master-data lists, each described once (ListDescriptor): the four registers (goods,
// suppliers, customers, employees) with the same columns, title and print form for the window and
// for the CLI, the small name lists and the pickers' lists.
namespace MasterLists {

// A register's list under a condition ("sp", "ghs", "kh", "yg"): the grid's columns, goods by
// name, the others in entry order.
ListDescriptor list(const Db& db, const QString& table, const MasterData::SqlFilter& filter = {});
// The goods under a condition with other columns ("*": the stock list's).
ListDescriptor goods(const Db& db, const MasterData::SqlFilter& filter, const QString& columns);
// A name list (categories, units, reasons) in entry order, titled as its window titles it.
ListDescriptor names(const NameListKind& kind);
// The goods pickers: goods whose name, code or category contains the typed text (every goods
// item for an empty text), or one category (empty: every category), by name.
ListDescriptor goodsSearch(const Db& db, const QStringList& columns, const QString& typed);
ListDescriptor goodsOfCategory(const Db& db, const QStringList& columns, const QString& category);
// The party and employee pickers: names that contain the typed text, in entry order.
ListDescriptor partySearch(const PartyKind& kind, const QString& typed);
ListDescriptor employeeSearch(const QString& typed);

// Tables that have a list: "sp", "ghs", "kh", "yg".
const QStringList& tables();
// The grid's columns, in its order; the record number id comes last and stays hidden.
QStringList gridFields(const QString& table);
QString gridSelect(const QString& table); // "txm, ppgg, …, id"
// "商品资料表", "厂商资料表", "客户资料表", "员工资料表".
QString titleWord(const QString& table);
// TFdysp1, TFdyghs1 (suppliers and customers) or TFdyyg1, titled with the shop's print name.
Print::PrintJob printJob(const Db& db, const QString& table, const Print::PrintRows& rows);

// The CLI's "list TABLE" print and export sources: every row in list order.
Outcome printSource(Print::SourceRequest& request, Print::PrintJob* job);
Outcome exportSource(Print::SourceRequest& request, Print::ExportJob* job);

} // namespace MasterLists
