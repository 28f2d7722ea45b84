/*
 * Works out what a zone's form shows, as plain data: maps keyed by control name for visibility,
 * enabling, text and colours, plus the points of its charts. ZoneFormRules derives the form's
 * state from its settings and may move the evaluation page; the text functions word the figures
 * computed in ZoneEvaluation, and the chart functions turn rows and limits into points. Within a
 * function a later entry for a control replaces an earlier one, so the rules often set a default
 * first and then correct it. The order of the statements therefore matters.
 */
#include "core/zone/ZoneFormRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/base/Numbers.h"
#include "core/results/ResultTable.h"
#include "core/zone/ZoneEvaluation.h"

namespace {
constexpr int Red = RgbColour(255, 0, 0);
constexpr int Blue = RgbColour(0, 0, 255);
constexpr int Black = 0;
constexpr int Grey = RgbColour(96, 96, 96);
constexpr int LightGrey = RgbColour(214, 214, 214);
constexpr int White = RgbColour(255, 255, 255);

// Sets one flag for a whole group. The rules call it repeatedly for the same names, first to hide
// a group and then to show part of it, and the last call wins.
void Show(ZoneFormState &s, std::initializer_list<const char *> names, bool visible) {
    for (const char *n : names)
        s.Visible[n] = visible;
}

// The same range for which OverTempReference has its own temperatures and EvaluateSimplifiedProof
// has table values.
bool ValidRegion(int region) { return region >= 0 && region <= 2; }

// Joined with line breaks into one text when comfort is on. The columns are lined up with spaces
// inside the strings, so changing a text shifts its value.
const char *const ComfortMemo[] = {
    "==============================================",
    "Clothing ensemble                              Clothing factor [clo]",
    "==============================================",
    "Nude                                                                          0.0",
    "Shorts                                                                         0.1",
    "Light summer clothing (long light-weight-trousers,",
    "open neck shirt with short sleeves)                             0.5",
    "Light working ensemble (Athletic shorts,",
    "woolen socks, cotton work shirt, work trousers)         0.6",
    "Light outdoor sportswear (Cotton shirt, trousers,",
    "T-shirt, shorts, socks, shoes, single ply poplin jacket)  0.9",
    "Working clothes                                                          0.8",
    "Typical business suit                                                   1.0",
    "Typical indoor winter clothing combination                  1.0",
    "Heavy traditional European business suit                    1.5",
    "(add 5% for tie or turtleneck)",
    " ",
    "==============================================",
    "Metabolic Rate                                                          [met]",
    "==============================================",
    "Seated, relaxed                                                          1.0",
    "Seated, light work (office, home, school, laboratory)  1.2",
    "Standing, light work",
    "(Shopping, laboratory, light factory work)                    1.6",
    "Standing, moderate work (Sale activity,",
    "housework, operating of a machine)                           2.0",
    "Walking, 2 km/h                                                         1.9",
    "Walking, 3 km/h                                                         2.4",
    "Walking, 4 km/h                                                         2.8",
    "Walking, 5 km/h                                                         3.4",
    "==============================================",
    "",
    "(all values according to EN ISO 7730)"};
} // namespace

// Rows are lower and upper limit of the heating period, then lower and upper of the cooling
// period; columns are the categories. ZoneFormRules pairs the rows with the preset's columns by
// index and writes only the first two when the cooling limits are adaptive, so the order has to
// stay.
const std::array<std::array<const char *, 3>, 4> ComfortLimitEditNames = {{
    {"edit_uGW_HP_Kat_I", "edit_uGW_HP_Kat_II", "edit_uGW_HP_Kat_III"},
    {"edit_oGW_HP_Kat_I", "edit_oGW_HP_Kat_II", "edit_oGW_HP_Kat_III"},
    {"edit_uGW_CP_Kat_I", "edit_uGW_CP_Kat_II", "edit_uGW_CP_Kat_III"},
    {"edit_oGW_CP_Kat_I", "edit_oGW_CP_Kat_II", "edit_oGW_CP_Kat_III"},
}};

// Returns false and leaves row alone for a room type without a preset, 0 among them.
bool ComfortPresetOf(int roomType, ComfortPresetRow &row) {
    if (roomType < 1 || roomType > 10)
        return false;
    const int line = roomType <= 2 ? roomType - 1 : roomType <= 8 ? 2 : roomType - 6;
    // Kept as text, so that the fields show the values exactly as written here, 21 beside 17.5.
    // The braces fill ComfortPresetRow in the order of its fields.
    static const ComfortPresetRow Table[5] = {
        {{"21", "20", "18"}, {"25", "25", "25"}, {"23.5", "23", "22"}, {"25.5", "26", "27"}},
        {{"18", "16", "14"}, {"25", "25", "25"}, {"22", "22", "22"}, {"25.5", "26", "27"}},
        {{"21", "20", "19"}, {"23", "24", "25"}, {"23.5", "23", "22"}, {"25.5", "26", "27"}},
        {{"19", "17.5", "16.5"},
         {"21", "22.5", "23.5"},
         {"22.5", "21.5", "21"},
         {"24.5", "25.5", "26"}},
        {{"17.5", "16", "15"}, {"20.5", "22", "23"}, {"22", "21", "20"}, {"24", "25", "26"}},
    };
    row = Table[line];
    return true;
}

