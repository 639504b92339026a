#pragma once

#include "documents/ui/HeldDocumentChooser.h"

// "选择销售挂单（未审销售单）": held retail ("tjxs") or wholesale ("tjpf") documents.
class TFxzxs1 : public HeldDocumentChooser
{
    Q_OBJECT
public:
    TFxzxs1(AppContext& ctx, const QString& mode, const QString& customerText, QWidget* parent = nullptr);
    QString mode() const { return m_mode; }

private:
    QString m_mode;
};
