#pragma once
// What the opaque element's editor shows as derived figures, built as data from the record:
// areas and window share, resistance and U-values, effective capacity, view factors and the
// condensation check's tables, masses and assessment. The window only copies these.
#include <string>
#include <vector>

#include "core/opaque/GlaserResults.h"
#include "core/opaque/OpaqueRecord.h"

struct OpakResultRows {
    // False when the first section has fewer than 2 or more than 100 sublayers: nothing is shown.
    bool Shown = false;

    // General Settings page.
    bool AreaError = false; // the windows are at least as large as the wall (labels in red)
    std::string labelACalc, lb_ElementArea, label_AWall, label_AFges, label_f, label_AAWges;
    bool PanelWindows = false;

    // Construction page.
    Real Uref = 0; // with the standard surface resistances 0.13 and 0.04
    std::string labelUmittel, labelU, labelRmittel;
    std::string CaptionSuffix; // after the element's name in the window caption
    std::string lb_Cwirk;

    // Shading page.
    std::string lb_VF_H, lb_VF_O, lb_VF_L, lb_VF_R, lb_VF_S, lb_VF_G;

    // Moisture page.
    bool GlaserShown = false;   // the check passed: tables, diagrams, masses and assessment
    std::string lb_RemNoGlaser; // the code's text when it did not; empty keeps the previous text
    GlaserPeriodView Period;
    GlaserMassRows Masses;
    std::vector<GlaserAssessmentLine> Assessment;
};

OpakResultRows BuildOpakResultRows(const S_Var_BT_opak &record, GlaserPeriod period);

// The construction's own values (R, U and the reference U with the caption's suffix) of a record
// whose sections were converted but not prepared for a run: what an editor shows at once when its
// construction changes before OK.
OpakResultRows OpakConstructionRows(const S_Var_BT_opak &record);

// The check's inputs of the record's current section (the standard climate while the record's
// standard settings are on), and its last results read back from the record.
GlaserInput OpakGlaserInput(const S_Var_BT_opak &record);
GlaserResult OpakGlaserResult(const S_Var_BT_opak &record);
