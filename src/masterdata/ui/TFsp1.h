#pragma once

#include "masterdata/MasterData.h"
#include "masterdata/ui/MasterListWindow.h"

class QTreeWidget;
class QTreeWidgetItem;

// The goods catalogue: category tree, grid of articles, add, edit, delete, query, batch pinyin
// codes, print and export.
class TFsp1 : public MasterListWindow
{
    Q_OBJECT
public:
    explicit TFsp1(AppContext& ctx, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }

public slots:
    void importRecords() override;
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void queryRecords() override;
    void printList() override;
    void exportList() override;
    void regenerateCodes(); // N2 "批量生成拼音码"

private:
    void buildTree();
    void list(const MasterData::SqlFilter& filter);
    void onTreeChoice(QTreeWidgetItem* item);

    QTreeWidget* m_tree;
};
