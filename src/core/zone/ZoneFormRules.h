#pragma once
// What the zone window shows, enables and writes from its own inputs: the dependent controls of
// the settings pages, the evaluation page's header, climate region, reference temperature and
// limit, the comfort limit presets by room type, the cooling period and the operating hours in
// each period. The result is a state by control name that the window applies; the window stays a
// thin painter of it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/zone/ZoneEvaluation.h"

// The window's inputs the rules read (indexes of lists, check boxes, one text).
struct ZoneFormInput {
    bool RhoC = false, GeoSurf = false, Comfort = false;
    int ZoneType = 0; // 0 no evaluation, 1 residential, 2 non-residential
    bool HL = false, LHL = false, TTH = false, HFile = false, HPFile = false;
    bool CL = false, LCL = false, TTC = false, CFile = false, TcTe = false;
    // The evaluation page.
    bool EvaluationShown = false; // panel_DINa visible
    int Evaluation = 0;           // combo_DIN: 0 DIN 4108-2, 1 DIN EN 15251, 2 frequency
    int RoomType = 0;             // combo_DINType, 0 own limits
    // The user has just picked the room type or the cooling system: the room type's limits go
    // into the limit fields. Otherwise the fields keep what the zone holds.
    bool RoomTypePicked = false;
    int CoolingSystem = 0;        // combo_DINRLT, 0 mechanical cooling, 1..4 free running
    int TopAgainst = 0;           // combo_TopTrmTe: 0 Trm, 1 Te
    int StartDD = 0, StartMM = 4, EndDD = 30, EndMM = 9;
    std::string ReferenceText; // edit_ClimateRefValue
    // The variant and the zone element.
    int ClimateRegion = 0; // 0, 1, 2 for A, B, C; anything else is none
    bool DaylightSaving = false;
    bool ExtFile = false;
    std::vector<std::string> ExtColumnTitles;
    int StepsPerHour = 1;
    int RunStartHour = 0, RunEndHour = 8760; // the run period's hours of the year, end excluded
    bool OperatingHoursDefined = false;
    const std::vector<std::uint8_t> *OperatingHours = nullptr; // per hour of the year
};

struct ZoneFormState {
    std::map<std::string, bool> Visible, Enabled, Checked;
    // Captions of labels, tabs and edits, and the texts written into edits.
    std::map<std::string, std::string> Text;
    // Font colours (blue * 65536 + green * 256 + red) and fill colours of edits.
    std::map<std::string, int> Colour, Fill;
    // Fixed heights of panels in pixels.
    std::map<std::string, int> Height;
    // Lists the rules set: the evaluation kind (combo_DIN) may change.
    int Evaluation = 0;
    std::vector<std::string> CarpetItems;
    // The reference temperature's slider: its position, or none when the text is no number.
    bool SliderSet = false;
    int SliderPosition = 0;
    // The evaluation state of the comfort categories (only computed with DIN EN 15251 chosen).
    bool ComfortPeriodSet = false;
    int CoolingStartHour = 0, CoolingEndHour = 0;
    int CoolingPeriodWorkHours = 0, HeatingPeriodWorkHours = 0;
};

ZoneFormState ZoneFormRules(const ZoneFormInput &in);

// The comfort limit presets of a room type (1..10) as texts, categories I, II, III, for the
// heating period lower and upper and the cooling period lower and upper; false for type 0.
struct ComfortPresetRow {
    std::array<std::string, 3> LowerHP, UpperHP, LowerCP, UpperCP;
};
bool ComfortPresetOf(int roomType, ComfortPresetRow &row);
// The names of the twelve limit edits in the order of ComfortPresetRow.
extern const std::array<std::array<const char *, 3>, 4> ComfortLimitEditNames;

// Operating hours in and outside the cooling period, counted over the run period.
void CountPeriodWorkHours(const std::vector<std::uint8_t> &operatingHours, int runStartHour,
                          int runEndHour, int coolingStart, int coolingEnd, int &coolingHours,
                          int &heatingHours);

