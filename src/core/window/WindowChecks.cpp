// The window's input check and the adjustment of its shading inputs.
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"
#include "core/platform/UiPort.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"

namespace {

struct FloatRule {
    std::string Label;
    std::string TBTWindow::*Field; // nullptr: horizon text `Index`
    int Index;
    Real Minimum, Maximum;
};

const std::vector<FloatRule> &TableA() {
    static const std::vector<FloatRule> rules = [] {
        using T = TBTWindow;
        std::vector<FloatRule> r = {
            {"General Settings - View factor to sky <Fsky>", &T::FSKY, 0, 0, 1},
            {"General Settings - Inside heat transfer coefficient <hsi>", &T::HSI, 0, 0.0001L,
             1000},
            {"General Settings - Outside heat transfer coefficient <hse>", &T::HSE, 0, 0.0001L,
             1000},
            {"General Settings - U-Value glazing <Ug>", &T::UGLAS, 0, 0, 1000},
            {"General Settings - U-Value frame <Uf>", &T::UFRM, 0, 0, 1000},
            {"General Settings - Frame percentage <Ff>", &T::FFRM, 0, 0, 100},
            {"General Settings - Inside solar distribution coefficient <fsi>", &T::FSI, 0, 0, 1},
            {"Shading - Window width <B>", &T::L, 0, 0.1L, 10000},
            {"Shading - Window height <H>", &T::H, 0, 0.1L, 10000},
            {"External shading - Shading factor <Fe>", &T::FS_EXT, 0, 0, 1},
            {"External shading - Additional thermal resistance <Re>", &T::RE_EXT, 0, 0, 1000},
            {"External shading - Additional shading factor <Fe>", &T::FSIMAX, 0, 0, 1},
            {"External shading - Additional thermal resistance <Re>", &T::RSIMAX, 0, 0, 1000},
            {"External shading - Max. total irradiation", &T::IMAX, 0, 0, 1300},
            {"External shading - Min. total irradiation", &T::IMIN, 0, 0, 1300},
            {"External shading - Max. zone temperature", &T::TMAX, 0, -10, 100},
        };
        for (int i = 0; i < 16; ++i) {
            const std::string n = std::to_string(i / 2 + 1);
            r.push_back({i % 2 == 0 ? "Horizontal shading - Distance <d" + n + ">"
                                    : "Horizontal shading - Shading-Height <h" + n + ">",
                         nullptr, i, 0, 10000});
        }
        const std::vector<FloatRule> rest = {
            {"Horizontal Shading - Ground-Distance <g>", &T::FS_DH, 0, 0, 10000},
            {"Overhang shading - Width overhang  <P>", &T::FS_OP, 0, 0, 10000},
            {"Overhang shading - Distance overhang <a>", &T::FS_Oa, 0, 0, 100},
            {"Overhang shading - Left distance <b1>", &T::FS_Ob1, 0, -100, 100},
            {"Overhang shading - Right distance <b2>", &T::FS_Ob2, 0, -100, 100},
            {"Sidewing shading - Length <P1>", &T::FS_SP1, 0, 0, 100},
            {"Sidewing shading - Distance <a1>", &T::FS_Sa1, 0, -100, 100},
            {"Sidewing shading - Distance <a1'>", &T::FS_Sa11, 0, -100, 100},
            {"Sidewing shading - Distance <b1>", &T::FS_Sb1, 0, 0, 100},
            {"Sidewing shading - Length <P2>", &T::FS_SP2, 0, 0, 100},
            {"Sidewing shading - Distance <a2>", &T::FS_Sa2, 0, -100, 100},
            {"Sidewing shading - Distance <a2'>", &T::FS_Sa22, 0, -100, 100},
            {"Sidewing shading - Distance <b2>", &T::FS_Sb2, 0, 0, 100},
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
    TBTWindow temporary;
    try {
        temporary.GetData(window);
    } catch (...) {
        // the check runs on what was taken over
    }
    temporary.CheckData(valid, messages);
    return valid;
}

void TBTWindow::CheckData(bool &valid, TTextList &messages) {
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
    // 2. and 3. Orientation and slope.
    if (kv::Trim(DEG_ORIENT).empty() || kv::Trim(DEG_SLOPE).empty()) {
        messages.push_back(
            "*  General Settings - Window orientation or slope  :  Unacceptable input");
        valid = false;
    } else {
        // A text that is no whole number is out of range as well.
        const auto orient = kv::ParseInt(DEG_ORIENT);
        if (ORIENT == -1 || !orient || *orient < 0 || *orient > 360) {
            messages.push_back("*  General Settings - Window-Orientation  :  Invalid input! "
                               "(Minimum = 0° / Maximum 360°)");
            valid = false;
        }
        const auto slope = kv::ParseInt(DEG_SLOPE);
        if (SLOPE == -1 || !slope || *slope < 0 || *slope > 120) {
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
    // 6. Table A.
    for (const FloatRule &r : TableA()) {
        const std::string &text =
            r.Field ? this->*r.Field : FS_Hor[static_cast<std::size_t>(r.Index)];
        CheckFloatRange(valid, text, messages, r.Label, r.Maximum, r.Minimum);
    }
    // 7. Fixed angle of incidence; a text that is no whole number would stop the conversion.
    if (kv::Trim(DEG_AI).empty()) {
        messages.push_back("*  General Settings / Optical Properties - Fixed angle of incidence  "
                           ":  Unacceptable input");
        valid = false;
    } else if (!kv::ParseInt(DEG_AI)) {
        CheckIntTextRange(valid, DEG_AI, 0, "General Settings - Fixed angle of incidence", messages,
                          2147483647LL);
    }
    // 8. Table B, column by column.
    for (std::size_t col = 0; col < 11; ++col)
        for (int row : TableBOrder)
            CheckFloatRange(valid, OPT[static_cast<std::size_t>(row)][col], messages,
                            TableBLabels[row], 1, 0);
    // 9. Table C.
    for (int i = 0; i < 3; ++i)
        CheckFloatRange(valid, EF[static_cast<std::size_t>(i)], messages,
                        "General Settings / Optical Properties - Front-Emissivity pane " +
                            std::to_string(i + 1) + " <Emis F>",
                        1, 0);
    for (int i = 0; i < 3; ++i)
        CheckFloatRange(valid, EB[static_cast<std::size_t>(i)], messages,
                        "General Settings / Optical Properties - Back-Emissivity pane " +
                            std::to_string(i + 1) + " <Emis B>",
                        1, 0);
    for (int i = 0; i < 2; ++i)
        CheckFloatRange(valid, D_GAP[static_cast<std::size_t>(i)], messages,
                        "General Settings / Optical Properties - Thickness gap " +
                            std::to_string(i + 1) + " <d>",
                        100, 0);
    for (int i = 0; i < 2; ++i)
        CheckFloatRange(valid, COND_GAP[static_cast<std::size_t>(i)], messages,
                        "General Settings / Optical Properties - Conductivity air gap " +
                            std::to_string(i + 1) + " <Cond>",
                        1000, 0);
    // 10.
    CheckSchedule(valid, messages);
}

void TBTWindow::CheckSchedule(bool &valid, TTextList &messages) {
    if (CHO_FS == 2 && TT.empty()) {
        kv::ShowMessage("Error Schedule Shading:  No Line(s) defined!\n\r");
        valid = false;
    }
    const kv::ScheduleOrderTexts order{
        "External Shading: Schedule <HOUR>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <DAY>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <WEEK>: \n\rSecond value must be greater than first value!"};
    for (std::size_t n = 0; n < TT.size(); ++n) {
        const std::string label = "External Shading: Schedule-Line " + std::to_string(n + 1);
        kv::CheckScheduleBounds(TT[n], label, valid, messages, order);
        CheckFloatRange(valid, TT[n].Value1, messages, label + " : Shading", 1, 0);
        CheckFloatRange(valid, TT[n].Value2, messages, label + " : Resistance", 100, 0);
    }
}

void TBTWindow::AdjustShadingInput(kv::TreeNode *node) {
    TData_Zone *zone = FindZoneOfNode(node);
    ClearProgramLock();
    if (Data.DegSlope != 90)
        Data.Horiz = Data.Overh = Data.Sidew = 0;
    const int zoneType = zone ? zone->ZONE_TYPE : 0;
    if (zoneType == 0 && Data.ChoFS == 4)
        Data.ChoFS = 1;
    if (Data.ChoFS == 4) {
        const auto azimuth = kv::ParseInt(DEG_ORIENT);
        const std::string value = SunscreenThreshold(zoneType, azimuth ? int(*azimuth) : 0);
        if (!value.empty())
            IMAX = IMIN = value;
    }
}
