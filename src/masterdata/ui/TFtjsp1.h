#pragma once

#include "masterdata/MasterData.h"

#include <QDialog>
#include <QMap>

class AppContext;
class NumberEdit;
class QLineEdit;
class QToolButton;

// The goods add/edit dialog. In "新增" it stays open after each save, ready for the next article;
// in "修改" it saves the record it was opened on and closes.
class TFtjsp1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFtjsp1(AppContext& ctx, QWidget* parent = nullptr);

    void setAddMode();
    // Fills every box from the stored record, the stored code last (it replaces the one the
    // name just generated).
    void setEditMode(qint64 id);
    QString mode() const;

    QLineEdit* textBox(const QString& field) const { return m_text.value(field); }
    NumberEdit* numberBox(const QString& field) const { return m_number.value(field); }

public slots:
    void save();
    void chooseCategory();
    void chooseUnit();

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MasterData::Texts texts() const;
    QWidget* boxOf(const QString& field) const;

    AppContext& m_ctx;
    QMap<QString, QLineEdit*> m_text;
    QMap<QString, NumberEdit*> m_number;
    QLineEdit* m_mode; // ST1
    qint64 m_id = 0;
};
