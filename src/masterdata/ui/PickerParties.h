#pragma once

#include <QDialog>
#include <optional>

class AppContext;
class PickerPanel;
struct PartyKind;

// A supplier or customer as the entry windows take it.
struct PickedParty
{
    qint64 id = 0;
    QString mc, lxdz, lxdh;
};

// The modal supplier / customer picker: search as you type over the name, "新增", "选择".
class PartyPicker : public QDialog
{
    Q_OBJECT

public:
    PartyPicker(AppContext& ctx, const PartyKind& kind, const QString& mode, QWidget* parent = nullptr);

    QString mode() const { return m_mode; }
    std::optional<PickedParty> chosen() const { return m_chosen; }
    PickerPanel* panel() const { return m_panel; }
    void search(const QString& text);
    void choose();

private:
    AppContext& m_ctx;
    const PartyKind& m_kind;
    PickerPanel* m_panel;
    QString m_mode;
    std::optional<PickedParty> m_chosen;
};

// "选择厂商资料" (mode "tjcg").
class TFghs2 : public PartyPicker
{
    Q_OBJECT
public:
    TFghs2(AppContext& ctx, const QString& mode, QWidget* parent = nullptr);
    static std::optional<PickedParty> pick(AppContext& ctx, QWidget* parent, const QString& mode);
};

// "选择客户资料" (modes "tjxs", "tjpf").
class TFkh2 : public PartyPicker
{
    Q_OBJECT
public:
    TFkh2(AppContext& ctx, const QString& mode, QWidget* parent = nullptr);
    static std::optional<PickedParty> pick(AppContext& ctx, QWidget* parent, const QString& mode);
};