// Splits the operating hours of a run between the two periods. The run's end hour is excluded
// while both cooling bounds are included, and each operating hour counts in exactly one period. If
// the cooling end lies before its start, all of them count as heating hours.
void CountPeriodWorkHours(const std::vector<std::uint8_t> &operatingHours, int runStartHour,
                          int runEndHour, int coolingStart, int coolingEnd, int &coolingHours,
                          int &heatingHours) {
    coolingHours = 0;
    heatingHours = 0;
    const int last = static_cast<int>(operatingHours.size());
    // Cut to the hours for which flags exist, so a negative start or an end past the vector reads
    // nothing outside it.
    for (int h = std::max(0, runStartHour); h < runEndHour && h < last; ++h) {
        if (operatingHours[static_cast<std::size_t>(h)] != 1)
            continue;
        if (coolingStart <= h && h <= coolingEnd)
            ++coolingHours;
        else
            ++heatingHours;
    }
}

ZoneFormState ZoneFormRules(const ZoneFormInput &in) {
    ZoneFormState s;
    // The page the form should show starts as the one asked for; the rules below may replace it,
    // and the rest of the function follows this copy.
    s.Evaluation = in.Evaluation;
    Show(
        s,
        {"panel_ScheduleHelp1", "panel_ScheduleHelp2", "img_Sun", "lb_Sun", "img_Sun1", "img_Sun2"},
        false);

    // Air capacitance: fixed, or following the zone temperature.
    Show(s, {"edit_Cair", "lb_cr1", "lb_cr2", "lb_cr3"}, in.RhoC);
    s.Visible["lb_cr4"] = !in.RhoC;

    // Zone type; without one there is no DIN 4108-2 evaluation to show.
    if (in.ZoneType == 0) {
        Show(s, {"img_WG", "img_NWG", "Bevel8", "img_WG2", "img_NWG2"}, false);
        s.Text["lb_ZoneType"] = ":";
        // Page 0 needs a zone type, so the form moves to page 1, but only while the evaluation is
        // on view.
        if (s.Evaluation == 0 && in.EvaluationShown)
            s.Evaluation = 1;
    }
    // Page 2 is shown only for runs with one step per hour; finer runs are moved to page 1.
    if (in.StepsPerHour > 1 && s.Evaluation == 2 && in.EvaluationShown)
        s.Evaluation = 1;
    if (in.ZoneType == 1 || in.ZoneType == 2) {
        const bool residential = in.ZoneType == 1;
        Show(s, {"img_WG", "img_WG2"}, residential);
        Show(s, {"img_NWG", "img_NWG2"}, !residential);
        s.Visible["Bevel8"] = true;
        s.Text["lb_ZoneType"] = residential ? ": Residential" : ": Non-residential";
        // This warning survives to the end: page 0 rewrites the label only for a valid region.
        if (!ValidRegion(in.ClimateRegion)) {
            s.Colour["lb_ClimateRefValue1"] = Red;
            s.Text["lb_ClimateRefValue1"] = "Invalid climate region!     Reference-temperature:";
        }
    }

    // Solar distribution.
    if (in.GeoSurf) {
        s.Text["lb_AutoGeoSurf"] = "Automatic distribution of incoming solar radiation to all "
                                   "inside- surfaces (area-weighted distribution).";
        s.Visible["lb_Warning_Aai"] = false;
    } else {
        s.Text["lb_AutoGeoSurf"] =
            "User distribution of incoming solar radiation to all inside- surfaces. Sum of all "
            "inside surface distribution factors within a zone must be 100%. (Sum fs(i) = 1.0)";
    }

    // Heating: a constant set temperature, a schedule, or the external file.
    bool tth = in.TTH, hfile = in.HFile;
    s.Visible["panel_SetHeating"] = in.HL;
    Show(s, {"edit_Qzh", "lb_HeatingLoad"}, in.LHL);
    // The constant temperature goes first and clears hfile, so it wins when both boxes are ticked.
    // Local copies are used because each decision feeds the next.
    if (tth) {
        hfile = false;
        s.Checked["chk_HFile"] = false;
        s.Enabled["chk_HFile"] = false;
        s.Visible["panel_TTH"] = false;
        s.Visible["panel_SetTempH"] = true;
    } else {
        s.Enabled["chk_HFile"] = true;
        s.Visible["panel_TTH"] = true;
        s.Visible["panel_SetTempH"] = false;
        s.Visible["img_Sun1"] = in.DaylightSaving;
    }
    // Reached only without a constant temperature. It has to follow the block above, which has
    // just made panel_TTH visible for the schedule.
    if (hfile) {
        tth = false;
        s.Checked["chk_TTH"] = false;
        Show(s, {"panel_TTH", "panel_SetTempH"}, false);
        Show(s, {"combo_HFile", "lb_CH1"}, in.ExtFile);
    } else {
        Show(s, {"combo_HFile", "lb_CH1"}, false);
    }
    Show(s, {"combo_HPFile", "lb_CH2"}, in.HPFile && in.ExtFile);
    // One notice serves both uses of the external file, the set temperature and HPFile, so it
    // appears when either wants the file and none is there.
    s.Visible["lb_NoExtFileH"] = (hfile || in.HPFile) && !in.ExtFile;

    // Cooling likewise; the ambient-dependent set temperature needs the constant one.
    bool ttc = in.TTC, cfile = in.CFile, tcte = in.TcTe;
    s.Visible["panel_SetCooling"] = in.CL;
    Show(s, {"edit_Qzc", "lb_CoolingLoad"}, in.LCL);
    s.Enabled["TTcCopyClipboard"] = false;
    // Same precedence as for heating. The ambient-dependent set temperature is open to the user
    // only in this branch; the other one clears tcte and unticks its box.
    if (ttc) {
        cfile = false;
        s.Checked["chk_CFile"] = false;
        s.Enabled["chk_CFile"] = false;
        s.Visible["panel_TTC"] = false;
        s.Visible["panel_SetTempC"] = true;
        s.Enabled["chk_TcTe"] = true;
    } else {
        s.Enabled["chk_CFile"] = true;
        s.Visible["panel_TTC"] = true;
        s.Visible["panel_SetTempC"] = false;
        s.Enabled["TTcCopyClipboard"] = true;
        tcte = false;
        s.Checked["chk_TcTe"] = false;
        s.Enabled["chk_TcTe"] = false;
        s.Visible["img_Sun2"] = in.DaylightSaving;
    }
    // The external file replaces the schedule shown just before, so both set-temperature panels
    // are hidden again. The file list and the notice that no file is there exclude each other.
    if (cfile) {
        s.Checked["chk_TTC"] = false;
        Show(s, {"panel_TTC", "panel_SetTempC"}, false);
        tcte = false;
        s.Checked["chk_TcTe"] = false;
        s.Enabled["chk_TcTe"] = false;
        s.Visible["lb_NoExtFileC"] = !in.ExtFile;
        Show(s, {"combo_CFile", "lb_CC"}, in.ExtFile);
    } else {
        Show(s, {"lb_NoExtFileC", "combo_CFile", "lb_CC"}, false);
    }
    // Comes after both blocks, because either of them may have cleared tcte although the input had
    // it set.
    s.Visible["panel_TcTe"] = tcte;
    s.Text["ts_HeatCool"] = std::string(in.HL ? " Heating = ON " : " Heating = OFF ") + "|" +
                            (in.CL ? " Cooling = ON " : " Cooling = OFF ");

    // Comfort.
    s.Text["ts_Comfort"] = in.Comfort ? " Comfort = ON " : " Comfort = OFF ";
    Show(s, {"panel_Comfort", "panel_PMV_SWS", "StaticText25"}, in.Comfort);
    s.Enabled["MenuItemTQ3"] = in.Comfort;
    s.Enabled["MenuItemTQ4"] = in.Comfort;
    if (in.Comfort) {
        std::string memo;
        // The line break goes in front of every line but the first, which is recognised by the
        // memo still being empty. That works because the first line has text.
        for (const char *line : ComfortMemo)
            memo += std::string(memo.empty() ? "" : "\n") + line;
        s.Text["memo_Comfort"] = memo;
    } else {
        // With comfort off the two menu items are unticked as well as disabled, so that neither
        // stays chosen without comfort results.
        s.Checked["MenuItemTQ3"] = false;
        s.Checked["MenuItemTQ4"] = false;
    }

    // The carpet's quantities, the external columns after a separator.
    s.CarpetItems = {
        "Tz     : Zone air temperature [°C]",     "Te    : Ambient air temperature [°C]",
        "Top  : Operative zone temperature [°C]", "PMV : Predicted mean vote [-]",
        "PPD : Predicted percentage dissat. [%]", "Qh    : Zone heating demand [W]",
        "Qc    : Zone cooling demand [W]"};
    // The fixed quantities take positions 0 to 6 and the separator 7, so the first external column
    // stands at 8. A change to the fixed list shifts all of them.
    if (in.ExtFile) {
        s.CarpetItems.push_back("--------- Data from external file -----------------");
        for (const std::string &t : in.ExtColumnTitles)
            s.CarpetItems.push_back(t);
    }

    // The constant of the running mean matters only against it.
    s.Visible["panel_aTRm"] = in.TopAgainst == 0;

    // The evaluation page.
    const bool valid = ValidRegion(in.ClimateRegion);
    // Tests the page after the moves above, not the one in the input; otherwise a zone without a
    // type could still get this page's settings.
    if (s.Evaluation == 0) {
        Show(s, {"chart_DIN16798", "chart_DIN16798a", "panel_Din_16798a", "panel_Temp1a"}, false);
        Show(s, {"img_Sun", "lb_Sun"}, in.DaylightSaving);
        s.Text["panel_HeaderDIN"] =
            "Evaluation According to DIN 4108-2 : 2013  (Summer Heat Protection)";
        s.Visible["panel_Din_4108a"] = true;
        if (valid) {
            static const char *const Captions[] = {"Climate region : A  (TRY-Region 2)",
                                                   "Climate region : B  (TRY-Region 4)",
                                                   "Climate region : C  (TRY-Region 12)"};
            s.Text["lb_ClimateRefValue1"] = Captions[in.ClimateRegion];
            s.Colour["lb_ClimateRefValue1"] = Black;
            s.Enabled["edit_ClimateRefValue"] = false;
            s.Fill["edit_ClimateRefValue"] = LightGrey;
            // The region's reference is the zone's only where the zone's type gives it one (as
            // the zone's own defaults do); a zone without evaluation keeps what it holds.
            if (in.ZoneType == 1 || in.ZoneType == 2)
                s.Text["edit_ClimateRefValue"] = std::to_string(25 + in.ClimateRegion);
            // The region fixes the reference, so field and slider are locked. 25 plus the region
            // gives 25, 26 or 27, the same values as OverTempReference, and the two have to change
            // together. Unlike the text, the slider is set even for a zone without a type.
            s.Enabled["scrollBar_TRef"] = false;
            s.SliderSet = true;
            s.SliderPosition = 25 + in.ClimateRegion;
        } else {
            s.Enabled["edit_ClimateRefValue"] = true;
            s.Fill["edit_ClimateRefValue"] = White;
            s.Enabled["scrollBar_TRef"] = true;
            // Only a whole number moves the slider; any other text leaves it where it is.
            const std::string &t = in.ReferenceText;
            std::size_t used = 0;
            // Keeps out what std::stoi would take or cut short, such as leading blanks, a plus
            // sign or "25.5". A minus inside still passes: "25-3" converts to 25 with 2 of 4
            // characters used, so SliderSet becomes false.
            if (!t.empty() && t.find_first_not_of("-0123456789") == std::string::npos) {
                // A lone minus sign or a number too large for int makes std::stoi throw, and the
                // slider then stays where it is.
                try {
                    s.SliderPosition = std::stoi(t, &used);
                    s.SliderSet = used == t.size();
                } catch (...) {
                    s.SliderSet = false;
                }
            }
        }
        if (in.ZoneType == 1 || in.ZoneType == 2) {
            const bool residential = in.ZoneType == 1;
            s.Text["lb_DIN4108"] = residential
                                       ? "Max. permissible value for residential zones:"
                                       : "Max. permissible value for non-residential zones:";
            s.Colour["lb_DIN4108"] = Black;
            // With a valid region the limit follows from the zone type, 1200 or 500, and is
            // locked; otherwise the user enters it and the text is left alone.
            s.Enabled["edit_maxOTH"] = !valid;
            s.Fill["edit_maxOTH"] = valid ? LightGrey : White;
            if (valid)
                s.Text["edit_maxOTH"] = residential ? "1200" : "500";
            // The degree hours are counted within operating time only, so without it a
            // non-residential zone shows empty results and zero hours.
            if (!residential && !in.OperatingHoursDefined) {
                s.Text["lb_Kh_Tz"] = "";
                s.Text["lb_Kh_Top"] = "";
                s.Text["lb_TotNutzStd2"] = "0";
            }
        }
    } else if (s.Evaluation == 1) {
        s.ComfortPeriodSet = true;
        // Start and end are worked out before the hours are counted, because CountPeriodWorkHours
        // splits the run by them.
        s.CoolingStartHour = CoolingStartHourOf(in.StartDD, in.StartMM);
        s.CoolingEndHour = CoolingEndHourOf(in.EndDD, in.EndMM);
        s.Text["lb_StartHour"] = std::to_string(s.CoolingStartHour);
        s.Text["lb_EndHour"] = std::to_string(s.CoolingEndHour);
        // Without operating flags nothing is counted, and the two labels show the counts the state
        // began with.
        if (in.OperatingHours)
            CountPeriodWorkHours(*in.OperatingHours, in.RunStartHour, in.RunEndHour,
                                 s.CoolingStartHour, s.CoolingEndHour, s.CoolingPeriodWorkHours,
                                 s.HeatingPeriodWorkHours);
        s.Text["lb_NutzStd_CP"] = std::to_string(s.CoolingPeriodWorkHours);
        s.Text["lb_NutzStd_HP"] = std::to_string(s.HeatingPeriodWorkHours);
        s.Text["panel_HeaderDIN"] = "Evaluation According to DIN EN 15251 : 2012";
        Show(s, {"panel_Din_4108a", "panel_Temp1a", "panel_LimitsHPb", "panel_LimitsCPb"}, false);
        // This is the full set of controls for the page; the branches below take away what a
        // cooling system or chart choice does not use.
        Show(s, {"panel_Din_16798a", "combo_DINType", "panel_LimitsHPa", "panel_LimitsCPa"}, true);
        s.Height["panel_Din_16798b"] = 178;
        // 0 or less means fixed limits, drawn over time in chart_DIN16798a. Above 0 the limits are
        // adaptive and drawn over an outdoor temperature in chart_DIN16798.
        if (in.CoolingSystem <= 0) {
            s.Visible["chart_DIN16798"] = false;
            s.Visible["chart_DIN16798a"] = true;
            s.Visible["combo_TopTrmTe"] = false;
            // Room type 0 has no preset, so the panels for limits of one's own appear. Under
            // adaptive limits only the heating one does, further down.
            if (in.RoomType == 0)
                Show(s, {"panel_LimitsHPb", "panel_LimitsCPb"}, true);
        } else {
            s.Visible["chart_DIN16798"] = true;
            s.Visible["chart_DIN16798a"] = false;
            s.Visible["combo_TopTrmTe"] = true;
            // Against the plain outdoor temperature the limit panels and the type choice are
            // hidden and the panel shrinks from 178 to 50.
            if (in.TopAgainst == 1) {
                Show(s, {"combo_DINType", "panel_LimitsCPa", "panel_LimitsHPa"}, false);
                s.Height["panel_Din_16798b"] = 50;
                s.Text["chart_DIN16798.axis"] = "Outside temperature  Te [°C]";
            } else {
                s.Text["chart_DIN16798.axis"] =
                    "Sliding average of the outside temperature  Trm [°C]";
            }
            if (in.RoomType == 0)
                s.Visible["panel_LimitsHPb"] = true;
        }
    } else {
        // Any page other than 0 and 1 ends up here, not just 2.
        s.Text["panel_HeaderDIN"] = "Temperature Frequency Distribution";
        s.Visible["panel_Temp1a"] = true;
        Show(s, {"panel_Din_4108a", "panel_Din_16798a"}, false);
        if (!in.OperatingHoursDefined)
            s.Text["lb_TotNutzStd1"] = "0";
    }
    // A room type's limits are a choice the user makes: the evaluation shows and the zone keeps
    // the limits the fields hold, whatever room type a file names beside them. A free-running
    // zone (adaptive limits) fixes only the heating period's, except for living rooms.
    ComfortPresetRow preset;
    if (in.RoomTypePicked && ComfortPresetOf(in.RoomType, preset)) {
        // In the order of the rows of ComfortLimitEditNames, which the loop below relies on.
        const std::array<const std::array<std::string, 3> *, 4> columns = {
            &preset.LowerHP, &preset.UpperHP, &preset.LowerCP, &preset.UpperCP};
        // For example, room type 3 with cooling system 2 fills only the two heating rows, 6
        // fields, and leaves the cooling fields as they are; room type 1 fills all 12.
        const int written = in.CoolingSystem <= 0 || in.RoomType == 1 ? 4 : 2;
        for (int column = 0; column < written; ++column)
            for (int c = 0; c < 3; ++c)
                s.Text[ComfortLimitEditNames[column][c]] = (*columns[column])[c];
    }
    for (const char *n : {"MenuItemCarp2", "MenItem3D_Copy", "MenuItem0", "MenuItem6", "MenuItem15",
                          "MenuItem11", "CopyClipboard"})
        s.Enabled[n] = true;
    return s;
}

