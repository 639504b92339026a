#pragma once

#include "core/Decimal4.h"
#include "core/RowSet.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <optional>

class AppContext;
class PickerPanel;

// What the goods picker TFsp2 writes into: an entry window appends a staged line for the chosen
// goods (quantity 1 at the kind's price) and recomputes its totals.
class GoodsPickerTarget
{
public:
    virtual ~GoodsPickerTarget() = default;
    virtual void goodsPicked(qint64 spId) = 0;
};

// Shared by the two goods pickers: the list with its search and category tree.
class GoodsPickerList : public QObject
{
    Q_OBJECT
public:
    GoodsPickerList(AppContext& ctx, PickerPanel* panel, const QStringList& columns);
    void load();                         // empty search, every goods item
    void search(const QString& text);    // name, code or category contains text
    void category(const QString& lb);    // empty: every category
    void reload();
    // The id of the current row (the first when none is current); 0 for an empty list.
    qint64 currentId() const;
    bool isEmpty() const;

private:
    void list(const ListDescriptor& rows);
    AppContext& m_ctx;
    PickerPanel* m_panel;
    QStringList m_columns;
};

// "选择商品资料": a child window that stays open beside the entry windows. Each choice appends a
// line to the entry window that opened it last; the mode ("tjcg", "tjxs", "tjpf", "tjrk") names
// that window's kind and decides which price column shows.
class TFsp2 : public QWidget
{
    Q_OBJECT

public:
    explicit TFsp2(AppContext& ctx, QWidget* parent = nullptr);

    // Brings the one goods picker forward (inside the caller's frame when it has one), creating
    // it when needed, and points it at target in the given mode.
    static TFsp2* openFor(AppContext& ctx, QWidget* caller, GoodsPickerTarget* target,
                          const QString& mode);
    // The open goods picker of caller's frame, or nullptr.
    static TFsp2* current(const QWidget* caller);
    // Closes the open goods picker, if any (an entry window closing).
    static void closeFor(const QWidget* caller);

    void setTarget(QObject* targetObject, GoodsPickerTarget* target);
    void setMode(const QString& mode);
    QString mode() const { return m_mode; }
    PickerPanel* panel() const { return m_panel; }

    void choose();
    void addGoods();
    // Sized to show the stock and the mode's price, and placed in the frame where it leaves the
    // caller's command buttons free.
    void placeBeside(QWidget* caller);

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    PickerPanel* m_panel;
    GoodsPickerList* m_list;
    QString m_mode;
    QPointer<QObject> m_targetObject;
    GoodsPickerTarget* m_target = nullptr;
    bool m_loaded = false;
};

// The goods a modal goods picker returns.
struct PickedGoods
{
    qint64 id = 0;
    QString txm, ppgg, dw;
    Decimal4 kcsl;
};

// The modal goods picker of the stock windows ("kchs", "zu1", "zu2", "chai1", "chai2"). The
// caller sets its own marker to "xuan" before and back to "sao" after, whatever the outcome,
// then fills its boxes from the returned goods.
class TFsp3 : public QDialog
{
    Q_OBJECT

public:
    TFsp3(AppContext& ctx, const QString& caption, const QString& mode, QWidget* parent = nullptr);

    // Shows the picker modally; the chosen goods, or nothing when it was closed without a choice.
    static std::optional<PickedGoods> pick(AppContext& ctx, QWidget* parent, const QString& caption,
                                           const QString& mode);
    // The whole hand-shake with a stock window: its marker (a child line edit "sao", else the
    // property "sao") reads "xuan" while the picker is open and "sao" again whenever it closes;
    // a choice fills the caller's boxes of the mode ("kchs": Edit5 Edit6 Edit7; "zu1"/"chai1":
    // txm1 ppgg1 dw1 kcsl1 spid1; "zu2"/"chai2": the same ending in 2) in that order.
    static std::optional<PickedGoods> pickInto(AppContext& ctx, QWidget* caller, const QString& caption,
                                               const QString& mode);

    QString mode() const { return m_mode; }
    std::optional<PickedGoods> chosen() const { return m_chosen; }
    PickerPanel* panel() const { return m_panel; }
    void choose();

private:
    AppContext& m_ctx;
    PickerPanel* m_panel;
    GoodsPickerList* m_list;
    QString m_mode;
    std::optional<PickedGoods> m_chosen;
};
