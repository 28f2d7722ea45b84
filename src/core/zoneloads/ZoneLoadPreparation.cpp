// The preparation of the zone loads for a run: hourly gains and operating hours, the standard
// gains after DIN 4108-2, hourly moisture gains and the thermal-bridge conductance.
#include <algorithm>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"

namespace {

// The simulated hours [first, end) of the variant's period; the whole year without a variant.
void PeriodOf(const TVariantData *variant, int &first, int &end) {
    first = 0;
    end = HoursPerYear;
    if (!variant)
        return;
    // The end is clamped against the start already clamped, so first never exceeds end. A start of
    // 5000 with an end of 3000 gives 5000 for both, an empty period.
    first = std::clamp(variant->VarData.StartHour, 0, HoursPerYear);
    end = std::clamp(variant->VarData.EndHour, first, HoursPerYear);
}

bool DaylightSavingOf(const TVariantData *variant) {
    return variant && variant->VarData.DaylightSaving == 1;
}

void ShowColumnError(const char *text) {
    // The refresh has shown this box already, so a repeated, quiet preparation stays silent.
    if (ZoneLoadPreparesHourlyAgain())
        return;
    kv::CurrentUi().MessageBox("ERROR", text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
}

// Whether the variant has an external file in use, which the preparations read.
bool ExtFileUsable(const TVariantData *variant) {
    return variant && variant->VarData.ExtFileInUse == 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Internal gains

bool AddScheduledGains(const std::vector<TScheduleNumLine> &lines, std::span<Real> convective,
                       std::span<Real> radiative, std::span<Real> operating) {
    // Passes false so that no daylight-saving shift happens here: the caller shifts the gains and
    // the operating hours together afterwards.
    kv::AddScheduleLines(lines, convective, radiative, false);
    bool marked = false;
    for (const TScheduleNumLine &line : lines) {
        // Only a remark whose very first character is '*' marks operating hours, as in "*
        // operating hours"; a blank before it would not count.
        if (line.Remark.empty() || line.Remark.front() != '*')
            continue;
        marked = true;
        for (int h = 0; h < HoursPerYear && static_cast<std::size_t>(h) < operating.size(); ++h)
            if (line.Covers(h))
                operating[static_cast<std::size_t>(h)] = 1;
    }
    // True as soon as one line carries the mark, even when that line covers no hour.
    return marked;
}

IGainOperation CalculateIGainHours(S_Data_IGain &data, const TVariantData *variant, int zoneType) {
    data.ExtDataOk = 1;
    data.ExtRangeFinding.clear();
    // The schedule lines are added onto the series, so every hour must start at zero. Filling
    // clears the hours already there and resizing brings new ones in as zeros.
    std::fill(data.HourlyConvective.begin(), data.HourlyConvective.end(), Real(0));
    std::fill(data.HourlyRadiative.begin(), data.HourlyRadiative.end(), Real(0));
    data.HourlyConvective.resize(HoursPerYear, 0);
    data.HourlyRadiative.resize(HoursPerYear, 0);
    IGainOperation o;
    std::vector<std::uint8_t> &flags = o.Hours;
    flags.assign(HoursPerYear, 0);
    int first = 0, end = HoursPerYear;
    PeriodOf(variant, first, end);

    // Choice 3 relies on ApplyDinStandardGains having put the figures into the record. Zone type 1
    // then runs as constant gains, type 2 as a schedule, and any other type matches no branch and
    // leaves zeros.
    if (data.CHOICE == 0 || (data.CHOICE == 3 && zoneType == 1)) {
        o.Marked = true;
        // Constant gains fill only the simulated period and make each of its hours an operating
        // hour, so Count becomes end - first: 744 for a period from 0 to 744.
        for (int h = first; h < end; ++h) {
            data.HourlyConvective[h] = data.GainConvective;
            data.HourlyRadiative[h] = data.GainRadiative;
            flags[h] = 1;
            ++o.Count;
        }
    } else if (data.CHOICE == 1 || (data.CHOICE == 3 && zoneType == 2)) {
        std::vector<Real> operating(HoursPerYear, 0);
        o.Marked =
            AddScheduledGains(data.Lines, data.HourlyConvective, data.HourlyRadiative, operating);
        // Counted in the schedule's own hours, before any shift, and only inside the period. The
        // flags further down are taken after the shift and cover the whole year.
        for (int h = first; h < end; ++h)
            if (operating[h] > 0)
                ++o.Count;
        if (DaylightSavingOf(variant)) {
            kv::ShiftForDaylightSaving(data.HourlyConvective);
            kv::ShiftForDaylightSaving(data.HourlyRadiative);
            kv::ShiftForDaylightSaving(operating);
        }
        for (int h = 0; h < HoursPerYear; ++h)
            flags[h] = operating[h] > 0 ? 1 : 0;
    } else if (data.CHOICE == 2 && ExtFileUsable(variant)) {
        // All three columns are needed; one invalid column leaves both gain series at zero and no
        // hour in operation.
        if (!ExtColumnValid(variant, data.ColConvective) ||
            !ExtColumnValid(variant, data.ColRadiative) ||
            !ExtColumnValid(variant, data.ColOperating)) {
            ShowColumnError("INTERNAL GAINS: Input-error external file: No valid column selected!");
        } else {
            kv::ExtDataPlace place;
            ForEachExtDataLine(variant, place, [&](std::size_t k, std::span<const Real> f) {
                const auto line = static_cast<long long>(k);
                const auto conv =
                    kv::ReadExtValue(f, place, line, data.ColConvective,
                                     kv::ExtRange::ConvectiveGains, data.ExtRangeFinding);
                const auto rad =
                    kv::ReadExtValue(f, place, line, data.ColRadiative,
                                     kv::ExtRange::RadiativeGains, data.ExtRangeFinding);
                const auto oper =
                    kv::ReadExtValue(f, place, line, data.ColOperating,
                                     kv::ExtRange::OperatingHours, data.ExtRangeFinding);
                // One unusable value drops the whole hour, which stays at zero, and marks the file
                // data as faulty. The remaining hours are still read.
                if (!conv || !rad || !oper) {
                    data.ExtDataOk = 0;
                    return;
                }
                data.HourlyConvective[k] = *conv;
                data.HourlyRadiative[k] = *rad;
                const int h = static_cast<int>(k);
                // The gains are taken for each hour the file gives, but operating hours count only
                // inside the simulated period.
                if (*oper > 0 && h >= first && h < end) {
                    o.Marked = true;
                    flags[k] = 1;
                    ++o.Count;
                }
            });
        }
    }
    return o;
}

void CalculateIGain(S_Data_IGain &data, TVariantData *variant, kv::TreeNode *node) {
    // The inputs are about to change, so earlier results of the variant no longer belong to them.
    if (variant)
        variant->VarData.ResultsValid = 0;
    TData_Zone *zone = FindZoneOfNode(node);
    // Must run before the hours are worked out, because it may replace the gains or the lines and
    // may turn choice 3 into choice 0.
    if (zone)
        ApplyDinStandardGains(data, zone->ZoneData);
    IGainOperation o = CalculateIGainHours(data, variant, zone ? zone->ZoneData.ZONE_TYPE : 0);
    // Without a zone the record still has its hourly gains, but nobody takes the usage hours.
    if (!zone)
        return;
    S_Data_Zone &z = zone->ZoneData;
    z.UsageHours = std::move(o.Hours);
    z.UsageMark = o.Marked ? 1 : 0;
    z.UsageHourCount = o.Count;
}

// Spreads the daily figure evenly over 24 hours: an area of 60 gives 60 * 100 / 24 = "250.00".
std::string DinResidentialGainText(Real area) { return kv::FormatFixed(area * 100 / 24, 2); }

// Spreads the daily figure over the 11 hours from 8 to 18 that the second line of
// DinOfficeGainLines covers: an area of 55 gives 55 * 144 / 11 = "720.00". Changing those hours
// means changing the divisor.
std::string DinOfficeGainText(Real area) { return kv::FormatFixed(area * 144 / 11, 2); }

// The first three lines split days 1 to 5 into hours 1-7, 8-18 and 19-24, and the last covers days
// 6 and 7, so the lines do not overlap and no hour is added twice. Only the second has a gain and
// the '*' that AddScheduledGains looks for.
std::vector<TDataTT> DinOfficeGainLines(Real area) {
    return {
        {"1", "7", "1", "5", "1", "53", "0.0", "0.0", ""},
        {"8", "18", "1", "5", "1", "53", DinOfficeGainText(area), "0.0", "*  operating hours"},
        {"19", "24", "1", "5", "1", "53", "0.0", "0.0", ""},
        {"1", "24", "6", "7", "1", "53", "0.0", "0.0", ""},
    };
}

std::string IGainStatusName(std::int32_t choice, const std::string &convective,
                            const std::string &radiative, bool extFileInUse) {
    bool on = false;
    switch (choice) {
    case 0: {
        const auto a = kv::ParseReal(kv::Trim(convective));
        const auto b = kv::ParseReal(kv::Trim(radiative));
        // Both texts must be filled in and at least one must be a number other than 0: "100" with
        // "0" is ON, while "100" with an empty text, or "0" with "0", is OFF.
        on = !kv::Trim(convective).empty() && !kv::Trim(radiative).empty() &&
             ((a && *a != 0) || (b && *b != 0));
        break;
    }
    case 1:
    case 3:
        // Schedules and standard gains count as ON without a look at their values.
        on = true;
        break;
    case 2:
        on = extFileInUse;
        break;
    default:
        break;
    }
    return on ? "Internal Gains = ON" : "Internal Gains = OFF";
}

void ApplyDinStandardGains(S_Data_IGain &data, const S_Data_Zone &zone) {
    if (data.CHOICE != 3)
        return;
    switch (zone.ZONE_TYPE) {
    case 1:
        // Through the gain's text, so the run takes the figure the editor shows and stores.
        data.GainConvective = kv::ParseReal(DinResidentialGainText(zone.AN)).value_or(0);
        // The whole standard gain is convective, so a radiative gain left from other input must
        // not be added to it.
        data.GainRadiative = 0;
        break;
    case 2:
        // Replaces the record's own lines; the texts of the element are not touched.
        data.Lines = ConvertZoneLoadSchedule(DinOfficeGainLines(zone.AN), ScheduleTwoValuesRemark);
        break;
    default:
        // A zone without a type to follow keeps the constant gains.
        data.CHOICE = 0;
        break;
    }
}

void RefreshIGainElement(TData_IGain &element, TVariantData *variant, kv::TreeNode *node) {
    // Calculate, called further down, returns at once while any lock is set, so the program's lock
    // is lifted first.
    element.ClearProgramLock();
    // A file of the old form names the standard gains by a tick of its own; the choice replaces
    // it. What the standard gains run on follows from the zone when the element is prepared
    // (ApplyDinStandardGains), so the element's gains are never rewritten here.
    const bool oldForm = element.CHK_SIMPLE == 1;
    if (oldForm) {
        element.CHOICE = 3;
        element.CHK_SIMPLE = 0;
    }
    // A node named by a state (the default block's name or the editor's status) names the state
    // the element has, as the editor's OK would; a name of its own given in a file stays. The name
    // is no input of the run.
    const std::string status =
        IGainStatusName(element.CHOICE, element.GainConvective, element.GainRadiative,
                        variant && variant->VarData.ExtFileInUse == 1);
    const bool stateName = element.NAME == "Internal Gains OFF" ||
                           element.NAME == "Internal Gains = OFF" ||
                           element.NAME == "Internal Gains = ON";
    // The node's text in the tree is a separate copy of the name, so both are changed together.
    if (stateName && element.NAME != status) {
        element.NAME = status;
        if (node)
            node->SetText(status);
    }
    // New inputs and old hourly gains must not meet in a run.
    if (oldForm && node) {
        // Done here as well because Calculate can return early on a lock or on invalid input,
        // before any preparation has marked the results as outdated.
        if (variant)
            variant->VarData.ResultsValid = 0;
        element.Calculate(node);
    }
}

// ---------------------------------------------------------------------------------------------
// Humidity

void CalculateHumid(S_Data_Humid &data, TVariantData *variant, kv::TreeNode *, bool hourly) {
    if (variant)
        variant->VarData.ResultsValid = 0;
    data.ExtDataOk = 1;
    data.ExtRangeFinding.clear();
    // Unless the hours are wanted, the series is not built. Choice 3 is the exception: only
    // reading the file yields ExtDataOk and the range finding.
    if (!hourly && data.CHOICE != 3) {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<Real>().swap(data.HourlyMoisture);
        return;
    }
    data.HourlyMoisture.assign(HoursPerYear, 0);
    switch (data.CHOICE) {
    case 1:
        std::fill(data.HourlyMoisture.begin(), data.HourlyMoisture.end(), data.HUMID);
        break;
    case 2:
        // Moisture has one value per line, so the second series is empty. The daylight-saving
        // shift is left to the call, as there is no other series to keep in step with it.
        kv::AddScheduleLines(data.Lines, data.HourlyMoisture, {}, DaylightSavingOf(variant));
        break;
    case 3: {
        if (!ExtFileUsable(variant))
            break;
        if (!ExtColumnValid(variant, data.COLFILE)) {
            ShowColumnError("HUMIDITY: Input-error external file: No valid column selected!");
            break;
        }
        kv::ExtDataPlace place;
        ForEachExtDataLine(variant, place, [&](std::size_t k, std::span<const Real> f) {
            const auto v = kv::ReadExtValue(f, place, static_cast<long long>(k), data.COLFILE,
                                            kv::ExtRange::MoistureGains, data.ExtRangeFinding);
            if (!v)
                data.ExtDataOk = 0;
            // A missing value becomes 0 and is flagged above; a negative one handed back, say
            // -0.2, is raised to 0 so that the file cannot take moisture out of the zone.
            data.HourlyMoisture[k] = std::max<Real>(0, v.value_or(0));
        });
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Thermal bridges

void CheckWBParentZone(TData_WB &, kv::TreeNode *node) {
    // The direct parent has to be a zone; a null node or one without a parent is as fatal as a
    // parent of another kind.
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    if (!parent || !AsZone(NodeElement(parent)))
        kv::FatalAssert("0", "SrcSim\\UForm_WB", __LINE__);
}

void CalculateWB(S_Data_WB &data, TVariantData *variant, kv::TreeNode *node) {
    TData_Zone *zone = FindZoneOfNode(node);
    if (variant)
        variant->VarData.ResultsValid = 0;
    // Cleared first, so an unknown choice leaves no conductance or areas of an earlier calculation
    // behind.
    data.AreaUsed = data.AreaExternal = data.AreaBoundary = data.HWB = 0;
    const Real envelope = zone ? zone->ZoneData.ZoneTotals.EnvelopeArea : 0;
    if (data.CHOICE != 0 && data.CHOICE != 1)
        return;
    // The user's own area replaces the zone's envelope area only when CHK_A is ticked. Without a
    // zone the envelope is 0.
    data.AreaUsed = data.CHK_A == 1 ? data.A_USER : envelope;
    if (data.CHOICE == 0) {
        // Here UTB is the input and HWB follows from it: 0.05 over an area of 400 gives 20. An
        // area of 0 or less gives no conductance.
        data.HWB = data.AreaUsed > 0 ? data.UTB * data.AreaUsed : 0;
        if (zone) {
            data.AreaExternal = zone->ZoneData.ZoneTotals.AreaOpakWin;
            data.AreaBoundary = zone->ZoneData.ZoneTotals.AreaErdEnvelope;
        }
        return;
    }
    // Here the direction is reversed: the lines give HWB and UTB is overwritten by the result.
    // Four bridges with Psi 0.1 and length 2.5 add 4 * 0.1 * 2.5 = 1.0; over an area of 200 UTB
    // becomes 0.005.
    for (const S_WB_NumData &line : data.Lines)
        data.HWB += static_cast<Real>(line.Number) * line.Psi * line.Length;
    // The test of the area also prevents a division by zero.
    data.UTB = envelope > 0 && data.AreaUsed > 0 ? data.HWB / data.AreaUsed : 0;
}

// ---------------------------------------------------------------------------------------------
// Finders and loaders

TData_Humid *FindHumidData(kv::TreeNode *zoneNode) { return FindZoneChild<TData_Humid>(zoneNode); }

S_Data_IGain *FindIGainData(kv::TreeNode *zoneNode) {
    TData_IGain *e = FindZoneChild<TData_IGain>(zoneNode);
    // The record is a member of the element, so the pointer is valid only as long as the element
    // lives in the tree.
    return e ? &e->Data : nullptr;
}

S_Data_WB *FindWBData(kv::TreeNode *zoneNode) {
    TData_WB *e = FindZoneChild<TData_WB>(zoneNode);
    return e ? &e->Data : nullptr;
}

// The loaders drop the returned node because LoadZoneLoadNode has already hung it in the tree,
// which owns the element from then on.
void LoadIGainNode() { LoadZoneLoadNode(std::make_unique<TData_IGain>()); }
void LoadHumidNode() { LoadZoneLoadNode(std::make_unique<TData_Humid>()); }
void LoadWBNode() { LoadZoneLoadNode(std::make_unique<TData_WB>()); }

void CalculateThermalBridges(kv::TreeNode *zoneNode) {
    // Goes through the element's Calculate, so locks and input checks apply as in any
    // recalculation. CalculateWB reads the envelope area from the zone totals, so its result is
    // out of date once those totals change.
    if (TData_WB *e = FindZoneChild<TData_WB>(zoneNode))
        e->Calculate(e->pTreeNode);
}