// Fills the general page from the zone's totals. Labels get their neutral colour and the warnings
// are hidden first, so that a warning from an earlier call does not linger once its cause is gone.
ZoneFormState GeneralSummary(const ZoneSummaryInput &in) {
    ZoneFormState s;
    s.Text["edit_VzData"] = kv::FormatFixed(in.VZ, 2);
    s.Text["lb_Vz"] = kv::FormatFixed(in.VZ, 1);
    // The volume turns red at 0.1 or less, marking a zone that has practically none.
    s.Colour["lb_Vz"] = in.VZ <= 0.1L ? Red : Grey;
    s.Text["edit_ANz_Data"] = kv::FormatFixed(in.AN, 2);
    s.Text["lb_ANz"] = kv::FormatFixed(in.AN, 1);

    // Both label lists follow the index order of KindArea and KindFsi, so an element kind has to
    // hold the same position in all four.
    static const char *const AreaLabels[5] = {"lb_Ages_external", "lb_Ages_win", "lb_Ages_boundary",
                                              "lb_Ages_internal", "lb_Ages_adjacent"};
    static const char *const FsiLabels[5] = {"lb_Aai_external", "lb_Aai_win", "lb_Aai_boundary",
                                             "lb_Aai_internal", "lb_Aai_adjacent"};
    for (std::size_t i = 0; i < 5; ++i) {
        s.Text[AreaLabels[i]] = kv::FormatFixed(in.KindArea[i], 1) + " [m²]";
        s.Text[FsiLabels[i]] = kv::FormatFixed(100 * in.KindFsi[i], 1) + " [%]";
    }
    s.Text["lb_Ages_total"] = kv::FormatFixed(in.AreaTotal, 1) + " [m²]";
    for (const char *n : {"lb_Aai_total", "lb_Sum", "lb_Sum_fsi"})
        s.Colour[n] = Grey;
    Show(s, {"lb_Warning_Aai", "lb_Sum", "lb_Sum_fsi"}, false);
    // Under automatic distribution the total is the sum of the shares per kind and is not checked;
    // only factors set by the user go through CheckFsiSum.
    if (in.GeoSurf) {
        Real sum = 0;
        for (Real f : in.KindFsi)
            sum += f;
        s.Text["lb_Aai_total"] = kv::FormatFixed(100 * sum, 1) + " [%]";
    } else {
        Show(s, {"lb_Sum", "lb_Sum_fsi"}, true);
        s.Text["lb_Aai_total"] = kv::FormatFixed(100 * in.FsiTotal, 1) + " [%]";
        // Rounded to four decimals first, as in CheckFsiSum, and then shown with three.
        const Real rounded = std::strtold(kv::FormatFixed(in.FsiTotal, 4).c_str(), nullptr);
        s.Text["lb_Sum_fsi"] = "fsi = " + kv::FormatFixed(rounded, 3);
        const FsiSumState state = CheckFsiSum(in.FsiTotal);
        if (state != FsiSumState::Exact) {
            const bool over = state == FsiSumState::Over;
            const int colour = over ? Red : Blue;
            for (const char *n : {"lb_Aai_total", "lb_Sum", "lb_Sum_fsi", "lb_Warning_Aai"})
                s.Colour[n] = colour;
            // Written again with two decimals so that a small deviation can be seen: 0.9996 would
            // read 100.0 % with one decimal beside a warning, but reads 99.96 % here.
            s.Text["lb_Aai_total"] = kv::FormatFixed(100 * in.FsiTotal, 2) + " [%]";
            s.Visible["lb_Warning_Aai"] = true;
            s.Text["lb_Warning_Aai"] =
                std::string(over ? "ERROR: Sum of solar distribution factor > 100%."
                                 : "WARNING: Sum of solar distribution factor < 100%.") +
                "                                 Check < fsi > - values in all element forms !!!";
        }
    }

    for (const char *n : {"lb_TotNutzStd1", "lb_TotNutzStd2", "lb_TotNutzStd3"})
        s.Text[n] = std::to_string(in.OperatingHourCount);
    // The run's hour counter stands one above the hours it stepped through.
    for (const char *n : {"lb_TotStd1", "lb_TotStd2", "lb_TotStd3"})
        s.Text[n] = std::to_string(std::max(0, in.HourCount - 1));
    // The hours always stand with their caption and unit; only the warning comes and goes.
    Show(s, {"lb_WorkingTimes1", "lb_WorkingTimes3"}, true);
    // No operating hours at all outranks the plausibility check below, which has its own wording.
    if (in.OperatingHourCount == 0) {
        s.Visible["lb_WorkingTimes2"] = true;
        s.Text["lb_WorkingTimes2"] =
            "Operating hours must be defined in the form <Internal Gains> !!!";
    } else {
        s.Visible["lb_WorkingTimes2"] = false;
        // A residential zone is expected to operate in all 8760 hours and a non-residential one in
        // fewer; other zone types are not checked.
        if ((in.ZoneType == 1 && in.OperatingHourCount != 8760) ||
            (in.ZoneType == 2 && in.OperatingHourCount == 8760)) {
            s.Visible["lb_WorkingTimes2"] = true;
            s.Text["lb_WorkingTimes2"] = "Check operating hours in the form <Internal Gains> !!!";
        }
    }
    return s;
}

