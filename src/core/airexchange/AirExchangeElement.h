#pragma once
// The zone's air exchange: infiltration and mechanical ventilation, with the hourly series the
// run reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/zoneloads/ZoneLoadFrame.h"

struct S_Data_Zone;

// An infiltration line as typed: bounds, air change [1/h] in Value1, remark ("+" first: additional
// daytime air change, "*" first: additional nightly air change).
using TDataTTair = TScheduleLine;
// A ventilation line as typed: bounds, ventilation rate [1/h] in Value1, inlet temperature [degC]
// (a factor of the outdoor temperature with CHK_TIN) in Value2, remark.
using TDataTTvent = TScheduleLine;
using S_TTair_NumData = TScheduleNumLine;
using S_TTvent_NumData = TScheduleNumLine;

inline constexpr TScheduleShape AirLineShape = ScheduleOneValueRemark;
inline constexpr TScheduleShape VentLineShape = ScheduleTwoValuesRemark;

// The sixteen figures of window airing, in their order.
enum AiringFigure : int {
    OpeningArea1 = 0,
    FlowThermal1,
    FlowWind1,
    Flow1,
    AirChange1,
    OpeningArea2,
    FlowThermal2,
    FlowWind2,
    Flow2,
    AirChange2,
    OpeningAreaEff,
    FlowStackCross,
    FlowWindCross,
    FlowCross,
    FlowSingle,
    AirChangeAiring,
    AiringFigureCount
};

struct S_Data_Luftw {
    // The findings of the check when the last recalculation was refused: the plausibility
    // check refuses the run with them.
    std::vector<std::string> InvalidInput;
    std::int32_t SELECT = 0;
    std::vector<S_TTair_NumData> AirLines;
    std::vector<S_TTvent_NumData> VentLines;
    std::uint8_t CHK_INF_DIN4108 = 0;
    std::int32_t CHOICE = 0;
    Real N = 0, N_TEMAX = 0, TE_MIN = 0, TE_MAX = 0, TZ_MIN = 0;
    std::uint8_t CHK_Te_LT_Tz = 0;
    std::int32_t COLFILE = 0;
    std::uint8_t ExtDataOk = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    std::uint8_t CHK_addNA = 0, CHK_addN = 0;
    Real TN = 0, TE_MIN_inc = 0, DT1 = 0, DT2 = 0;
    std::uint8_t CHK_FC = 0, CHK_WIND = 0;
    std::int32_t COLFILE_WIND = 0;
    Real V_WIND = 0;
    std::uint8_t CHK_AUTOCP = 0;
    Real DCP = 0, H = 0, L = 0, W = 0;
    std::uint8_t CHK_OPEN_AB = 0, CHK_OPEN_CD = 0, CHK_WindA = 0, CHK_WindC = 0;
    Real DT = 0, NO1 = 0;
    std::uint8_t CHK_EXT_W1A = 0;
    std::int32_t COLFILE_W1 = 0;
    Real W1A = 0;
    std::uint8_t CHK_INCWIN1 = 0; // window group 1 tilted
    Real W1B = 0, H1 = 0;
    std::uint8_t CHK_WINGROUP2 = 0;
    Real NO2 = 0;
    std::uint8_t CHK_EXT_W2A = 0;
    std::int32_t COLFILE_W2 = 0;
    Real W2A = 0;
    std::uint8_t CHK_INCWIN2 = 0; // window group 2 tilted (its row's key is CHK_INCWIN1 too)
    Real W2B = 0, H2 = 0, DH = 0;
    std::int32_t CHOICE_VENT = 0;
    std::uint8_t CHK_TIN = 0;
    Real V = 0, TIN = 0, HIN = 0, FX = 0, TX = 0, TIN_MIN = 0, TIN_MAX = 0;
    std::int32_t COLFILE_VENT = 0, COLFILE_TIN = 0, COLFILE_Hin = 0;

    // The hourly inputs: empty until a preparation for a run or the editor (see
    // TZoneLoadElement::ReleaseHourly).
    std::vector<Real> HourlyAirChange;
    std::vector<Real> HourlyVentRate;
    std::vector<Real> HourlyInletTemp;
    std::vector<Real> HourlyInletHumidity;
    std::vector<Real> HourlyExtraAirChange;
    std::vector<std::int32_t> DayAirCount;
    std::vector<std::int32_t> NightAirCount;
    std::uint8_t HasDayAirLines = 0, HasNightAirLines = 0;
    // One mark per time step of the last run: the additional air change was applied.
    std::vector<std::uint8_t> ExtraAirFlags;
    std::array<Real, AiringFigureCount> AiringFigures{};
    std::vector<Real> HourlyWidth1;
    std::vector<Real> HourlyWidth2;
    std::vector<Real> HourlyWindSpeed;
};

