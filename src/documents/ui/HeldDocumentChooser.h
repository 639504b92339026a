#pragma once

#include "documents/DocumentKind.h"
#include "widgets/DocumentChooser.h"

// The chooser of held documents (F6 of an entry window): the kind's "未审核" headers whose party
// contains the filter text, optionally within a date range; "选择" returns the number.
class HeldDocumentChooser : public DocumentChooser
{
    Q_OBJECT

public:
    HeldDocumentChooser(AppContext& ctx, const DocumentKind& kind, const QString& partyText,
                        QWidget* parent = nullptr);
};