// The operative temperature uses the weighting of ZoneWalkRowAt with comfort on: a = 0.5, zt = 22
// and rt = 20 give 21.0. The design figures are only formatted here.
PmvSummary PmvSummaryOf(Real zt, Real rt, Real a, Real designPmv, Real designPpd, Real clo) {
    PmvSummary p;
    p.OperativeTemperature = kv::FormatFixed(a * zt + (1 - a) * rt, 1);
    p.Pmv = "Predicted mean vote: PMV = " + kv::FormatFixed(designPmv, 2) + "   (clothing: " + kv::FormatFixed(clo, 1) +
            " clo)";
    p.Ppd = "Predicted percentage dissatisfied people: PPD = " + kv::FormatFixed(designPpd, 1) + " [%]";
    return p;
}

ZoneFormState OverTempTexts(const ZoneOverTemp &o, int stepsPerHour, int zoneType,
                            bool operatingHoursDefined, Real an, Real limitKh) {
    ZoneFormState s;
    const bool unknown = zoneType == 2 && !operatingHoursDefined;
    if (unknown) {
        s.Text["lb_Kh_Tz"] = "???";
        s.Text["lb_Kh_Top"] = "???";
        s.Enabled["ScrollBar_DIN4108"] = false;
    }
    if (an > 1)
        s.Enabled["ScrollBar_DIN4108"] = true;
    if (an <= 1) {
        s.Text["lb_Kh_Tz"] = "";
        s.Text["lb_Kh_Top"] = "";
        return s;
    }
    // An integer, so that the hours are cut to whole ones before formatting: 3 steps at 2 per hour
    // read "1.0 [h]", in line with HoursTz and HoursTop.
    const std::int64_t n = std::max(1, stepsPerHour);
    s.Text["lb_h_Tz"] = kv::FormatFixed(static_cast<Real>(o.StepsTz / n), 1) + " [h]";
    s.Text["lb_h_Top"] = kv::FormatFixed(static_cast<Real>(o.StepsTop / n), 1) + " [h]";
    if (zoneType == 1 || (zoneType == 2 && operatingHoursDefined)) {
        s.Text["lb_Kh_Tz"] = kv::FormatFixed(o.KhTz, 0) + " [Kh]";
        s.Text["lb_Kh_Top"] = kv::FormatFixed(o.KhTop, 0) + " [Kh]";
    }
    constexpr int LightGreen = RgbColour(128, 255, 128);
    // Any excess gives green at first. The limit check has to come after it, since it turns the
    // same fields red.
    s.Fill["lb_Kh_Tz"] = o.KhTz > 0 ? LightGreen : LightGrey;
    s.Fill["lb_Kh_Top"] = o.KhTop > 0 ? LightGreen : LightGrey;
    s.Fill["chart_DIN4108.area"] = LightGreen;
    if (zoneType == 1 || zoneType == 2) {
        if (o.KhTz > limitKh)
            s.Fill["lb_Kh_Tz"] = Red;
        // The chart's area follows Top alone, because it is the degree hours of Top that
        // OverTempChartOf draws.
        if (o.KhTop > limitKh) {
            s.Fill["lb_Kh_Top"] = Red;
            s.Fill["chart_DIN4108.area"] = Red;
        }
    }
    return s;
}

