#pragma once

#include <QWidget>

// The splash window shown while the program starts.
class TFqd1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MinimumMs = 1000;
    explicit TFqd1(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
