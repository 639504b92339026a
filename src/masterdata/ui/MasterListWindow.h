#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class AppContext;
class DataGrid;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
struct Outcome;

// Shows a refusal over `parent` with its look: a warning for duplicates, information otherwise.
void showRefusalTo(AppContext& ctx, const Outcome& r, QWidget* parent);

// What the goods, supplier, customer and employee lists share: the counter "记录数：" (HJ), the
// buttons 导入 新增 修改 删除 查询 打印 导出 关闭 (SB33 … SB100), the read-only grid DBGrid1 with its
// context menu; double-click edits, Esc closes.
class MasterListWindow : public QWidget
{
    Q_OBJECT
public:
    DataGrid* grid() const { return m_grid; }
    QLabel* counter() const { return m_counter; }
    QMenu* contextMenu() const { return m_menu; }

public slots:
    virtual void importRecords() = 0;
    virtual void addRecord() = 0;
    virtual void editRecord() = 0;
    virtual void deleteRecord() = 0;
    virtual void queryRecords() = 0;
    virtual void printList() = 0;
    virtual void exportList() = 0;
    void closeWindow();

protected:
    MasterListWindow(AppContext& ctx, const QString& objectName, const QString& caption,
                     QWidget* parent);

    // Warns "数据表未打开，请先查询！" while the grid holds no query.
    bool requireOpen();
    // Warns with `message` when the list is empty or no row is current.
    bool requireRow(const QString& message);
    qint64 currentId() const;
    // Runs the list's statement again; selects the row with id when given.
    void reload(qint64 selectId = 0);
    void selectId(qint64 id);
    // Shows a refusal with its look (warning for duplicates, information otherwise).
    void showRefusal(const Outcome& r);
    // Opens the record dialog make() returns (a std::unique_ptr) in add mode, or — after
    // requireRow(nothingToEdit) — editing the current row. Each save reloads and selects the row.
    template <class Make>
    void addThrough(Make make)
    {
        auto d = make();
        d->setAddMode();
        runRecordDialog(*d);
    }
    template <class Make>
    void editThrough(const QString& nothingToEdit, Make make)
    {
        if (!requireRow(nothingToEdit))
            return;
        auto d = make();
        d->setEditMode(currentId());
        runRecordDialog(*d);
    }
    // After requireRow(nothingToDelete) and a yes to `question`, removes the current row with
    // remove(id) and keeps the cursor where the row was.
    void deleteThrough(const QString& nothingToDelete, const QString& question,
                       const std::function<Outcome(qint64)>& remove);
    // requireOpen(), then printThrough(table) / exportAs(table).
    void printIfOpen(const QString& table);
    void exportIfOpen(const QString& table);
    // Prints the listed rows, in their order, through the table's print form and preview.
    void printThrough(const QString& table);
    // Exports what the grid shows into a workbook and opens it.
    void exportAs(const QString& table);
    // The body row under the buttons: subclasses may put a panel left of the grid.
    QHBoxLayout* body() const { return m_body; }

    AppContext& m_ctx;

private:
    template <class Dialog>
    void runRecordDialog(Dialog& d)
    {
        connect(&d, &Dialog::saved, this, [this](qint64 id) { reload(id); });
        d.exec();
    }
    void updateCounter();

    DataGrid* m_grid;
    QLabel* m_counter;
    QMenu* m_menu;
    QHBoxLayout* m_body;
};
