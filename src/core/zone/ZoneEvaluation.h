#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Real.h"

// What a zone's evaluation reads from one run: the hourly outdoor temperature of the year and the
// zone's per-step series. resTz and resTr begin with the start state, so they hold one element
// more than resQhc and resWT.
struct ZoneWalkInput {
    int StepsPerHour = 1;
    int HourCount = 0; // hourly values of the run: the run stepped through HourCount - 1 hours
    int StartHour = 0; // hour index of the year the run starts at
    const std::vector<Real> *TeHourly = nullptr; // 8760 values
    const std::vector<Real> *resTz = nullptr;
    const std::vector<Real> *resTr = nullptr;
    const std::vector<Real> *resQhc = nullptr;        // heating positive, cooling negative, W
    const std::vector<std::int32_t> *resWT = nullptr; // 1 in operating time
    bool ComfortOn = false; // with comfort on Top is weighted by AValue, else the plain mean
    Real AValue = 0.5L;
};

// One time step of the walk; the first row is the start state with no flows.
struct ZoneWalkRow {
    int j = 0; // hour of the run
    int h = 0; // hour of the year
    int m = 0; // step within the hour
    Real Te = 0, Tz = 0, Top = 0, Qh = 0, Qc = 0;
    bool HasFlows = false; // false for the start state
    std::int32_t WT = 0;
};

// The rows, n * (H - 1) + 1 of them, but never more than the stored series hold.
std::vector<ZoneWalkRow> WalkZoneResults(const ZoneWalkInput &in);
// The same rows one at a time (k below ZoneWalkRowCount), for views that form them on demand.
std::size_t ZoneWalkRowCount(const ZoneWalkInput &in);
ZoneWalkRow ZoneWalkRowAt(const ZoneWalkInput &in, std::size_t k);

// The rows of a walk: held, or formed one at a time from the results where they lie, so that an
// evaluation of a year at one-minute steps holds no row per step.
class ZoneRows {
public:
    ZoneRows(const std::vector<ZoneWalkRow> &held) : held_(&held), count_(held.size()) {}
    explicit ZoneRows(const ZoneWalkInput &in) : in_(&in), count_(ZoneWalkRowCount(in)) {}
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    ZoneWalkRow operator[](std::size_t k) const {
        return held_ ? (*held_)[k] : ZoneWalkRowAt(*in_, k);
    }
    class Iterator {
    public:
        Iterator(const ZoneRows *rows, std::size_t k) : rows_(rows), k_(k) {}
        ZoneWalkRow operator*() const { return (*rows_)[k_]; }
        Iterator &operator++() {
            ++k_;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return k_ != other.k_; }

