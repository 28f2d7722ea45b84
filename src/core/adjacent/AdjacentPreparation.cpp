// Checks, conversion and run preparation of the element between zones.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/engine/ExtDataRanges.h"
#include "core/opaque/LayerConversion.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

// Ties the conversion to this element's own error type, so a caller of BTadjToNumeric has one type
// to catch for number fields, sections and schedule lines.
Real AdjWallNumber(const std::string &text) { return NumberOrThrow<BTadjConversionError>(text); }

// Collects every finding instead of stopping at the first. This code only ever sets valid to
// false, so the caller has to start it as true.
void CheckGeneral(TBTadj &e, bool &valid, TTextList &messages) {
    auto fail = [&](const char *text) {
        messages.push_back(text);
        valid = false;
    };
    if (e.iBereich == -1)
        fail("*  Section:   Invalid choice.");
    if (e.ORIENT == -1)
        fail("*  General Settings  Orientation:   Invalid choice.");
    if (e.SLOPE == -1)
        fail("*  General Settings - Slope:   Invalid choice.");
    // Text is a reference to the element's own string; the rules live only during this call, so
    // the string cannot go away before them.
    struct Rule {
        const char *Label;
        const std::string &Text;
        Real Minimum, Maximum;
        const char *Key;
    };
    // The heat transfer and emission coefficients have a minimum above 0, so an entry of 0 is out
    // of range there, while solar distribution and air flows start at 0.
    const Rule rules[] = {
        {"General Settings - Heat transfer coefficient, (zone 1) <hsi1>", e.HSI, 0.0001L, 1000,
         "HSI"},
        {"General Settings - Heat transfer coefficient, (zone 2) <hsi2>", e.HSE, 0.0001L, 1000,
         "HSE"},
        {"General Settings - Solar distribution coefficient, (zone 1) <fs1>", e.AI, 0, 1, "AI"},
        {"General Settings - Solar distribution coefficient, (zone 2) <fs2>", e.AE, 0, 1, "AE"},
        {"General Settings - Longwave emission coefficient (zone 1) <e1>", e.EPS1, 0.001L, 1,
         "EPS1"},
        {"General Settings - Longwave emission coefficient (zone 2) <e2>", e.EPS2, 0.001L, 1,
         "EPS2"},
        {"General Settings  Interzonal Air Coupling - Coupling air flow zone 1 -> zone 2:  "
         "<m-flow>",
         e.MFLOW12, 0, 1000000, "MFLOW12"},
        {"General Settings  Interzonal Air Coupling - Coupling air flow zone 2 -> zone 1:  "
         "<m-flow>",
         e.MFLOW21, 0, 1000000, "MFLOW21"},
    };
    // CheckFloatKey takes the maximum before the minimum, the reverse of the order in Rule.
    for (const Rule &r : rules)
        CheckFloatKey(valid, r.Text, messages, r.Label, r.Key, r.Maximum, r.Minimum);
    // Each section is validated even after one has failed, so the list names the problems of all
    // of them.
    for (std::size_t i = 0; i < e.Walls.size(); ++i)
        if (!e.Walls[i].ValidateDialog(messages, static_cast<int>(i)))
            valid = false;
}

std::string LineLabel(std::size_t i) {
    return "Interzonal Air Coupling: Schedule-Line " + std::to_string(i + 1);
}

// Holds both flows of a line to 0 to 1000000, the same range as the constant flows MFLOW12 and
// MFLOW21.
void CheckFlows(const TDataTTcoup &line, std::size_t i, bool &valid, TTextList &messages) {
    const std::string label = LineLabel(i) + " : Coupling";
    CheckFloatKey(valid, line.Value1, messages, label, "TT", 1000000, 0);
    CheckFloatKey(valid, line.Value2, messages, label, "TT", 1000000, 0);
}

} // namespace

// An empty schedule is an error only while the schedule is the chosen coupling; lines that exist
// are checked whatever CHOICE says.
void CheckCouplingSchedule(TBTadj &e, bool &valid, TTextList &messages) {
    if (e.CHOICE == CouplingSchedule && e.Lines.empty()) {
        messages.push_back("Error Schedule Interzonal Air Coupling:  No Line(s) defined!");
        valid = false;
    }
    const kv::ScheduleOrderTexts order{
        "Interzonal Air Coupling: Schedule <HOUR>: \n\rSecond value must be greater than first "
        "value!",
        "Interzonal Air Coupling: Schedule <DAY>: \n\rSecond value must be greater than first "
        "value!",
        "Interzonal Air Coupling: Schedule <WEEK>: \n\rSecond value must be greater than first "
        "value!"};
    for (std::size_t i = 0; i < e.Lines.size(); ++i) {
        kv::CheckScheduleBounds(e.Lines[i], LineLabel(i), valid, messages, order);
        CheckFlows(e.Lines[i], i, valid, messages);
    }
}