// The general page: areas and solar distribution shares by element kind, the check of the
// factors' sum, volume and area, the operating hours and their hints.
struct ZoneSummaryInput {
    Real VZ = 0, AN = 0;
    std::array<Real, 5> KindArea{}, KindFsi{}; // external, windows, boundary, internal, adjacent
    Real AreaTotal = 0, FsiTotal = 0;
    bool GeoSurf = false;
    int OperatingHourCount = 0;
    int HourCount = 0;
    int ZoneType = 0;
};
ZoneFormState GeneralSummary(const ZoneSummaryInput &in);

// The comfort page's PMV and PPD lines.
struct PmvSummary {
    std::string OperativeTemperature, Pmv, Ppd;
};
PmvSummary PmvSummaryOf(Real zt, Real rt, Real a, Real designPmv, Real designPpd, Real clo);

// Colours as the window composes them.
constexpr int RgbColour(int r, int g, int b) { return b * 65536 + g * 256 + r; }

// The hour and degree-hour labels of the over-temperature evaluation with their fill colours;
// a non-residential zone without operating hours reads "???".
ZoneFormState OverTempTexts(const ZoneOverTemp &o, int stepsPerHour, int zoneType,
                            bool operatingHoursDefined, Real an, Real limitKh);
// The eight comfort labels: hours with one decimal, percentages of the period's operating
// hours, "---" for a period without any.
ZoneFormState ComfortTexts(const ComfortCounts &c, int coolingWorkHours, int heatingWorkHours);
// The simplified proof's labels; every label empty when no proof can be made.
ZoneFormState SimplifiedProofTexts(const SimplifiedProof &p, const SimplifiedProofInput &in,
                                   Real gTotMean, bool dayVentilation);

// Points of an evaluation chart: x, y. A line whose y is NaN at a point has no value there: it
// is broken between the points on either side.
using ChartPoints = std::vector<std::pair<double, double>>;

// The over-temperature chart: Top in operating time, orange, or rose once the limit is used up
// and Top is above the reference; the reference line; the degree-hour area, green while the
// running degree hours stay within the limit, red after, each broken over the rows it does not
// hold.
struct OverTempChart {
    ChartPoints TopOrange, TopRose, Reference, AreaGreen, AreaRed;
};
OverTempChart OverTempChartOf(const ZoneRows &rows, int stepsPerHour, int startHour,
                              bool operatingHoursDefined, int zoneType, Real tref, Real limitKh);

// The comfort charts: series 1..3 lower and 4..6 upper limits of the categories, and the
// operating-hour points (fixed model over the chart time; adaptive over Trm or Te).
struct ComfortChart {
    std::array<ChartPoints, 7> Series;
    ChartPoints HeatingPeriodPoints, CoolingPeriodPoints; // series 0, by period
    // The hour of the year of each of those points' steps (their x need not be a time).
    std::vector<int> HeatingPeriodHours, CoolingPeriodHours;
};
// Adaptive limit lines from the whole degrees of TrmMin up to TrmMax.
void AdaptiveLimitLines(ComfortChart &chart, const ComfortFixedLimits &limits, int mode,
                        Real trmMin, Real trmMax);
// Fixed limit lines over the year, cooling-period limits strictly inside the period.
void FixedLimitLines(ComfortChart &chart, const ComfortFixedLimits &limits, int coolingStart,
                     int coolingEnd);
struct ComfortPointInput {
    int StepsPerHour = 1, StartHour = 0;
    const std::vector<std::uint8_t> *OperatingHours = nullptr;
    const std::vector<Real> *TeRunningMean = nullptr;
    int CoolingStartHour = 0, CoolingEndHour = -1;
    bool Adaptive = false;
    bool AgainstTe = false;
    bool HeatingShown = true, CoolingShown = true; // chk_HP, chk_CP
};
void ComfortPoints(ComfortChart &chart, const ZoneRows &rows, const ComfortPointInput &in);

// The chart time of walk row k: 2 + (start hour + 1 + k / n) / 24 days.
double ZoneRowTime(int startHour, int stepsPerHour, std::size_t k);
