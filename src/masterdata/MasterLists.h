#pragma once

#include "core/Db.h"
#include "core/Outcome.h"
#include "printing/Sources.h"

#include <QStringList>

// The printed and exported forms of the four master-data lists (goods, suppliers, customers,
// employees): the same columns, title and print form for the window and for the CLI.
namespace MasterLists {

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
