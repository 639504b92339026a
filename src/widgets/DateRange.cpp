/*
 * Lays out a check box, two date pickers and a separator in one row, and keeps the range in order
 * at the moment a pick is final. A pick is final when a calendar pop-up hides, which an event
 * filter on each pop-up window catches, or when typing ends with editingFinished. fromClosed and
 * toClosed then move the other end, but only while m_keepsOrder is set. Every change of the check
 * box or either date is passed on as changed().
 */
#include "widgets/DateRange.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Both pickers start on today, in the same format that fromText and toText return, so the shown
// text matches the text used in queries.
QDateEdit* makePicker(QWidget* parent)
{
    auto* e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setDate(QDate::currentDate());
    return e;
}

} // namespace

DateRange::DateRange(QWidget* parent) : QWidget(parent)
{
    m_check = new QCheckBox(this);
    m_from = makePicker(this);
    m_to = makePicker(this);
    m_separator = new QLabel(QStringLiteral("至"), this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_check);
    row->addWidget(m_from);
    row->addWidget(m_separator);
    row->addWidget(m_to);
    // The stretch keeps the controls packed to the left of a wider row.
    row->addStretch();

    // The calendar pop-up is a window of its own: its hiding is the moment a pick is final.
    m_from->calendarWidget()->window()->installEventFilter(this);
    m_to->calendarWidget()->window()->installEventFilter(this);
    // A typed date is final when the picker is left or Enter is pressed.
    connect(m_from, &QDateEdit::editingFinished, this, &DateRange::fromClosed);
    connect(m_to, &QDateEdit::editingFinished, this, &DateRange::toClosed);

    // A clamp in fromClosed or toClosed calls setDate, which emits dateChanged again, so listeners
    // get a second changed() after it.
    connect(m_check, &QCheckBox::toggled, this, &DateRange::changed);
    connect(m_from, &QDateEdit::dateChanged, this, &DateRange::changed);
    connect(m_to, &QDateEdit::dateChanged, this, &DateRange::changed);
}

void DateRange::setToday(QDate today)
{
    // addMonths keeps the day of the month, or takes the month's last day when that day does not
    // exist, such as day 31 one month after a 30-day month.
    setRange(today.addMonths(-1), today);
}

bool DateRange::isChecked() const { return m_check->isChecked(); }
void DateRange::setChecked(bool on) { m_check->setChecked(on); }
QDate DateRange::from() const { return m_from->date(); }
QDate DateRange::to() const { return m_to->date(); }
QString DateRange::fromText() const { return from().toString(QStringLiteral("yyyy-MM-dd")); }
QString DateRange::toText() const { return to().toString(QStringLiteral("yyyy-MM-dd")); }

void DateRange::setRange(QDate from, QDate to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

void DateRange::setCheckText(const QString& text) { m_check->setText(text); }
void DateRange::setSeparatorText(const QString& text) { m_separator->setText(text); }

// Only the to-date moves; a from-date picked after the to-date leaves a one-day range ending on
// that from-date.
void DateRange::fromClosed()
{
    if (!m_keepsOrder)
        return;
    if (m_to->date() < m_from->date())
        m_to->setDate(m_from->date());
}

void DateRange::toClosed()
{
    if (!m_keepsOrder)
        return;
    if (m_from->date() > m_to->date())
        m_from->setDate(m_to->date());
}

// Only Hide events matter; each is matched against the current pop-up window of each picker.
bool DateRange::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        if (watched == m_from->calendarWidget()->window())
            fromClosed();
        else if (watched == m_to->calendarWidget()->window())
            toClosed();
    }
    // The event is never consumed, so the pop-up hides as usual.
    return QWidget::eventFilter(watched, event);
}
