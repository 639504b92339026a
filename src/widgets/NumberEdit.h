#pragma once

#include "core/Decimal4.h"

#include <QLineEdit>

// A line edit for a quantity, price or amount.
// Accepts digits, one '.', and, when allowed, one leading '-'; other keys and pasted junk are
// refused. An emptied box shows "0" at once (selected, so the next digit replaces it). When the
// box is left: a lone '-' (or a bare '.') becomes "0"; more than two decimals are rounded to two,
// half away from zero, shown in the shortest form (2.345 -> "2.35"), or as "0.00" with
// setFixed2OnLeave(true).
class NumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void setAllowNegative(bool allow);
    bool allowNegative() const { return m_allowNegative; }
    void setFixed2OnLeave(bool on) { m_fixed2 = on; }
    bool fixed2OnLeave() const { return m_fixed2; }

    // The typed value rounded to two decimals; 0 for "", "-" or ".".
    Decimal4 value() const;
    void setValue(Decimal4 v); // shortest form
    // Applies the rules of leaving the box now (also run before saving).
    void normalize();

signals:
    // The text changed by typing or pasting (not by setText/setValue).
    void valueEdited();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextEdited(const QString& text);
    void onTextChanged(const QString& text);
    bool m_allowNegative = false;
    bool m_fixed2 = false;
};
