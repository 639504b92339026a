#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;

// An optional date range: a check box and two date pickers with calendar pop-ups, both ends
// included. Closing the from-date's calendar moves the to-date up to it when it is earlier;
// closing the to-date's calendar moves the from-date down to it when it is later. The same holds
// when a date is typed and the picker is left, so the range never stands reversed.
// objectNames and the check box text are set by the caller (checkBox(), fromEdit(), toEdit()).
class DateRange : public QWidget
{
    Q_OBJECT

public:
    explicit DateRange(QWidget* parent = nullptr);

    // The default range: the same day one month before today, to today.
    void setToday(QDate today);

    bool isChecked() const;
    void setChecked(bool on);
    QDate from() const;
    QDate to() const;
    QString fromText() const; // "yyyy-MM-dd"
    QString toText() const;
    void setRange(QDate from, QDate to);

    void setCheckText(const QString& text);    // e.g. "日期从"
    void setSeparatorText(const QString& text); // between the pickers, default "至"
    // Off: a reversed range stays as typed (a dialog that queries an empty period then).
    void setKeepsOrder(bool keep) { m_keepsOrder = keep; }

    QCheckBox* checkBox() const { return m_check; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }

signals:
    void changed();

private:
    void fromClosed();
    void toClosed();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QCheckBox* m_check = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_separator = nullptr;
    bool m_keepsOrder = true;
};