ZoneFormState ComfortTexts(const ComfortCounts &c, int coolingWorkHours, int heatingWorkHours) {
    ZoneFormState s;
    // Both periods have the same four labels, told apart by the ending of their names, so one
    // lambda fills either set.
    auto period = [&s](const char *tail, Real exceed, Real under, int work) {
        const std::string t = tail;
        s.Text["lb_ExceedHour" + t] = kv::FormatFixed(exceed, 1);
        s.Text["lb_UnderHour" + t] = kv::FormatFixed(under, 1);
        Real p = 0;
        // p is read only after ComfortPercent has returned true and set it; a period without
        // operating hours shows dashes rather than a division by zero.
        s.Text["lb_ExceedPercent" + t] =
            ComfortPercent(exceed, work, p) ? kv::FormatFixed(p, 1) + " %" : "---";
        s.Text["lb_UnderPercent" + t] = ComfortPercent(under, work, p) ? kv::FormatFixed(p, 1) + " %" : "---";
    };
    period("_CP", c.ExceedCP, c.UnderCP, coolingWorkHours);
    period("_HP", c.ExceedHP, c.UnderHP, heatingWorkHours);
    return s;
}

ZoneFormState SimplifiedProofTexts(const SimplifiedProof &p, const SimplifiedProofInput &in,
                                   Real gTotMean, bool dayVentilation) {
    ZoneFormState s;
    // Without a verdict the captions are emptied and the function returns, so that figures of an
    // earlier proof do not stay beside a disabled heading.
    if (!p.Evaluated) {
        s.Enabled["lb_SimplMod"] = false;
        s.Text["lb_SimplMod"] = ">>> Simplified Model DIN 4108-2 (2013)";
        for (const char *n : {"lb_BaseArea",
                              "lb_incInfDay",
                              "lb_incInfNight",
                              "lb_SunGlazing",
                              "lb_CwirkType",
                              "lb_S1",
                              "lb_S2",
                              "lb_S3",
                              "lb_S4",
                              "lb_S5",
                              "lb_S6",
                              "lb_fWG",
                              "lb_ab",
                              "lb_fneig",
                              "lb_fnord",
                              "lb_Cwirk",
                              "lb_Svor",
                              "lb_Szul",
                              "lb_requirement_SWS",
                              "StaticText54"})
            s.Text[n] = "";
        return s;
    }
    s.Enabled["lb_SimplMod"] = true;
    s.Text["StaticText54"] = "<";
    s.Text["lb_Svor"] = "Svor = " + kv::FormatFixed(in.Svor, 3);
    s.Text["lb_gtot"] = ": " + kv::FormatFixed(gTotMean, 3);
    s.Text["lb_BaseArea"] = ": " + kv::FormatFixed(in.AN, 2) + " [ m² ]";
    s.Text["lb_TotWinArea"] = ": " + kv::FormatFixed(in.AwTotal, 2) + " [ m² ]";
    s.Text["lb_incInfDay"] = dayVentilation ? ": Day : YES" : ": Day : NO";
    s.Colour["lb_incInfDay"] = dayVentilation ? Grey : Red;
    s.Text["lb_incInfNight"] = in.NightVentilation ? "| Night : YES" : "| Night : NO";
    // S[2] is positive only when some window area has sun-protection glazing, so it doubles as the
    // yes or no.
    s.Text["lb_SunGlazing"] = p.S[2] > 0 ? ": YES" : ": NO";
    s.Text["lb_Cwirk"] = ": " + kv::FormatFixed(p.G, 1) + " [Wh/(m² K)]";
    static const char *const Classes[] = {": Lightweight", ": Moderate", ": Heavy"};
    s.Text["lb_CwirkType"] = Classes[std::clamp(p.ConstructionClass, 0, 2)];
    s.Text["lb_S1"] = kv::FormatFixed(p.S[0], 3);
    s.Text["lb_S2"] = kv::FormatFixed(p.S[1], 3);
    s.Text["lb_S3"] = kv::FormatFixed(p.S[2], 3);
    s.Text["lb_S4"] = kv::FormatFixed(p.S[3], 3);
    s.Text["lb_S5"] = kv::FormatFixed(p.S[4], 3);
    s.Text["lb_S6"] = kv::FormatFixed(p.S[5], 1) + " *)";
    s.Text["lb_fWG"] = kv::FormatFixed(p.fWG, 3);
    s.Text["lb_fneig"] = kv::FormatFixed(p.fneig, 3);
    s.Text["lb_fnord"] = kv::FormatFixed(p.fnord, 3);
    s.Text["lb_ab"] = "a = " + kv::FormatFixed(p.a, 3) + "   b = " + kv::FormatFixed(p.b, 3);
    s.Text["lb_Szul"] = kv::FormatFixed(p.Szul, 3) + " = Szul";
    s.Text["lb_requirement_SWS"] =
        p.Fulfilled ? "Requirement fulfilled" : "Requirement not fulfilled";
    // The verdict and Svor share one colour, so the value compared and the result read as one.
    const int colour = p.Fulfilled ? RgbColour(0, 128, 0) : Red;
    s.Colour["lb_requirement_SWS"] = colour;
    s.Colour["lb_Svor"] = colour;
    return s;
}

