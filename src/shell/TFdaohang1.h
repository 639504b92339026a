#pragma once

#include <QLabel>
#include <QWidget>

class AppContext;

// A clickable spot of the navigation chart: a caption that turns green under the pointer, or a
// captionless area over one of the chart's pictures.
class ChartSpot : public QLabel
{
    Q_OBJECT
public:
    ChartSpot(const QString& name, const QString& caption, const QString& item, QWidget* parent);
    QString item() const { return m_item; }

signals:
    void clicked(const QString& item);

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_item;
};

// "业务导航图": the shop's daily flow with spots that perform the main menu's items.
class TFdaohang1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 710;
    static constexpr int ClientHeight = 468;
    static constexpr int BannerHeight = 70;

    explicit TFdaohang1(AppContext& ctx, QWidget* parent = nullptr);

    struct Spot
    {
        const char* name;
        const char* caption; // empty: a picture spot
        const char* item;    // the main menu item it performs
    };
    static const QList<Spot>& spots();

signals:
    // The operator chose a spot; the main window performs the item if the item is enabled.
    void itemRequested(const QString& item);

protected:
    void paintEvent(QPaintEvent*) override;
};
