#pragma once
// The summary page's layer table and the replacement of one layer material in the whole variant:
// the rows from the variant's layer list, and the rules of selecting and editing a layer. The
// window copies texts between these rules and its controls; the layered elements carry out a
// pending replacement themselves when the next refresh reaches them.
#include <array>
#include <string>
#include <vector>

#include "core/opaque/OpaqueReplace.h"

namespace kv {

class TreeNode;

// Row 0 the titles, then one row per distinct layer of the variant prepared last (one empty row
// when it has none): name, thickness, conductivity, density, capacity.
std::vector<LayerTexts> LayerTableRows();

// The conductivity times 3.6 in fixed-point form with 3 decimals; empty when no number.
std::string LamSIText(const std::string &lam);

class LayerReplaceEditor {
public:
    enum class State { Idle, Selected, Pending };

    explicit LayerReplaceEditor(const TreeNode *variantNode) : variant_(variantNode) {}

    // A row of the table chosen: its five cells into the fields and the old layer (row 0 or less
    // hides the fields); a pending replacement is dropped either way.
    void Select(int row, const std::vector<LayerTexts> &rows);
    // An edit of the name or one of the four numbers: all four valid makes the replacement
    // pending with these values; an invalid field keeps the state and the earlier new values.
    void Edit(const LayerTexts &fields);
    // An edit of the SI conductivity: a valid value writes the conductivity (and makes the
    // replacement pending when the other numbers are valid).
    void EditSI(const std::string &si);
    // OK, START, STOP and showing the panel again.
    void Reset();

    State Current() const;
    const LayerTexts &Fields() const { return fields_; }
    const std::string &SI() const { return si_; }
    // Thickness, conductivity, density and capacity: shown red.
    const std::array<bool, 4> &Invalid() const { return invalid_; }
    bool SIInvalid() const { return siInvalid_; }
    // The red hint shows after a valid edit of the five fields, not after an SI edit.
    bool HintShown() const { return hint_; }
    bool PanelShown() const { return panel_; }
    int SelectedRow() const;

    // The rule of one numeric field (1 thickness .. 4 capacity): a number above its minimum.
    static bool FieldValid(int field, const std::string &text);

private:
    bool CheckAll();
    const TreeNode *variant_;
    LayerTexts fields_{};
    std::string si_;
    std::array<bool, 4> invalid_{};
    bool siInvalid_ = false;
    bool hint_ = false;
    bool panel_ = false;
};

} // namespace kv
