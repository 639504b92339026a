#pragma once

// Supplier payments and customer receipts are one mechanism: a MoneySide tells it which tables,
// fields and words belong to a side, so nothing asks which side it has.

#include <QString>
#include <QStringList>

struct MoneySide
{
    QString code;          // "payment", "receipt" (CLI)
    QString table;         // fkfx, skfx
    QString docTable;      // cgglz, xsglz
    QString partyField;    // ghs, kh
    QString dueField;      // yfe, yse
    QString paidField;     // sfe, sse

    // Words of the windows and print forms.
    QString listCaption;   // "采购付款明细表"
    QString legend;        // "付款＜0：采购退款"
    QString partyCaption;  // "厂商"
    QString amountCaption; // "付款金额"
    QString amountLabel;   // "本次付款"
    QString addCaption, editCaption, browseCaption;
    QString chooserCaption;
    QString dueCaption, paidCaption; // "应付额", "实付额"
    QStringList typeItems;           // 全部, 采购付款, 采购退款
    QString listPrintWord;           // "付款明细表"
    QString voucherWord;             // "付款单"
    QString voucherPartyHeading;     // "厂商名称"
    QString zeroAmount;              // "本次付款不可为零！"
    QString emptyAmount;             // what an emptied amount box shows: "0" / "0.00"
    QString pickerMode;              // the employee picker's mode: "tjfkfx" / "tjskfx"

    // The payables / receivables list of the side's documents.
    QString debtCaption;             // "采购应付明细表"
    QString debtLegend;              // "欠款＜0：采购应退款（厂商欠本店的款）"
    QStringList debtTypeItems;       // 全部, 采购应付, 采购应退
    QString debtPrintWord;           // "应付明细表"
    QString nothingToOpen;           // "没有单据可查阅！"

    static const MoneySide& payments();
    static const MoneySide& receipts();
    static const MoneySide* byCode(const QString& code);
};
