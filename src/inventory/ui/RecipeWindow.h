#pragma once

#include <QDialog>

class AppContext;
class DataGrid;
class NumberEdit;
class QLineEdit;
struct RecipeKind;

// The assembly and disassembly windows: choose the whole item and the quantity, keep its recipe
// of parts (with the needed or resulting quantities kept up to date), and post.
class RecipeWindow : public QDialog
{
    Q_OBJECT
public:
    const RecipeKind& kind() const { return m_kind; }
    DataGrid* grid() const { return m_grid; }
    QLineEdit* box(const QString& name) const;
    qint64 wholeId() const;
    qint64 partId() const;

public slots:
    void pickWhole();
    void pickPart();
    void addPart();    // 新增
    void removePart(); // 删除
    void confirm();    // 确定组装 / 确定拆分

protected:
    RecipeWindow(AppContext& ctx, const RecipeKind& kind, const QString& objectName, QWidget* parent);

private:
    void lookUp(int side, const QString& code);
    void wholeChosen();
    void quantityChanged(const QString& text);
    void relist();
    void clearPart();
    bool looking() const;
    void showRefusal(const struct Outcome& r);

    AppContext& m_ctx;
    const RecipeKind& m_kind;
    NumberEdit* m_quantity;
    NumberEdit* m_coef;
    DataGrid* m_grid;
    qint64 m_listedWhole = 0; // the whole item whose recipe the grid shows
};

class TFzu1 : public RecipeWindow
{
    Q_OBJECT
public:
    explicit TFzu1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFchai1 : public RecipeWindow
{
    Q_OBJECT
public:
    explicit TFchai1(AppContext& ctx, QWidget* parent = nullptr);
};