    private:
        const ZoneRows *rows_;
        std::size_t k_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

private:
    const std::vector<ZoneWalkRow> *held_ = nullptr;
    const ZoneWalkInput *in_ = nullptr;
    std::size_t count_ = 0;
};

// Month index 0..11 of an hour of a 365-day year.
int MonthOfHour(int hourOfYear);

inline constexpr std::array<int, 12> HoursOfMonth{744, 672, 744, 720, 744, 720,
                                                  744, 744, 720, 744, 720, 744};

struct ZoneMonthly {
    std::array<Real, 12> TeSum{}, TzSum{};   // degree hours: every step adds its value / n
    std::array<Real, 12> SimHours{};         // hours of the month the run covered
    std::array<Real, 12> HeatWh{}, CoolWh{}; // cooling negative
    Real TeMax = -100, TeMin = 100, TzMax = -100, TzMin = 100;
    Real PeakHeat = 0, PeakCool = 0; // cooling peak held positive
    // Mean over the month's simulated hours; false when the run covered none of it.
    bool MeanTe(int month, Real &value) const;
    bool MeanTz(int month, Real &value) const;
    Real YearHeatWh() const;
    Real YearCoolWh() const;
};

// The monthly sums of rows added in their order, one at a time.
class ZoneMonthlySum {
public:
    explicit ZoneMonthlySum(int stepsPerHour);
    void Add(const ZoneWalkRow &r);
    const ZoneMonthly &Sums() const { return s_; }

private:
    ZoneMonthly s_;
    Real n_;
    // The month of the last hour added: the steps of an hour share it.
    int hour_ = -1;
    std::size_t month_ = 0;
};

ZoneMonthly SumZoneMonthly(const ZoneRows &rows, int stepsPerHour);

// The cells of the monthly summary grid, 18 rows of 6 columns with its titles; a peak load of a
// side not calculated reads " --,--", a month the run did not cover "---".
using MonthlySummaryGrid = std::array<std::array<std::string, 6>, 18>;
MonthlySummaryGrid MonthlySummaryTexts(const ZoneMonthly &s, bool heatingOn, bool coolingOn);

// Points of the temperature duration curves, each sorted in descending order: Tz and Top of the
// operating-time steps, Te of every step (the start state excluded).
struct ZoneDurationCurves {
    std::vector<Real> Tz, Top, Te;
};
ZoneDurationCurves ZoneDurationCurvesOf(const ZoneRows &rows, bool operatingHoursDefined);

// Over-temperature degree hours within the operating time. Region 0, 1, 2 is A, B, C; any other
// region takes the user's reference temperature.
Real OverTempReference(int climateRegion, Real userReference);

struct ZoneOverTemp {
    Real Tref = 0;
    Real KhTz = 0, KhTop = 0; // Kh: Kelvin times steps divided by n
    std::int64_t StepsTz = 0, StepsTop = 0;
    Real HoursTz = 0, HoursTop = 0; // whole hours, rounded down
    // Index of the first row at which the running degree hours of Top exceed the limit, -1 if none.
    int FirstRowOverLimit = -1;
};
ZoneOverTemp EvaluateOverTemp(const ZoneRows &rows, int stepsPerHour, bool operatingHoursDefined,
                              int climateRegion, Real userReference, Real limitKh);

// What the over-temperature evaluation reads besides the rows.
struct OverTempSettings {
    int StepsPerHour = 1;
    bool OperatingHoursDefined = false;
    int ClimateRegion = -1;
    Real UserReference = 0;
    Real LimitKh = 0;
};

// The over-temperature evaluation of rows added in their order, one at a time.
class ZoneOverTempSum {
public:
    explicit ZoneOverTempSum(const OverTempSettings &settings);
    // Row k of the walk.
    void Add(std::size_t k, const ZoneWalkRow &r);
    ZoneOverTemp Result() const;

private:
    ZoneOverTemp o_;
    int n_;
    bool operating_;
    Real limitKh_;
    Real kz_ = 0, ko_ = 0;
};

// One walk of a run's rows for all a zone window shows of them after a run: the monthly summary,
// the over-temperature figures and, handed to the caller row by row, what it draws (the hourly
// chart). It walks in pieces of rows, so that the window lets the user's events through between
// them; the pieces together sum what SumZoneMonthly and EvaluateOverTemp sum over the same rows.
// The input must outlive the walk.
class ZoneResultsWalk {
public:
    ZoneResultsWalk(const ZoneWalkInput &in, const OverTempSettings &overTemp);
    // Walks the next `rows` rows (the last piece may hold fewer), calling each(k, row) for each
    // after it is summed. True while rows are left.
    template <class Each> bool Walk(std::size_t rows, Each each) {
        const std::size_t end = count_ - next_ > rows ? next_ + rows : count_;
        for (; next_ < end; ++next_) {
            const ZoneWalkRow r = ZoneWalkRowAt(*in_, next_);
            monthly_.Add(r);
            overTemp_.Add(next_, r);
            each(next_, r);
        }
        return next_ < count_;
    }
    bool Walk(std::size_t rows) {
        return Walk(rows, [](std::size_t, const ZoneWalkRow &) {});
    }
    std::size_t Rows() const { return count_; }
    std::size_t Walked() const { return next_; }
    bool Done() const { return next_ >= count_; }
    const ZoneMonthly &Monthly() const { return monthly_.Sums(); }
    ZoneOverTemp OverTemp() const { return overTemp_.Result(); }

private:
    const ZoneWalkInput *in_;
    std::size_t count_, next_ = 0;
    ZoneMonthlySum monthly_;
    ZoneOverTempSum overTemp_;
};

// The cooling period of the comfort evaluation as hours of the year, both included: from the
// start of the start day to the end of the end day (days and months counted from 0).
int CoolingStartHourOf(int dayIndex, int monthIndex);
int CoolingEndHourOf(int dayIndex, int monthIndex);

// Fixed comfort limits in degC per category I, II, III, for the heating and the cooling period.
struct ComfortFixedLimits {
    std::array<Real, 3> UpperHP{}, LowerHP{}, UpperCP{}, LowerCP{};
    bool operator==(const ComfortFixedLimits &) const = default;
};

// Mode 0 has a mechanical cooling system (fixed limits); modes 1 to 4 are free-running (adaptive
// limits following the running mean outdoor temperature, 4 with the strongest fan).
Real ComfortFanIncrement(int mode);
void ComfortBounds(const ComfortFixedLimits &limits, int mode, int category, bool coolingPeriod,
                   Real trm, Real &lower, Real &upper);

struct ComfortCounts {
    Real UnderHP = 0, ExceedHP = 0, UnderCP = 0, ExceedCP = 0; // hours
};

struct ComfortCountInput {
    int StepsPerHour = 1;
    const std::vector<std::uint8_t> *OperatingHours = nullptr; // per hour of the year
    const std::vector<Real> *TeRunningMean = nullptr;          // per hour of the year
    int CoolingStartHour = 0, CoolingEndHour = -1;
    ComfortFixedLimits Limits;
    int Mode = 0;
    int CategoryHP = 1, CategoryCP = 1;
};

// Operating-time steps whose operative temperature lies below or above the period's limits; a
// temperature on a limit counts neither way.
ComfortCounts CountComfort(const ZoneRows &rows, const ComfortCountInput &in);

// Percentage of a period's operating hours; false when the period has none.
bool ComfortPercent(Real hours, Real periodWorkHours, Real &percent);

// The check of the solar distribution factors' sum on the general page: a sum within half a unit
// of the fourth decimal of 1 is exact.
enum class FsiSumState { Exact, Over, Under };
FsiSumState CheckFsiSum(Real sum);

// The simplified summer proof: the permissible solar input value as the sum of six partial values.
struct SimplifiedProofInput {
    int ClimateRegion = -1;     // 0, 1, 2 for A, B, C
    int ZoneType = 0;           // 1 residential, 2 non-residential
    Real AN = 0, CwirkZone = 0; // m², Wh/K
    Real AwTotal = 0, AwSunGlazing = 0, AwTilted = 0, AwNorth = 0; // m²
    bool NightVentilation = false;
    Real Svor = 0;
};

struct SimplifiedProof {
    bool Evaluated = false; // a zone type and a region A to C
    Real G = 0;
    int ConstructionClass = 0; // 0 light, 1 moderate, 2 heavy
    std::array<Real, 6> S{};
    Real fWG = 0, a = 0, b = 0, fneig = 0, fnord = 0, Szul = 0;
    bool Fulfilled = false;
};
SimplifiedProof EvaluateSimplifiedProof(const SimplifiedProofInput &in);

struct S_Data_Zone;
// The proof from a zone's settings and totals; when it can be made, the permissible value is
// stored in the zone's totals. The stored value is kept when no proof can be made.
SimplifiedProof StoreAllowedSolarInput(S_Data_Zone &zone, int climateRegion);
