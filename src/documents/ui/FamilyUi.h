#pragma once

#include "documents/DocumentReports.h"

#include <QString>
#include <QStringList>

// The names and words of a family's list and report windows; one set of windows serves the
// purchase, sales and movement families.
struct FamilyUi {
    QString listWindow, listCaption;      // "TFcggl1", "采购单据"
    QString queryDialog;                  // "TFcxcg1"
    QString browseWindow, browseCaption;  // "TFllcgd1", "浏览采购入库单"
    QString kindLabel;                    // "采购入库单"
    QString detailWindow, detailDialog;   // "TFcgfx1", "TFcxcgfx1"
    QString summaryWindow, summaryDialog; // "TFcghz1", "TFcxcghz1"
    QString docPartyCaption;    // the list query's party box: "厂商", "客户", "类型"
    QString ledgerPartyCaption; // the ledger dialogs' party box: "厂商", "客户", "原因"
    QStringList typeItems;      // "全部", "采购入库", "采购退货"
    QStringList groupItems;     // "不分组统计", "厂商分组统计", "员工分组统计"
    QString deleteQuestion;     // the three-line question
    QString browseNote;         // the movement browse window's 说明; empty elsewhere

    static const FamilyUi& of(DocumentReports::Family family);
};
