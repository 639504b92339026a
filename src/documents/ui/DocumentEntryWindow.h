#pragma once

#include "documents/DocumentDraft.h"
#include "documents/DocumentKind.h"
#include "documents/DocumentPrint.h"
#include "documents/ui/DocumentKindUi.h"
#include "masterdata/ui/PickerGoods.h"

#include <QWidget>
#include <functional>
#include <optional>

class AppContext;
class DataGrid;
class KeyNav;
class NumberEdit;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The entry window of a document kind: number, date, handler, party, the money boxes, the grid
// of staged lines, the line input and the commands F5 to F12. Purchase, retail, wholesale and
// stock movements are thin subclasses; the kind's descriptor and its DocumentKindUi supply
// tables, captions and wording, and every rule lives in the document domain — the window
// gathers its boxes, calls one operation and shows the outcome.
class DocumentEntryWindow : public QWidget, public GoodsPickerTarget
{
    Q_OBJECT

public:
    DocumentEntryWindow(AppContext& ctx, const DocumentKind& kind, QWidget* parent = nullptr);
    ~DocumentEntryWindow() override;

    const DocumentKind& kind() const { return m_kind; }
    const DocumentKindUi& kindUi() const { return m_ui; }
    QString number() const;
    bool isEditing() const { return m_editing; }

    // The commands (buttons and keys).
    void newDocument();   // BB1, F5
    void openHeld();      // BB2, F6
    void print();         // BB3, F7
    void finish();        // BB4, F8
    void hold();          // BB5, F9
    void closeWindow();   // BB6, Esc
    void addLine();       // SB1, F10
    void deleteLine();    // SB2, F11
    void modifyLine();    // SB3, F12
    void pickHandler();   // SpeedButton1
    void pickParty();     // SpeedButton2
    void pickGoods();     // SpeedButton3

    // Takes up a held document chosen in the chooser (F6).
    bool takeUpHeld(const QString& dh);

    // A choice in the goods picker: one line, quantity 1, the kind's price.
    void goodsPicked(qint64 spId) override;

    // What F7 hands to the print form: the window's boxes and lines as they stand.
    DocumentPrintout printout() const;
    // Tests replace the preview (a modal window) by a handler of their own.
    void setPreviewHandler(std::function<void(const DocumentPrintout&)> handler);

protected:
    // The party picker of the kind; fills the party box (and what else the kind fills).
    virtual void runPartyPicker() = 0;
    // The chooser of held documents: the chosen number, or nothing.
    virtual std::optional<QString> runChooser(const QString& partyText) = 0;
    // The line editor on a line of the grid; true when it changed the line.
    virtual bool runLineEditor(const DocumentLine& line);
    // After a save in new-document mode has cleared the party, the totals and the line input:
    // what else the kind clears for the next document (the handler and the date always stay).
    virtual void clearAfterSave() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppContext& context() const { return m_ctx; }
    QLineEdit* partyBox() const { return m_party; }
    QLineEdit* noteBox() const { return m_bz; }
    NumberEdit* paidBox() const { return m_paid; }
    NumberEdit* dueBox() const { return m_due; }
    QLineEdit* codeBox() const { return m_txm; }
    KeyNav* keyNav() const { return m_keys; }

private:
    void buildWindow();
    void bindKeys();
    void startNew();                        // newClick
    void setNumber(const QString& dh);
    void reloadGrid();
    void recomputeTotals();
    void updateDue();
    void lookUpCode(const QString& code);
    void clearLineInput();
    void save(SaveAction action);
    DocumentDraft draft() const;
    void showRefusal(const Outcome& r);
    void focusField(const QString& field);
    bool queriesOpen();
    qint64 currentLineId() const;
    void closeAfterWarning(const QString& message);

    AppContext& m_ctx;
    const DocumentKind& m_kind;
    const DocumentKindUi& m_ui;
    bool m_editing = false;
    bool m_started = false;
    std::function<void(const DocumentPrintout&)> m_preview;

    QLabel* m_kindLabel = nullptr;
    QLabel* m_mode = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_dh = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_jsr = nullptr;
    QLineEdit* m_party = nullptr;
    NumberEdit* m_yhe = nullptr;
    NumberEdit* m_due = nullptr;
    NumberEdit* m_paid = nullptr;
    QLineEdit* m_bz = nullptr;
    DataGrid* m_grid = nullptr;
    QLineEdit* m_hjsl = nullptr;
    QLineEdit* m_hjje = nullptr;
    QLineEdit* m_txm = nullptr;
    QLineEdit* m_ppgg = nullptr;
    NumberEdit* m_jg = nullptr;
    NumberEdit* m_sl = nullptr;
    QLineEdit* m_kcsl = nullptr;
    QLineEdit* m_dw = nullptr;
    QLineEdit* m_cbjg = nullptr;
    KeyNav* m_keys = nullptr;
};
