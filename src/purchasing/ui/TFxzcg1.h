#pragma once

#include "documents/ui/HeldDocumentChooser.h"

// "选择采购挂单（未审采购单）": the held purchase documents.
class TFxzcg1 : public HeldDocumentChooser
{
    Q_OBJECT
public:
    TFxzcg1(AppContext& ctx, const QString& supplierText, QWidget* parent = nullptr);
};
