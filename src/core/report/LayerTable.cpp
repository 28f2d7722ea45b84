/*
 * Builds the texts of the layer table and runs the editor that replaces one layer material
 * throughout a variant. Select stores the chosen layer's old texts in the shared main state; Edit
 * and EditSI later pair them with the new ones and register the replacement, so Select has to come
 * first. Select and Reset both end a pending replacement.
 */
#include "core/report/LayerTable.h"

#include <optional>

#include "core/base/Numbers.h"
#include "core/check/ZoneTotals.h"
#include "core/platform/Globals.h"
#include "core/report/ReportNumbers.h"
#include "core/shell/MainShared.h"

namespace kv {

std::vector<LayerTexts> LayerTableRows() {
    std::vector<LayerTexts> rows;
    rows.push_back({" Layer", " Thickness [m]", " Conductivity [W/mK]", " Density [kg/m³]",
                    " Capacity [J/KgK]"});
    const TLayerCollection &list = ::grid_CollectAllLayer();
    // The list holds one layer per column with its five texts below each other, so it is turned
    // here. Column c becomes row c + 1, after the titles.
    for (int c = 0; c < list.ColumnCount(); ++c) {
        LayerTexts row;
        for (int n = 0; n < 5; ++n)
            row[static_cast<std::size_t>(n)] = list.Cell(c, n);
        rows.push_back(row);
    }
    return rows;
}

// For example, "0.035" gives "0.126".
std::string LamSIText(const std::string &lam) {
    const std::optional<Real> v = ParseReal(lam);
    return v ? ReportFixed(*v * Real(3.6), 7, 3) : std::string();
}

bool LayerReplaceEditor::FieldValid(int field, const std::string &text) {
    // Entry 0 only fills the place of the name, which is not checked. The limits themselves are
    // excluded: a thickness of exactly 0.00001 is invalid.
    static const Real minimum[5] = {0, 0.00001L, 0.001L, 0.1L, 0.1L};
    if (field < 1 || field > 4)
        return true;
    const std::optional<Real> v = ParseReal(text);
    return v && *v > minimum[field];
}

void LayerReplaceEditor::Select(int row, const std::vector<LayerTexts> &rows) {
    invalid_ = {};
    siInvalid_ = false;
    if (row <= 0 || row >= static_cast<int>(rows.size())) {
        panel_ = false;
    } else {
        fields_ = rows[static_cast<std::size_t>(row)];
        MainShared &s = Shared();
        s.lb_old_Layername = fields_[0];
        s.lb_old_d = fields_[1];
        s.lb_old_lam = fields_[2];
        s.lb_old_rho = fields_[3];
        s.lb_old_c = fields_[4];
        if (const std::string si = LamSIText(fields_[2]); !si.empty())
            si_ = si;
        panel_ = true;
        s.SelectedLayerRow = row;
    }
    hint_ = false;
    EndLayerReplacement();
}

bool LayerReplaceEditor::CheckAll() {
    bool all = true;
    // Runs through all four fields without stopping at the first bad one, so that every flag is up
    // to date.
    for (int f = 1; f <= 4; ++f) {
        invalid_[static_cast<std::size_t>(f - 1)] =
            !FieldValid(f, fields_[static_cast<std::size_t>(f)]);
        all = all && !invalid_[static_cast<std::size_t>(f - 1)];
    }
    return all;
}

void LayerReplaceEditor::Edit(const LayerTexts &fields) {
    fields_ = fields;
    if (!CheckAll())
        return;
    const MainShared &s = Shared();
    // The old layer must come from the shared state, because fields_ already holds the edited
    // texts.
    PrepareLayerReplacement(
        variant_, {s.lb_old_Layername, s.lb_old_d, s.lb_old_lam, s.lb_old_rho, s.lb_old_c},
        fields_);
    si_ = LamSIText(fields_[2]);
    hint_ = true;
}

void LayerReplaceEditor::EditSI(const std::string &si) {
    si_ = si;
    const std::optional<Real> v = ParseReal(si);
    // Written as a negated comparison so that a NaN is rejected as well.
    siInvalid_ = !v || !(*v > Real(0.0001));
    if (siInvalid_)
        return;
    // The reverse of LamSIText: 0.126 gives 0.035. si_ keeps the text as typed.
    fields_[2] = ReportFixed(*v * (1 / Real(3.6)), 7, 3);
    if (!CheckAll())
        return;
    const MainShared &s = Shared();
    PrepareLayerReplacement(
        variant_, {s.lb_old_Layername, s.lb_old_d, s.lb_old_lam, s.lb_old_rho, s.lb_old_c},
        fields_);
}

void LayerReplaceEditor::Reset() {
    fields_ = {};
    invalid_ = {};
    siInvalid_ = false;
    hint_ = false;
    panel_ = false;
    Shared().SelectedLayerRow = -1;
    EndLayerReplacement();
}

LayerReplaceEditor::State LayerReplaceEditor::Current() const {
    // A replacement pending for another variant does not count here. For this variant, pending
    // takes precedence over an open panel.
    if (LayerReplaceMode && Shared().LayerReplaceVariant == variant_)
        return State::Pending;
    return panel_ ? State::Selected : State::Idle;
}

int LayerReplaceEditor::SelectedRow() const { return Shared().SelectedLayerRow; }

} // namespace kv
