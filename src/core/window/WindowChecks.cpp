// The window's input check and the adjustment of its shading inputs.
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"
#include "core/platform/UiPort.h"
#include "core/window/WindowEditorRules.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"

namespace {

struct FloatRule {
    std::string Label;
    std::string TBTWindow::*Field; // nullptr: horizon text `Index`
    int Index;
    Real Minimum, Maximum;
    std::string Key; // the key line of the block; a horizon text gets its own
};

const std::vector<FloatRule> &TableA() {
    static const std::vector<FloatRule> rules = [] {
        using T = TBTWindow;
        std::vector<FloatRule> r = {
            {"General Settings - View factor to sky <Fsky>", &T::FSKY, 0, 0, 1, "FSKY"},
            {"General Settings - Inside heat transfer coefficient <hsi>", &T::HSI, 0, 0.0001L, 1000,
             "HSI"},
            {"General Settings - Outside heat transfer coefficient <hse>", &T::HSE, 0, 0.0001L,
             1000, "HSE"},
            {"General Settings - U-Value glazing <Ug>", &T::UGLAS, 0, 0, 1000, "UGLAS"},
            {"General Settings - U-Value frame <Uf>", &T::UFRM, 0, 0, 1000, "UFRM"},
            {"General Settings - Frame percentage <Ff>", &T::FFRM, 0, 0, 100, "FFRM"},
            {"General Settings - Inside solar distribution coefficient <fsi>", &T::FSI, 0, 0, 1,
             "FSI"},
            {"Shading - Window width <B>", &T::L, 0, 0.1L, 10000, "L"},
            {"Shading - Window height <H>", &T::H, 0, 0.1L, 10000, "H"},
            {"External shading - Shading factor <Fe>", &T::FS_EXT, 0, 0, 1, "FS_EXT"},
            {"External shading - Additional thermal resistance <Re>", &T::RE_EXT, 0, 0, 1000,
             "RE_EXT"},
            {"External shading - Additional shading factor <Fe>", &T::FSIMAX, 0, 0, 1, "FSIMAX"},
            {"External shading - Additional thermal resistance <Re>", &T::RSIMAX, 0, 0, 1000,
             "RSIMAX"},
            {"External shading - Max. total irradiation", &T::IMAX, 0, 0, 1300, "IMAX"},
            {"External shading - Min. total irradiation", &T::IMIN, 0, 0, 1300, "IMIN"},
            {"External shading - Max. zone temperature", &T::TMAX, 0, -10, 100, "TMAX"},
        };
        for (int i = 0; i < 16; ++i) {
            const std::string n = std::to_string(i / 2 + 1);
            r.push_back({i % 2 == 0 ? "Horizontal shading - Distance <d" + n + ">"
                                    : "Horizontal shading - Shading-Height <h" + n + ">",
                         nullptr, i, 0, 10000, (i % 2 == 0 ? "FS_Dh" : "FS_Hh") + n});
        }
        const std::vector<FloatRule> rest = {
            {"Horizontal Shading - Ground-Distance <g>", &T::FS_DH, 0, 0, 10000, "FS_DH"},
            {"Overhang shading - Width overhang  <P>", &T::FS_OP, 0, 0, 10000, "FS_OP"},
            {"Overhang shading - Distance overhang <a>", &T::FS_Oa, 0, 0, 100, "FS_Oa"},
            {"Overhang shading - Left distance <b1>", &T::FS_Ob1, 0, -100, 100, "FS_Ob1"},
            {"Overhang shading - Right distance <b2>", &T::FS_Ob2, 0, -100, 100, "FS_Ob2"},
            {"Sidewing shading - Length <P1>", &T::FS_SP1, 0, 0, 100, "FS_SP1"},
            {"Sidewing shading - Distance <a1>", &T::FS_Sa1, 0, -100, 100, "FS_Sa1"},
            {"Sidewing shading - Distance <a1'>", &T::FS_Sa11, 0, -100, 100, "FS_Sa11"},
            {"Sidewing shading - Distance <b1>", &T::FS_Sb1, 0, 0, 100, "FS_Sb1"},
            {"Sidewing shading - Length <P2>", &T::FS_SP2, 0, 0, 100, "FS_SP2"},
            {"Sidewing shading - Distance <a2>", &T::FS_Sa2, 0, -100, 100, "FS_Sa2"},
            {"Sidewing shading - Distance <a2'>", &T::FS_Sa22, 0, -100, 100, "FS_Sa22"},
            {"Sidewing shading - Distance <b2>", &T::FS_Sb2, 0, 0, 100, "FS_Sb2"},
        };
        r.insert(r.end(), rest.begin(), rest.end());
        return r;
    }();
    return rules;
}

const char *const TableBLabels[OptRowCount] = {
    "General Settings / Optical Properties - Transmission value <Tsol>",
    "General Settings / Optical Properties - Reflection value <Rsol (front)> ",
    "General Settings / Optical Properties - Reflection value <Rsol (back)>",
    "General Settings / Optical Properties - Absorption value pane 1 <Abs-1>",
    "General Settings / Optical Properties - Absorption value pane 2 <Abs-2>",
    "General Settings / Optical Properties - Absorption value pane 3 <Abs-3>",
    "General Settings / Optical Properties - Visual transmission value <Tvis>",
    "General Settings / Optical Properties - Visual reflection value <Rvis (front)>",
    "General Settings / Optical Properties - Visual reflection value <Rvis (back)>",
};
// Table order: TRN, TRNvis, REF_F, REF_Fvis, REF_B, REF_Bvis, ABS1, ABS2, ABS3.
const int TableBOrder[OptRowCount] = {OptTRN,      OptTRNvis, OptREF_F, OptREF_Fvis, OptREF_B,
                                      OptREF_Bvis, OptABS1,   OptABS2,  OptABS3};

} // namespace