// Schedule lines are looked at only if the schedule is chosen, so leftover lines of another mode
// do not block the dialog. CheckBTadjForRecalculation is stricter on this point.
void TBTadj::CheckData(bool &valid, TTextList &messages) {
    CheckGeneral(*this, valid, messages);
    if (CHOICE == CouplingSchedule)
        CheckCouplingSchedule(*this, valid, messages);
}

void CheckBTadjForRecalculation(TBTadj &e, bool &valid, TTextList &messages) {
    CheckGeneral(e, valid, messages);
    // Runs through the lines in every coupling mode, because BTadjToNumeric converts them all
    // regardless of CHOICE and throws on the first one that fails.
    for (std::size_t i = 0; i < e.Lines.size(); ++i)
        if (!kv::ToScheduleNumLine(e.Lines[i], CouplingShape)) {
            messages.push_back(LineLabel(i));
            valid = false;
        }
}

void CopyFirstSectionThicknesses(TBTadj &e) {
    if (e.Walls.empty())
        return;
    const std::vector<TSchicht> &first = e.Walls[0].Layers;
    for (std::size_t s = 1; s < e.Walls.size(); ++s)
        for (std::size_t j = 0; j < first.size() && j < e.Walls[s].Layers.size(); ++j)
            e.Walls[s].Layers[j].d = first[j].d;
}

// Writes straight into e.Data and throws BTadjConversionError at the first input that does not
// convert, leaving the fields before it already updated. Run CheckBTadjForRecalculation first. The
// result series are not touched here.
void BTadjToNumeric(TBTadj &e) {
    S_ADJ_BT_opak &r = e.Data;
    r.Name = e.NAME;
    r.Orient = e.ORIENT;
    r.Slope = e.SLOPE;
    r.Zone1 = e.ZONE1;
    r.Zone2 = e.ZONE2;
    r.MissingZones = e.MissingZones;
    // HSI, AI and EPS1 belong to zone 1, HSE, AE and EPS2 to zone 2; the record numbers them 1 and
    // 2 instead.
    r.Hsi1 = AdjWallNumber(e.HSI);
    r.Hsi2 = AdjWallNumber(e.HSE);
    r.Fs1 = AdjWallNumber(e.AI);
    r.Fs2 = AdjWallNumber(e.AE);
    r.Eps1 = AdjWallNumber(e.EPS1);
    r.Eps2 = AdjWallNumber(e.EPS2);
    r.Position = e.ROTLAY;
    r.KeepLayerTemps = e.SaveSchichtTemp;
    r.CouplingMode = e.CHOICE;
    r.M12 = AdjWallNumber(e.MFLOW12);
    r.M21 = AdjWallNumber(e.MFLOW21);
    r.C12 = e.CFILE12;
    r.C21 = e.CFILE21;
    // Emptied first, since the loop appends and a second conversion would otherwise double the
    // schedule.
    r.Lines.clear();
    for (const TDataTTcoup &line : e.Lines) {
        const std::optional<TScheduleNumLine> n = kv::ToScheduleNumLine(line, CouplingShape);
        // The error carries the joined fields of the offending line, so the message can show what
        // was typed.
        if (!n)
            throw BTadjConversionError{kv::JoinScheduleFields(line, CouplingShape)};
        r.Lines.push_back(*n);
    }
    r.SectionCount = e.AnzahlBereiche();
    r.CurrentSection = e.iBereich;
    ConvertUnitRangeSections<BTadjConversionError>(e.Walls, r.Sections);
}

AdjContext AdjContextOf(TVariantData &variant, kv::TreeNode *node) {
    const S_Variant_Data &v = variant.VarData;
    AdjContext c;
    // A step length of 0 or less falls back to one hour.
    c.Layered.SecondsPerStep = v.StepSeconds > 0 ? v.StepSeconds : 3600;
    // Takes the start temperature of the zone at index 0, or 20 without a node or zone. The
    // CalculateBTadj that knows the element replaces it with that of the element's first zone.
    TData_Zone *zone = node ? GetZoneByIndex(0, node) : nullptr;
    c.Layered.StartTemperature = zone ? zone->ZoneData.T_INIT : 20;
    c.Layered.ExtFileLoaded = v.ExtFileInUse == 1;
    c.Layered.ExtColumnCount = v.ExtColumnCount;
    c.Layered.ExtFile = std::filesystem::path(variant.EXT_FILE);
    c.DaylightSaving = v.DaylightSaving == 1;
    return c;
}

