#pragma once
#include "core/platform/EditorWindow.h"

class TVariantData;

// What the variant element asks of its editor window beyond the common editor protocol. The GUI's
// variant window implements it.
class IVariantEditor : public kv::IEditorWindow {
public:
    // Copies the window's controls into the variant.
    virtual void StoreData(TVariantData &variant) = 0;
    // Copies the variant into the window's working copy and controls.
    virtual void ShowData(const TVariantData &variant) = 0;
    virtual void ShowZoneResults() = 0;
    virtual void FillElementTable() = 0;
    virtual void WriteSummaryReport() = 0;
};