std::string SunscreenThreshold(int zoneType, int azimuth) {
    const bool wide = azimuth >= 45 && azimuth <= 315;
    if (zoneType == 1)
        return wide ? "300" : "200";
    if (zoneType == 2)
        return wide ? "200" : "150";
    return {};
}

bool TBTWindow::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    bool valid = true;
    if (!dynamic_cast<IWindowEditor *>(window))
        kv::FatalAssert("pDialog", WindowModule, 0);
    // The check reads what an OK would store: where a rule greys a control, the element keeps
    // its own value (the sunscreen thresholds, the shading switches), which a blank record lacks.
    TBTWindow temporary = InputsOf(*this);
    try {
        temporary.GetData(window);
    } catch (...) {
        // the check runs on what was taken over
    }
    temporary.CheckData(valid, messages);
    return valid;
}

void TBTWindow::CheckData(bool &valid, TTextList &messages) { CheckInputs(valid, messages, true); }

void TBTWindow::CheckInputs(bool &valid, TTextList &messages, bool boxes) {
    // 1. Area.
    try {
        const Real area = EvalExpression(AREA);
        CheckFloatRange(valid, kv::FormatGeneral(area), messages, "General Settings - Window-Area",
                        1000000, 0);
    } catch (const kv::EvalError &e) {
        messages.push_back(std::string("*  General Settings - Area-Calculation: ") + e.what() +
                           " (AREA = " + AREA + ")");
        valid = false;
    }
    // 2. and 3. Orientation and slope, as the run takes them.
    const Direction direction = RunDirection();
    if (kv::Trim(direction.DegOrient).empty() || kv::Trim(direction.DegSlope).empty()) {
        messages.push_back(
            "*  General Settings - Window orientation or slope  :  Unacceptable input");
        valid = false;
    } else {
        // A text that is no whole number is named by its key; the range is checked otherwise.
        const auto orient = kv::ParseInt(direction.DegOrient);
        const auto slope = kv::ParseInt(direction.DegSlope);
        if (!orient)
            CheckIntTextKey(valid, direction.DegOrient, 0, "General Settings - Window-Orientation",
                            "DEG_ORIENT", messages, 360);
        else if (direction.Orient == -1 || *orient < 0 || *orient > 360) {
            messages.push_back("*  General Settings - Window-Orientation  :  Invalid input! "
                               "(Minimum = 0° / Maximum 360°)");
            valid = false;
        }
        if (!slope)
            CheckIntTextKey(valid, direction.DegSlope, 0, "General Settings - Window-Slope",
                            "DEG_SLOPE", messages, 120);
        else if (direction.Slope == -1 || *slope < 0 || *slope > 120) {
            messages.push_back("*  General Settings - Window-Slope  :  Invalid input! "
                               "(Minimum = 0° / Maximum 120°)");
            valid = false;
        }
    }
    // 4. and 5.
    if (CHOICE == -1) {
        messages.push_back("*  General Settings - Window Library  :  Invalid choice");
        valid = false;
    }
    if (NPANE < 1) {
        messages.push_back("*  General Settings - Optical Properties  :  Invalid input! (No. of "
                           "window-panes less than 1)");
        valid = false;
    } else if (NPANE > 3) {
        messages.push_back("*  General Settings - Optical Properties  :  Invalid input! (No. of "
                           "window-panes more than 3)");
        valid = false;
    }
    // A shading choice the window's list does not have would run as no shading at all.
    if (CHO_FS < 0 || CHO_FS > 4) {
        messages.push_back("*  External shading - Shading control  :  Invalid choice");
        valid = false;
    }
    // 6. Table A.
    for (const FloatRule &r : TableA()) {
        const std::string &text =
            r.Field ? this->*r.Field : FS_Hor[static_cast<std::size_t>(r.Index)];
        CheckFloatKey(valid, text, messages, r.Label, r.Key, r.Maximum, r.Minimum);
    }
    CheckProjectionDistances(valid, messages);
    // 7. Fixed angle of incidence; a text that is no whole number would stop the conversion.
    if (kv::Trim(DEG_AI).empty()) {
        messages.push_back("*  General Settings / Optical Properties - Fixed angle of incidence  "
                           ":  Unacceptable input");
        valid = false;
    } else if (!kv::ParseInt(DEG_AI)) {
        CheckIntTextKey(valid, DEG_AI, 0, "General Settings - Fixed angle of incidence", "DEG_AI",
                        messages, 2147483647LL);
    }
    // 8. Table B, column by column; a list value is named by its key and its place in the list.
    for (std::size_t col = 0; col < 11; ++col)
        for (int row : TableBOrder)
            CheckFloatKey(
                valid, OPT[static_cast<std::size_t>(row)][col], messages, TableBLabels[row],
                std::string(WindowOpticalKeys[row]) + " value " + std::to_string(col + 1), 1, 0);
    // 9. Table C.
    for (int i = 0; i < 3; ++i)
        CheckFloatKey(valid, EF[static_cast<std::size_t>(i)], messages,
                      "General Settings / Optical Properties - Front-Emissivity pane " +
                          std::to_string(i + 1) + " <Emis F>",
                      "eF" + std::to_string(i + 1), 1, 0);
    for (int i = 0; i < 3; ++i)
        CheckFloatKey(valid, EB[static_cast<std::size_t>(i)], messages,
                      "General Settings / Optical Properties - Back-Emissivity pane " +
                          std::to_string(i + 1) + " <Emis B>",
                      "eB" + std::to_string(i + 1), 1, 0);
    // The panes the glazing has: the editor replaces a thickness or a conductance of 0 or below
    // as the user types it; one from a file is refused, and so is one no pane can have.
    const int panes = NPANE >= 1 && NPANE <= 3 ? NPANE : 0;
    for (int i = 0; i < panes; ++i) {
        const std::string n = std::to_string(i + 1);
        CheckPositiveFloatKey(valid, D[static_cast<std::size_t>(i)], messages,
                              "General Settings / Optical Properties - Thickness pane " + n +
                                  " <d>",
                              "D" + n, MaxPaneThickness);
        CheckPositiveFloatKey(valid, RINV[static_cast<std::size_t>(i)], messages,
                              "General Settings / Optical Properties - Thermal conductance pane " +
                                  n + " <1/R>",
                              "1/R" + n, MaxPaneConductance);
    }
    for (int i = 0; i < 2; ++i)
        CheckFloatKey(valid, D_GAP[static_cast<std::size_t>(i)], messages,
                      "General Settings / Optical Properties - Thickness gap " +
                          std::to_string(i + 1) + " <d>",
                      "D_GAP" + std::to_string(i + 1), 100, 0);
    for (int i = 0; i < 2; ++i)
        CheckFloatKey(valid, COND_GAP[static_cast<std::size_t>(i)], messages,
                      "General Settings / Optical Properties - Conductivity air gap " +
                          std::to_string(i + 1) + " <Cond>",
                      "COND_GAP" + std::to_string(i + 1), 1000, 0);
    // 10.
    CheckSchedule(valid, messages, boxes);
}

