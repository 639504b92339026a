#pragma once

#include <QDialog>
#include <optional>

class AppContext;
class PickerPanel;

// "选择员工资料": the modal handler picker of the entry windows and the money windows. Returns
// the chosen employee's name.
class TFyg2 : public QDialog
{
    Q_OBJECT

public:
    TFyg2(AppContext& ctx, const QString& mode, QWidget* parent = nullptr);
    static std::optional<QString> pick(AppContext& ctx, QWidget* parent, const QString& mode);

    QString mode() const { return m_mode; }
    std::optional<QString> chosen() const { return m_chosen; }
    PickerPanel* panel() const { return m_panel; }
    void search(const QString& text);
    void choose();

private:
    AppContext& m_ctx;
    PickerPanel* m_panel;
    QString m_mode;
    std::optional<QString> m_chosen;
};
