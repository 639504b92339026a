#pragma once

#include <QDate>
#include <QDateTime>

// Where "today" comes from. Windows and domain operations take it from the context so tests
// and the CLI's --today can set any day, midnight included.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock standing at a set moment; tests move it by hand.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at = QDateTime(QDate(2026, 12, 12), QTime(9, 0)))
        : m_at(std::move(at))
    {
    }
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }
    void setDate(QDate d) { m_at.setDate(d); }

private:
    QDateTime m_at;
};