void TBTWindow::CheckProjectionDistances(bool &valid, TTextList &messages) const {
    // The editor corrects a negative distance beyond the window's size as it is typed; from a
    // file such a distance is refused with the editor's words.
    struct Limit {
        bool on;
        const std::string &text, &size;
        Real share;
        const char *label, *message;
    };
    const Limit limits[] = {
        {OVERH == 1, FS_Ob1, L, 1, "Overhang shading - Left distance <b1>", OverhangB1LimitText},
        {OVERH == 1, FS_Ob2, L, 1, "Overhang shading - Right distance <b2>", OverhangB2LimitText},
        {SIDEW == 1, FS_Sa1, H, 0.5L, "Sidewing shading - Distance <a1>", FinA1LimitText},
        {SIDEW == 1, FS_Sa2, H, 0.5L, "Sidewing shading - Distance <a2>", FinA2LimitText},
    };
    for (const Limit &l : limits) {
        const auto value = kv::ParseReal(l.text);
        const auto size = kv::ParseReal(l.size);
        if (!l.on || !value || !size || !NegativeDistanceCorrection(*value, *size * l.share))
            continue;
        const std::string message = l.message;
        messages.push_back("*  " + std::string(l.label) + "  :  " +
                           message.substr(0, message.find("\r\n")));
        valid = false;
    }
}