namespace {

// The coupling flows of every hour from the external data file (Flow12 and Flow21 hold zeros
// before). A recalculation says what it found in boxes and a message line; a run at its START
// (`quiet`) leaves that to its check, which names the findings of its reading.
void ReadCouplingColumns(S_ADJ_BT_opak &r, const AdjContext &context, bool quiet) {
    const LayeredContext &ext = context.Layered;
    // Without a loaded file the zeros the caller put into both flows stay.
    if (!ext.ExtFileLoaded)
        return;
    // Columns count from 0: with 10 columns, 0 to 9 are accepted.
    auto columnValid = [&](int c) { return c >= 0 && c < ext.ExtColumnCount; };
    // One bad column is enough to leave both directions at zero, even if the other is usable.
    if (!columnValid(r.C12) || !columnValid(r.C21)) {
        if (!quiet)
            kv::CurrentUi().MessageBox(
                "ERROR",
                "ADJACENT ELEMENT:\r\n\r\nInput-error external file: No valid column selected!",
                kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    std::string problem12, problem21;
    kv::ExtDataPlace place12, place21;
    std::vector<Real> f12 =
        ExternalColumn(ext, r.C12, r.ValuesValid, problem12, kv::ExtRange::CouplingFlow, &place12);
    std::vector<Real> f21 =
        ExternalColumn(ext, r.C21, r.ValuesValid, problem21, kv::ExtRange::CouplingFlow, &place21);
    bool negative = false;
    // Turns -3 into 0 and remembers that it happened, so a single box covers both columns. A NaN
    // fails v >= 0 as well and also becomes 0.
    auto notNegative = [&](Real v) {
        if (v >= 0)
            return v;
        negative = true;
        return Real(0);
    };
    // Writes by index, so both flow vectors must already hold HoursPerYear entries; the two
    // callers assign them just before.
    for (std::size_t h = 0; h < static_cast<std::size_t>(HoursPerYear); ++h) {
        r.Flow12[h] = notNegative(f12[h]);
        r.Flow21[h] = notNegative(f21[h]);
    }
    // A negative flow is set to 0 with the box below; what the run takes is held to the range.
    kv::HoldExtColumn(r.Flow12, place12, r.C12, kv::ExtRange::CouplingFlow, r.ExtRangeFinding);
    kv::HoldExtColumn(r.Flow21, place21, r.C21, kv::ExtRange::CouplingFlow, r.ExtRangeFinding);
    // The quiet return comes after the flows are corrected and held to their range, so a run and a
    // recalculation get the same numbers and differ only in what they report.
    if (quiet)
        return;
    // A file that cannot be read (removed since it was loaded) or a field that is no number is
    // reported by the run's check through ValuesValid; the line says which.
    const std::string problem = !problem12.empty() ? problem12 : problem21;
    if (!problem.empty())
        AddMessage(kv::MessageKindWarning,
                   "WARNING !\tAdjacent Element: " + r.Name + ": " + problem);
    if (negative)
        kv::CurrentUi().MessageBox("ERROR",
                                   "ADJACENT ELEMENT:\r\n\r\nInput-error external file: "
                                   "Negative coupling values found!\r\nNegative values were "
                                   "automatically set to 0.0!",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
}

} // namespace

// Renews only what comes from the file. Area, U and capacities stay as the preparation left them,
// including the reduction for windows.
void ReadExtColumnsBTadj(S_ADJ_BT_opak &r, const AdjContext &context) {
    const bool layers = LayeredReadsExtFile(r.Sections, context.Layered);
    const bool flows = r.CouplingMode == CouplingFile && context.Layered.ExtFileLoaded;
    // Leaves before the reset below, so an element that takes nothing from the file keeps the
    // validity and finding of its preparation.
    if (!layers && !flows)
        return;
    // Both are reset once, ahead of the two readings, so a problem found with the layers is still
    // there after the flows are read.
    r.ValuesValid = 1;
    r.ExtRangeFinding.clear();
    if (layers)
        LayeredSublayers(r.Sections, context.Layered, r.ValuesValid, r.ExtRangeFinding);
    if (flows) {
        // Zeroed again so that an invalid column leaves zeros rather than the flows of an earlier
        // reading.
        r.Flow12.assign(HoursPerYear, 0);
        r.Flow21.assign(HoursPerYear, 0);
        ReadCouplingColumns(r, context, true);
    }
}

// Rebuilds everything derived from the inputs, in the order resistances, capacities, sublayers,
// flows. The numeric fields must be current, which is the work of BTadjToNumeric.
void CalculateBTadj(S_ADJ_BT_opak &r, const AdjContext &context) {
    r.ValuesValid = 1;
    r.ExtRangeFinding.clear();
    // Results of an earlier run no longer fit the new inputs. AdjHourTable also takes an empty Ts1
    // as the sign that the run has not stepped the element.
    r.Qabs1.clear();
    r.Qabs2.clear();
    r.Ts1.clear();
    r.Ts2.clear();
    r.Qc12.clear();
    r.Qc21.clear();
    r.QLayer.clear();
    const LayeredResistanceResult res = LayeredResistances(r.Sections, r.Hsi1, r.Hsi2);
    r.A = res.Area;
    r.RUpper = res.RUpper;
    r.RLower = res.RLower;
    r.U = res.U;
    r.R = res.R;
    LayeredCapacityRule rule;
    rule.HalfThickness = true;
    const LayeredCapacityResult c1 = LayeredEffectiveCapacity(r.Sections, rule);
    // The same rule is used again with HalfThickness still set; the first call served face 1, this
    // one serves face 2.
    rule.SecondFaceOnly = true;
    const LayeredCapacityResult c2 = LayeredEffectiveCapacity(r.Sections, rule);
    r.Cwirk1 = c1.CEff;
    r.d1 = c1.DEff;
    r.Cwirk2 = c2.CEff;
    r.d2 = c2.DEff;
    LayeredSublayers(r.Sections, context.Layered, r.ValuesValid, r.ExtRangeFinding);

    // Must stand before the switch: it gives the vectors their length for the fill, the schedule
    // and the file reading, and a mode without a case is left with no coupling.
    r.Flow12.assign(HoursPerYear, 0);
    r.Flow21.assign(HoursPerYear, 0);
    switch (r.CouplingMode) {
    case CouplingConstant:
        std::fill(r.Flow12.begin(), r.Flow12.end(), r.M12);
        std::fill(r.Flow21.begin(), r.Flow21.end(), r.M21);
        break;
    case CouplingSchedule:
        kv::AddScheduleLines(r.Lines, r.Flow12, r.Flow21, context.DaylightSaving);
        break;
    case CouplingFile:
        ReadCouplingColumns(r, context, false);
        break;
    default:
        break;
    }
}

void CalculateBTadj(S_ADJ_BT_opak &record, TVariantData &variant, TBTadj *element,
                    kv::TreeNode *node) {
    // Cleared before anything changes, because results computed with the old record no longer
    // match the element.
    variant.VarData.ResultsValid = 0;
    // Zone indexes can shift when zones are added or removed, so ZONE1 is brought in line with the
    // stored identifiers before it is used below.
    if (element)
        element->ResolveByIdentity();
    AdjContext context = AdjContextOf(variant, node);
    if (element) {
        if (TData_Zone *zone1 = GetZoneByIndex(element->ZONE1, node))
            context.Layered.StartTemperature = zone1->ZoneData.T_INIT;
    }
    CalculateBTadj(record, context);
    // The windows set into the element take their area off it, as they do off an external wall.
    const Real windows = ADJWindowAreaOf(node);
    // With A = 20 and windows of 5, net is 15 and both capacities shrink to 0.75 of their value;
    // windows of 25 give net 0 and no capacity. The test of record.A keeps the division away from
    // zero.
    if (windows > 0 && record.A > 0) {
        const Real net = std::max<Real>(record.A - windows, 0);
        record.Cwirk1 *= net / record.A;
        record.Cwirk2 *= net / record.A;
        // Set last, because both ratios above need the area before the deduction.
        record.A = net;
    }
}

void TBTadj::ReplaceLayerMaterial(TVariantData *variant) {
    ClearProgramLock();
    // Thanks to the short circuit, the walls are modified only when the replacement applies to
    // this node.
    if (kv::LayerReplacementApplies(OwnNode) && kv::ReplaceLayersInWalls(Walls)) {
        // The numbers follow the new inputs at once.
        kv::LayerReplacementDone(OwnNode);
        // A caller may pass null; the variant is then looked up from the node, and without one the
        // new layers stay but nothing is recalculated.
        if (!variant)
            variant = FindVariantData(OwnNode);
        if (variant)
            Calculate(OwnNode);
    }
    // Done whether or not layers were replaced; any setting other than 1 counts as off.
    Data.KeepLayerTemps = SaveSchichtTemp == 1 ? 1 : 0;
}
