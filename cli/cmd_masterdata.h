#pragma once

#include "Cli.h"

#include <QList>
#include <QPair>
#include <functional>

// `add TABLE FIELD=VALUE...` is one command over tables owned by several areas; each area adds
// its tables here from its own command file. The handler gets the FIELD=VALUE pairs in order.
using AddFields = QList<QPair<QString, QString>>;
using AddHandler = std::function<int(CliContext&, const AddFields&)>;
bool registerAddTable(const QString& table, AddHandler handler);