// Gives a row's time in days, shifted by 2: a row time of 36 hours becomes 3.5. FixedLimitLines
// uses the same shift, which puts limits and points on one axis.
double ZoneRowTime(int startHour, int stepsPerHour, std::size_t k) {
    return 2.0 +
           static_cast<double>(kv::RowTime(startHour, stepsPerHour, static_cast<long long>(k))) /
               24.0;
}

// Rows are taken in walk order, because the running degree hours decide the colour: green up to
// the limit, red beyond it. It repeats the summing of ZoneOverTempSum, so a change to the rule
// there has to be made here too.
OverTempChart OverTempChartOf(const ZoneRows &rows, int stepsPerHour, int startHour,
                              bool operatingHoursDefined, int zoneType, Real tref, Real limitKh) {
    OverTempChart c;
    const Real n = std::max(1, stepsPerHour);
    // Without operating hours a non-residential zone has nothing to show: the area is emptied
    // on every row, so at most the last row's point stays.
    const bool unknown = zoneType == 2 && !operatingHoursDefined;
    Real ko = 0;
    // The area's two colours share the rows between them, and some rows give neither: a colour's
    // line is broken at the first row after its last point that it does not hold, so that it is
    // never drawn across the other colour's hours or hours without a value.
    struct Line {
        ChartPoints *Points;
        double GapAt = 0; // the time of the first row after its last point that it did not hold
        bool Gap = false;
    };
    Line green{&c.AreaGreen}, red{&c.AreaRed};
    const double noValue = std::numeric_limits<double>::quiet_NaN();
    auto add = [&](Line &line, double t, double value) {
        // For example, with green at t1, red at t2 and t3 and green again at t4, the green line
        // first gets a not-a-number point at t2 and then its value at t4. A line without points
        // needs no break.
        if (line.Gap && !line.Points->empty())
            line.Points->emplace_back(line.GapAt, noValue);
        line.Points->emplace_back(t, value);
        line.Gap = false;
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ZoneWalkRow r = rows[k];
        if (unknown) {
            c.AreaGreen.clear();
            c.AreaRed.clear();
        }
        // The start state gets no point and opens no gap.
        if (!r.HasFlows)
            continue;
        const double t = ZoneRowTime(startHour, stepsPerHour, k);
        c.Reference.emplace_back(t, static_cast<double>(tref));
        const bool over = r.Top > tref;
        Line *held = nullptr;
        if (operatingHoursDefined && r.WT == 1) {
            // Added before the limit is tested, so the step that crosses the limit is itself drawn
            // red, and it is the row ZoneOverTempSum records as the first over it.
            if (over)
                ko += r.Top - tref;
            const bool used = ko / n > limitKh;
            (over && used ? c.TopRose : c.TopOrange).emplace_back(t, static_cast<double>(r.Top));
            // Operating steps at or below the reference stay on the green line with height 0, even
            // after the limit has been passed.
            held = used && over ? &red : &green;
            add(*held, t, over ? static_cast<double>(r.Top - tref) : 0.0);
        } else if (over) {
            // Outside operating time a warm step adds nothing to the total but holds its line at
            // 0; a step that is not warm gives neither line a point.
            held = ko / n > limitKh ? &red : &green;
            add(*held, t, 0.0);
        }
        for (Line *line : {&green, &red})
            if (line != held && !line->Gap) {
                // Only the first row missed is noted; later ones keep that time, so the break
                // starts right after the line's last point.
                line->Gap = true;
                line->GapAt = t;
            }
    }
    return c;
}

