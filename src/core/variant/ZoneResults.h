#pragma once
// What the variant window's Results page shows of the last run: the hourly table of the outdoor
// temperature and every zone's air temperature and heating (+) or cooling (-) load with their
// total, and the monthly energies with the peaks and the extreme zone temperatures. All of it is
// read in place from the zones' series; cells are formatted on demand.
#include <array>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"

namespace kv {

struct ZoneResultZone {
    std::string Name;
    const std::vector<Real> *Tz = nullptr; // start value, then one value per step
    const std::vector<Real> *Qz = nullptr; // one value per step [W], heating positive
};

struct ZoneResultInput {
    int StartHour = 0;    // first hour of the period (day of the year x 24)
    int StepsPerHour = 1; // 1, 2, 4, 12 or 60
    int HourCount = 0;    // the run's hour counter H: the run made n (H - 1) steps
    const ClimateTable *Climate = nullptr;
    const std::vector<std::string> *Weekdays = nullptr;
    std::vector<ZoneResultZone> Zones;
};

struct ZoneResultSummary {
    std::array<Real, 12> HeatingWh{}; // per month
    std::array<Real, 12> CoolingWh{}; // per month, negative
    Real YearHeatingWh = 0, YearCoolingWh = 0;
    Real PeakHeatingW = 0; // largest row total
    Real PeakCoolingW = 0; // largest negative row total, as a positive number
    Real Tmax = -50, Tmin = 100;
    std::string TmaxZone, TminZone;
};

// The hourly table `transGrid`: columns hour, time, Te, Tz of every zone, Qz of every zone, Qtot.
class ZoneResultTable : public ResultTable {
public:
    explicit ZoneResultTable(ZoneResultInput input);

    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return 2 * zoneCount() + 4; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return HourOfYear(dataRow) / 24 + 2; }

    // The hour of the year at the end of data row r: start hour + 1 + r / n.
    Real HourOfYear(int dataRow) const;
    Real Te(int dataRow) const;
    Real Tz(int zone, int dataRow) const;
    Real Qz(int zone, int dataRow) const; // 0 in data row 0
    Real Qtot(int dataRow) const;
    int ZoneCount() const { return zoneCount(); }
    const std::string &ZoneName(int zone) const {
        return in_.Zones[static_cast<size_t>(zone)].Name;
    }
    // The column of a zone's temperature and load.
    int TzColumn(int zone) const { return 3 + zone; }
    int QzColumn(int zone) const { return 3 + zoneCount() + zone; }
    int QtotColumn() const { return 3 + 2 * zoneCount(); }

    // Monthly sums, peaks and extremes in one pass over the rows.
    ZoneResultSummary Summary() const;
    // The same pass a number of rows a call: a table of many zones is long to sum.
    class SummaryWalk {
    public:
        explicit SummaryWalk(const ZoneResultTable &table) : table_(table) {}
        // Sums the next `rows` rows; false once every row is summed (the result is then whole).
        bool Next(int rows);
        const ZoneResultSummary &Result() const { return s_; }

    private:
        const ZoneResultTable &table_;
        ZoneResultSummary s_;
        int next_ = 0;
        // The rows of the call, summed a zone at a time: each zone's series is read in its order
        // in memory, where a row at a time met every zone's series at once (a few hundred
        // streams, most reads a miss).
        std::vector<Real> rowSum_, rowPlus_, rowMinus_;
    };

    // The total load of every row summed once, `zones` zones a call; false once every zone is in.
    // Qtot then reads the sum, to the bit the sum it makes row by row: a chart of the total walks
    // every row, and each row's sum over many zones is the most of that walk.
    bool SumLoads(int zones);

private:
    int zoneCount() const { return static_cast<int>(in_.Zones.size()); }
    ZoneResultInput in_;
    int dataRows_ = 0;
    std::vector<Real> qtot_;
    int zonesSummed_ = 0;
};

// The texts of the monthly summary: grid_QhQc column 1 and 2 of rows 2..14, the labels.
struct ZoneSummaryTexts {
    std::array<std::string, 13> Heating, Cooling; // January .. December, then the period
    std::string Qhmax, Qcmax, Tzmax, Tzmin;
};
ZoneSummaryTexts SummaryTexts(const ZoneResultSummary &s);

// The month (0..11) of an hour of the year.
int MonthOfHour(int hour);

class TreeNode;

// The table input of a variant node: its record's period, step and hour counter, its climate and
// weekday table, and its unlocked zones in tree order with their series (read in place: the
// records must outlive the table).
ZoneResultInput ZoneResultInputOf(TreeNode *variantNode);

} // namespace kv
