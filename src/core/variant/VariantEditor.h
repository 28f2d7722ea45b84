#pragma once
#include "core/base/Real.h"
#include "core/platform/EditorWindow.h"

class TVariantData;
namespace kv {
struct VariantRun;
}

// What a run shows once per simulated hour: the hours done of the period, the outdoor temperature
// of the hour and the engine model, whose zone air temperatures the window reads in place.
struct VariantProgress {
    int HoursDone = 0;
    int HoursTotal = 0;
    int HourOfYear = 0; // the hour just simulated
    Real Te = 0;
    const kv::VariantRun *Model = nullptr;
};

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
    // The progress display of a run of the variant, once per simulated hour and at its end.
    virtual void ShowProgress(const VariantProgress & /*progress*/) {}
    virtual void EndProgress(int /*seconds*/) {}
};