// Series 1 to 3 become the lower and 4 to 6 the upper limits by category; series 0 is cleared and
// left empty. The lines follow the formulas of ComfortBounds, with the fan increment in the upper
// ones whatever the period.
void AdaptiveLimitLines(ComfortChart &chart, const ComfortFixedLimits &limits, int mode,
                        Real trmMin, Real trmMax) {
    for (auto &s : chart.Series)
        s.clear();
    const Real delta = ComfortFanIncrement(mode);
    // Whole degrees only. A range from 3.7 to 21.2 runs from 3 to 22, so the lines cover it at
    // both ends.
    for (long n = static_cast<long>(trmMin); n < trmMax + 1; ++n) {
        const double x = static_cast<double>(n);
        const Real theta = 0.33L * n + 18.8L;
        for (std::size_t c = 0; c < 3; ++c) {
            const Real k = static_cast<Real>(c) + 2;
            // At 15 both conditions hold and two points share one x, which draws the jump from the
            // fixed to the adaptive limit upright: category index 0 goes to 23.75 - 2 = 21.75. The
            // upper limits do the same at 10.
            if (n <= 15)
                chart.Series[1 + c].emplace_back(x, static_cast<double>(limits.LowerHP[c]));
            if (n >= 15)
                chart.Series[1 + c].emplace_back(x, static_cast<double>(theta - k));
            if (n <= 10)
                chart.Series[4 + c].emplace_back(x, static_cast<double>(limits.UpperHP[c]));
            if (n >= 10)
                chart.Series[4 + c].emplace_back(x, static_cast<double>(theta + k + delta));
        }
    }
}

