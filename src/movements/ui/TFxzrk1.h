#pragma once

#include "documents/ui/HeldDocumentChooser.h"

// "选择异动挂单（未审异动单）": the held movement documents, filtered by reason.
class TFxzrk1 : public HeldDocumentChooser
{
    Q_OBJECT
public:
    TFxzrk1(AppContext& ctx, const QString& reasonText, QWidget* parent = nullptr);
};
