#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class DataGrid;
class KeyNav;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The common body of the five pickers: a search box Edit1 under its caption, an optional
// category tree TreeView1, the grid DBGrid1 and the buttons xuan "选择", xin "新增", guan "关闭".
// Enter in the search box or on the grid and a double click choose the highlighted row, which
// the arrow keys move from the search box too; Esc closes (the window's
// KeyNav is set up here, so the picker's window passes itself in).
class PickerPanel : public QWidget
{
    Q_OBJECT

public:
    // The root node of the category tree.
    static QString allCategories() { return QStringLiteral("全部类别"); }

    PickerPanel(QWidget* window, const QString& searchCaption, bool withCategoryTree);

    QLineEdit* searchBox() const { return m_search; }
    DataGrid* grid() const { return m_grid; }
    QTreeWidget* tree() const { return m_tree; }
    KeyNav* keys() const { return m_keys; }

    // Root "全部类别" with one node per category, in the order given.
    void setCategories(const QStringList& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void searchChanged(const QString& text);
    // An empty category for the root node.
    void categoryChosen(const QString& category);
    void chooseRequested();
    void addRequested();
    void closeRequested();

private:
    QLineEdit* m_search = nullptr;
    QLabel* m_caption = nullptr;
    QTreeWidget* m_tree = nullptr;
    DataGrid* m_grid = nullptr;
    KeyNav* m_keys = nullptr;
};
