/*
 * Declares the supplier and customer list windows, their add/edit dialog, and the query dialog
 * both lists share. Each concrete class only fixes a PartyKind, which supplies the table and the
 * texts.
 */
#pragma once

#include "masterdata/Parties.h"
#include "masterdata/ui/MasterListWindow.h"

#include <QDialog>

class QLineEdit;

// The supplier and customer lists: one implementation, two families of texts.
class PartyListWindow : public MasterListWindow
{
    Q_OBJECT
public:
    PartyListWindow(AppContext& ctx, const PartyKind& kind, const QString& objectName,
                    QWidget* parent);
    const PartyKind& kind() const { return m_kind; }

public slots:
    void importRecords() override;
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void queryRecords() override;
    void printList() override;
    void exportList() override;

private:
    // Replaces the grid's rows with those of the kind's table that match filter, and makes the
    // first row current.
    void list(const MasterData::SqlFilter& filter);
    // This is held by reference, so the kind must outlive the window.
    const PartyKind& m_kind;
};

class TFghs1 : public PartyListWindow
{
    Q_OBJECT
public:
    explicit TFghs1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFkh1 : public PartyListWindow
{
    Q_OBJECT
public:
    explicit TFkh1(AppContext& ctx, QWidget* parent = nullptr);
};

// The add/edit dialog of a supplier or customer: nine boxes Edit1 … Edit9.
class PartyDialog : public QDialog
{
    Q_OBJECT
public:
    PartyDialog(AppContext& ctx, const PartyKind& kind, QWidget* parent = nullptr);

    void setAddMode();
    // Loads record id of the kind's table into the boxes and switches to edit mode.
    void setEditMode(qint64 id);
    QString mode() const;
    // Returns the box of a field from Parties::dialogFields, or nullptr for any other name.
    QLineEdit* box(const QString& field) const;

public slots:
    void save();

signals:
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppContext& m_ctx;
    const PartyKind& m_kind;
    QList<QLineEdit*> m_boxes; // in dialog order
    QLineEdit* m_mode;         // ST1
    // The id of the record being edited; it is 0 in add mode.
    qint64 m_id = 0;
};

class TFtjghs1 : public PartyDialog
{
    Q_OBJECT
public:
    explicit TFtjghs1(AppContext& ctx, QWidget* parent = nullptr);
};

class TFtjkh1 : public PartyDialog
{
    Q_OBJECT
public:
    explicit TFtjkh1(AppContext& ctx, QWidget* parent = nullptr);
};

// "按条件查询" of both lists; the mode text ST1 ("ghs" or "kh") names the table.
class TFcxghs1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFcxghs1(AppContext& ctx, QWidget* parent = nullptr);
    void setMode(const QString& table);
    QString mode() const;
    // Returns the name, contact, phone and address texts, in box order.
    Parties::Filter filter() const;

public slots:
    void runQuery();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<QLineEdit*> m_boxes;
    // The hidden box ST1, holding the table name.
    QLineEdit* m_mode;
};
