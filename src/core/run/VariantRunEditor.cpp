// The run target's side of the open variant window: the progress of a run hour by hour, its end,
// and the refresh of the results and the summary. Nothing is copied for the window: it reads the
// engine model in place while the hook runs.
#include <algorithm>

#include "core/run/RunVariant.h"
#include "core/variant/VariantEditor.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {
IVariantEditor *OpenEditor(TVariantData &v) { return dynamic_cast<IVariantEditor *>(v.Editor); }
} // namespace

bool VariantRunTarget::VariantWindowOpen() { return OpenEditor(variant) != nullptr; }

void VariantRunTarget::ShowProgress(int hoursDone, int hoursTotal) {
    IVariantEditor *w = OpenEditor(variant);
    if (!w)
        return;
    progressShown = true;
    VariantProgress p;
    p.HoursDone = hoursDone;
    p.HoursTotal = hoursTotal;
    p.HourOfYear = model.Settings.StartHour + hoursDone - 1;
    if (!model.Climate.empty())
        p.Te = model
                   .Climate[static_cast<std::size_t>(
                       std::clamp(p.HourOfYear, 0, static_cast<int>(model.Climate.size()) - 1))]
                   .Te;
    p.Model = &model;
    w->ShowProgress(p);
}

void VariantRunTarget::EndProgress(int seconds) {
    // An update pass shows no progress and so ends none.
    if (!progressShown)
        return;
    progressShown = false;
    if (IVariantEditor *w = OpenEditor(variant))
        w->EndProgress(seconds);
}

void VariantRunTarget::ShowZoneResults() {
    if (IVariantEditor *w = OpenEditor(variant)) {
        // The window reads the run part of the record, which the entry writes back only after
        // the loop (and then notes the inputs of the results once).
        WriteRecordBack();
        w->ShowZoneResults();
    }
}

void VariantRunTarget::FillElementTable() {
    if (IVariantEditor *w = OpenEditor(variant))
        w->FillElementTable();
}

void VariantRunTarget::WriteSummaryReport() {
    if (IVariantEditor *w = OpenEditor(variant))
        w->WriteSummaryReport();
}

bool VariantRunTarget::NextVariantWindowPiece() {
    IVariantEditor *w = OpenEditor(variant);
    return w && w->NextRefreshPiece();
}

} // namespace kv