void TBTWindow::CheckSchedule(bool &valid, TTextList &messages, bool boxes) {
    if (CHO_FS == 2 && TT.empty()) {
        // Listed with the other findings, so the check's box names it.
        messages.push_back(boxes ? "Error Schedule Shading:  No Line(s) defined!"
                                 : WindowScheduleWithoutLinesText);
        valid = false;
    }
    const kv::ScheduleOrderTexts order{
        "External Shading: Schedule <HOUR>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <DAY>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <WEEK>: \n\rSecond value must be greater than first value!"};
    for (std::size_t n = 0; n < TT.size(); ++n) {
        const std::string label = "External Shading: Schedule-Line " + std::to_string(n + 1);
        kv::CheckScheduleBounds(TT[n], label, valid, messages, order);
        CheckFloatKey(valid, TT[n].Value1, messages, label + " : Shading", "TT", 1, 0);
        CheckFloatKey(valid, TT[n].Value2, messages, label + " : Resistance", "TT", 100, 0);
    }
}

void TBTWindow::AdjustShadingInput(kv::TreeNode *) {
    ClearProgramLock();
    // What the run takes of the shading switches, the control and its thresholds is decided where
    // the record is prepared (PrepareWindowRecord), for every path alike: the texts keep what was
    // typed.
}