class TData_Luftw : public TZoneLoadElement {
public:
    std::uint8_t CHK_INF_DIN4108 = 0;
    std::int32_t CHOICE = 0;
    std::string N, N_TEMAX, TE_MIN, TE_MAX, TZ_MIN;
    std::uint8_t CHK_Te_LT_Tz = 0;
    std::int32_t COLFILE = 0;
    std::uint8_t CHK_addNA = 0, CHK_addN = 0;
    std::string TN, TE_MIN_inc, DT1, DT2;
    std::uint8_t CHK_FC = 0, CHK_WIND = 0;
    std::int32_t COLFILE_WIND = 0;
    std::string V_WIND;
    std::uint8_t CHK_AUTOCP = 0;
    std::string DCP, H, L, W;
    std::uint8_t CHK_OPEN_AB = 0, CHK_OPEN_CD = 0, CHK_WindA = 0, CHK_WindC = 0;
    std::string DT, NO1;
    std::uint8_t CHK_EXT_W1A = 0;
    std::int32_t COLFILE_W1 = 0;
    std::string W1A;
    std::uint8_t CHK_INCWIN1 = 0;
    std::string W1B, H1;
    std::uint8_t CHK_WINGROUP2 = 0;
    std::string NO2;
    std::uint8_t CHK_EXT_W2A = 0;
    std::int32_t COLFILE_W2 = 0;
    std::string W2A;
    std::uint8_t CHK_INCWIN2 = 0;
    std::string W2B, H2, DH;
    std::int32_t CHOICE_VENT = 0;
    std::uint8_t CHK_TIN = 0;
    std::string V, TIN, HIN, FX, TX, TIN_MIN, TIN_MAX;
    std::int32_t COLFILE_VENT = 0, COLFILE_TIN = 0, COLFILE_Hin = 0;
    S_Data_Luftw Data;
    std::vector<TDataTTair> AirLineTexts;
    std::vector<TDataTTvent> VentLineTexts;

    const ZoneLoadKindTexts &Texts() const override;
    std::unique_ptr<TZoneLoadElement> Clone() const override;
    std::vector<TKeywordDescr> &BoundTable() override;
    void WriteLines(TTextList &list, const std::string &indent) const override;
    void WriteDefaultLines(TTextList &list, const std::string &indent) const override;
    void ReadLines() override;
    void CheckLines(bool &valid, TTextList &messages) override;
    std::vector<std::string> &RefusedInput() override { return Data.InvalidInput; }
    void Convert() override;
    void Prepare(TVariantData *variant, kv::TreeNode *node) override;
    void ResetHourly(bool year) override;
    bool HoldsHourly() const override;
    void Refresh(TServiceRequest &request) override;

    // At a refresh: the old form's DIN 4108-2 tick into the choice (and the element recalculated
    // when that changed its inputs).
    void TakeOverOldDinTick(TVariantData *variant, kv::TreeNode *node);
};

// The texts into the numeric record: keyword values and both line lists.
void ConvertLuftwData(TData_Luftw &element);
void CheckAirSchedule(TData_Luftw &element, bool &valid, TTextList &messages);
void CheckVentSchedule(TData_Luftw &element, bool &valid, TTextList &messages);

// What the preparation reads of the zone and the variant.
struct LuftwPreparationContext {
    Real ZoneVolume = 0;
    int ZoneType = 0;
    bool DaylightSaving = false;
    std::vector<Real> OutdoorTemperature; // 8760 values (0 without a climate)
};

// The hourly series, the line marks and, for window airing, the design figures; without `hourly`
// only what the check reads (the hourly series stay empty unless the external file is read).
void CalculateLuftw(S_Data_Luftw &data, TVariantData *variant, kv::TreeNode *node,
                    bool hourly = true);
// The record's hourly inputs let go of, or (year) a year of zeros in each.
void ResetHourly(S_Data_Luftw &data, bool year);
// True when the record holds a year of every hourly input.
bool HoldsHourly(const S_Data_Luftw &data);
void CalculateLuftwFrom(S_Data_Luftw &data, const LuftwPreparationContext &context,
                        const TVariantData *variant);

// The DIN 4108-2 preset lines of a zone type (1 residential, 2 non-residential; none else).
// `officeRate` is the non-residential rate n during office hours (see DinOfficeAirChange).
std::vector<TDataTTair> DinInfiltrationLines(int zoneType, Real officeRate, bool nightly,
                                             bool daytime);
// n = 4 A / V of the zone's effective area and volume; never below the basic 0.24 and never a
// division by zero.
Real DinOfficeAirChange(Real area, Real volume);
// The preset lines of the zone's type, area and volume as the zone's conversion evaluated them.
std::vector<TDataTTair> DinAirChangeLines(const S_Data_Zone &zone, bool nightly, bool daytime);
// The preset air change (choice 5) of the record, derived from the zone as it runs: the lines of
// its type and size, the fixed limits of the increased air change; a zone of no type keeps the
// constant air change.
void ApplyDinAirChange(S_Data_Luftw &data, const S_Data_Zone &zone);

// The window-airing summary lines of the editor's memo (`groupTwoShown`: the editor's tick).
std::vector<std::string> AiringSummaryLines(const S_Data_Luftw &data, Real zoneVolume,
                                            bool groupTwoShown);

TData_Luftw *FindLuftwData(kv::TreeNode *zoneNode);
void LoadLuftwNode();

namespace kv {
struct AiringInputs;
}
// The window groups of the record as the airing equations take them.
kv::AiringInputs LuftwAiringInputs(const S_Data_Luftw &data);
