#pragma once

#include "documents/DocumentKind.h"

#include <QDialog>
#include <optional>

class AppContext;
class DataGrid;
class DateRange;
class QLabel;
class QLineEdit;

// The chooser of held documents (F6 of an entry window): the kind's "未审核" headers whose party
// contains the filter text, optionally within a date range; "选择" returns the number.
class HeldDocumentChooser : public QDialog
{
    Q_OBJECT

public:
    HeldDocumentChooser(AppContext& ctx, const DocumentKind& kind, const QString& partyText,
                        QWidget* parent = nullptr);

    std::optional<QString> chosen() const { return m_chosen; }
    DataGrid* grid() const { return m_grid; }
    QLineEdit* partyFilter() const { return m_party; }
    DateRange* dates() const { return m_dates; }
    void query();
    void choose();

protected:
    // The label of the party filter, when the kind's chooser words it otherwise.
    void setFilterCaption(const QString& caption);

private:
    AppContext& m_ctx;
    const DocumentKind& m_kind;
    QLabel* m_partyCaption;
    QLineEdit* m_party;
    DateRange* m_dates;
    DataGrid* m_grid;
    std::optional<QString> m_chosen;
};