// Uses the same series as AdaptiveLimitLines, so either call wipes what the other drew. Each limit
// gets one point per hour of the year, whatever part of it the run covered.
void FixedLimitLines(ComfortChart &chart, const ComfortFixedLimits &limits, int coolingStart,
                     int coolingEnd) {
    for (auto &s : chart.Series)
        s.clear();
    for (int k = 1; k <= 8760; ++k) {
        const double x = 2.0 + k / 24.0;
        const bool cooling = coolingStart < k + 1 && k + 1 < coolingEnd;
        for (std::size_t c = 0; c < 3; ++c) {
            chart.Series[1 + c].emplace_back(
                x, static_cast<double>(cooling ? limits.LowerCP[c] : limits.LowerHP[c]));
            chart.Series[4 + c].emplace_back(
                x, static_cast<double>(cooling ? limits.UpperCP[c] : limits.UpperHP[c]));
        }
    }
}

// Replaces the points and leaves the limit lines alone. Points and hours are appended in pairs, so
// element i of an hour list is the hour of the year of point i in the same period.
void ComfortPoints(ComfortChart &chart, const ZoneRows &rows, const ComfortPointInput &in) {
    chart.HeatingPeriodPoints.clear();
    chart.CoolingPeriodPoints.clear();
    chart.HeatingPeriodHours.clear();
    chart.CoolingPeriodHours.clear();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ZoneWalkRow r = rows[k];
        const auto h = static_cast<std::size_t>(r.h);
        // Without operating flags, or for an hour beyond their end, no point is drawn.
        if (!in.OperatingHours || h >= in.OperatingHours->size() || (*in.OperatingHours)[h] != 1)
            continue;
        const bool cooling = in.CoolingStartHour <= r.h && r.h <= in.CoolingEndHour;
        if (!(cooling ? in.CoolingShown : in.HeatingShown))
            continue;
        double x = ZoneRowTime(in.StartHour, in.StepsPerHour, k);
        // Fixed limits are drawn over time, adaptive ones over a temperature: the row's own Te or
        // the running mean of its hour. An hour the running mean does not cover is placed at 0.
        if (in.Adaptive)
            x = in.AgainstTe ? static_cast<double>(r.Te)
                : in.TeRunningMean && h < in.TeRunningMean->size()
                    ? static_cast<double>((*in.TeRunningMean)[h])
                    : 0.0;
        (cooling ? chart.CoolingPeriodPoints : chart.HeatingPeriodPoints)
            .emplace_back(x, static_cast<double>(r.Top));
        (cooling ? chart.CoolingPeriodHours : chart.HeatingPeriodHours).push_back(r.h);
    }
}
