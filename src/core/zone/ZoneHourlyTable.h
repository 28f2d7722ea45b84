#pragma once
// The zone window's hourly result table: 22 columns over one zone's series of the last run, one
// row per time step, every cell formed when a view asks for it (a year at one-minute steps holds
// 525,601 rows), and the 18 series of the hourly chart taken from its columns.
#include <array>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/results/ResultTable.h"
#include "core/zone/ZoneEvaluation.h"

struct S_Data_Zone;
struct S_Variant_Data;

struct ZoneHourlyInput {
    ZoneWalkInput Walk;
    std::vector<Real> TeHourly; // owned copy; Walk.TeHourly points at it
    const std::vector<Real> *resPMV = nullptr, *resQsi = nullptr, *resQinf = nullptr,
                            *resQvent = nullptr, *resQcoup = nullptr, *resQic = nullptr,
                            *resQir = nullptr, *resQabs = nullptr, *resItrans = nullptr;
    const std::vector<Real> *HeatSetPoint = nullptr, *CoolSetPoint = nullptr,
                            *TeRunningMean = nullptr; // per hour of the year
    const std::vector<std::string> *Weekdays = nullptr;
    bool HeatingOn = false, CoolingOn = false;
};

// The table input of a zone's record and its variant's record (both must outlive the table).
ZoneHourlyInput ZoneHourlyInputOf(const S_Data_Zone &zone, const S_Variant_Data &variant);

class ZoneHourlyTable : public kv::ResultTable {
public:
    explicit ZoneHourlyTable(ZoneHourlyInput input);
    ZoneHourlyTable(const ZoneHourlyTable &) = delete;
    ZoneHourlyTable &operator=(const ZoneHourlyTable &) = delete;

    static constexpr int ColumnCount = 22;
    static constexpr int SeriesCount = 18;
    int Rows() const override { return static_cast<int>(rows_) + 2; }
    int Columns() const override { return ColumnCount; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return SimulationHour(dataRow) / 24 + 2; }

    // The hour from the start of the year the row's state holds at: start hour + 1 + r / n.
    Real SimulationHour(int dataRow) const;
    ZoneWalkRow Row(int dataRow) const { return ZoneWalkRowAt(in_.Walk, std::size_t(dataRow)); }
    int StepsPerHour() const { return in_.Walk.StepsPerHour; }
    const ZoneWalkInput &WalkInput() const { return in_.Walk; }
    // The column series i of the hourly chart shows (Te, Tz, Top, PMV, PPD, Qh, Qc, Qsi, Qinf,
    // Qvent, Qcoup, Qi,tot, Qabs, Itrans, TT-H, TT-C, Trm, WT).
    static int SeriesColumn(int series);
    // Whether series i has a point at a data row, and its value: PMV and PPD only with comfort
    // on, the set points only with their side calculated; the start state's flows are 0.
    bool SeriesPoint(int series, int dataRow, Real &value) const;
    // The data rows from the first on that hold a point of series i while the series hold them
    // (a series without points at later rows has at most the start state's).
    std::size_t SeriesRows(int series) const;
    // Every series' point at a data row, the row walked once: `has[i]` as SeriesPoint gives it.
    void SeriesPoints(int dataRow, Real (&values)[SeriesCount], bool (&has)[SeriesCount]) const;
    // The points of the series given at a data row, the row walked once; 0 where a series has
    // none.
    void SeriesPoints(int dataRow, const int *series, std::size_t count, Real *values) const;
    // The same of an available data row whose walk `row` the caller formed (a walk of the rows
    // that sums them besides).
    void SeriesPoints(const ZoneWalkRow &row, int dataRow, const int *series, std::size_t count,
                      Real *values) const;

private:
    // Column c of data row r, whose walk is `row`.
    Real ValueOf(const ZoneWalkRow &row, int r, int c) const;
    Real Step(const std::vector<Real> *series, int dataRow) const;
    // The series are read in place: a row exists only while the series still hold it (a run
    // empties and refills them while the window shows the table).
    bool Available(int dataRow) const;
    ZoneHourlyInput in_;
    std::size_t rows_ = 0;
};

// PPD [%] from PMV, as the table's column shows it.
Real ZonePpd(Real pmv);
