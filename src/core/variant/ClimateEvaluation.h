#pragma once
// The climate page's evaluation of a year: per hour the outdoor values, the sky temperature, the
// sun's position and the irradiance on one chosen plane; per month the means; for the year the
// mean temperature and the irradiation. Computed once per evaluation, formatted on demand.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"

namespace kv {

struct SurfacePlane;

struct ClimatePlane {
    int SlopeItem = 0;       // combo_Neig: 0 horizontal, 30, 45, 60, 90 degrees
    int OrientationItem = 0; // combo_Ori: South, SE, SW, East, West, NW, NE, North
};

struct ClimateEvaluationInput {
    const ClimateTable *Climate = nullptr;
    Real Latitude = 0, Longitude = 0, RefMeridian = 0;
    Real GroundReflectance = 0;
    int SkyChoice = 0; // 0 computed, 1 = Te, 2 from the external file
    const std::vector<Real> *ExtSkyTemperature = nullptr;
    ClimatePlane Plane;
    // Told the hours done at the end of each day of the evaluation (the page's gauge).
    std::function<void(int hoursDone)> Progress;
};

// Columns of grid_TI.
enum ClimateColumn : int {
    CcHour = 0,
    CcTime,
    CcTe,
    CcTsky,
    CcRH,
    CcWS,
    CcIdir,
    CcIdif,
    CcIg,
    CcItot,
    CcIo,
    CcAi,
    CcZz,
    CcAz,
    ClimateColumnCount
};

struct ClimateMonthSums {
    std::array<Real, 12> Te{}, Idir{}, IdifIg{}, Itot{}; // monthly means [degC], [W/m2]
    Real YearTe = 0;                                     // mean of the monthly means
    Real YearIdir = 0, YearIdifIg = 0, YearItot = 0;     // [kWh/m2a]
};

class ClimateYearTable : public ResultTable {
public:
    explicit ClimateYearTable(const ClimateEvaluationInput &in);
    // Begun with no hour evaluated, for a window that fills in pieces: EvaluateHours goes on. The
    // input's climate and sky series must stay as they are until the last hour is evaluated.
    struct InPieces {};
    ClimateYearTable(const ClimateEvaluationInput &in, InPieces);
    // Evaluates up to `hours` more hours; true while hours are left. The sums and the azimuth
    // loop hold once none is.
    bool EvaluateHours(int hours);

    int Rows() const override { return HoursPerYearRows + 2; }
    int Columns() const override { return ClimateColumnCount; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return 2 + static_cast<Real>(dataRow + 1) / 24; }

    const ClimateMonthSums &Sums() const { return sums_; }
    // The first loop (hour + 1) with diffuse irradiance on the plane but no valid azimuth; 0 if
    // none.
    int AzimuthInvalidLoop() const { return azimuthLoop_; }
    std::string AzimuthWarningText() const;
    // "values for horizontal orientation" or "values for orientation: 30° South".
    const std::string &PlaneLabel() const { return planeLabel_; }
    // "Orientation / Slope" line of the summary chart: "South / 30°" or "Horizontal / 0°".
    const std::string &PlaneTitle() const { return planeTitle_; }
    // The monthly table's texts (grid_ClimateSum1 rows 2..13, columns 1..4) and the year row.
    std::string MonthCell(int month, int column) const;
    std::string YearCell(int column) const;

    static constexpr int HoursPerYearRows = 8760;

private:
    // Hour g on the table's plane (its trigonometry made once for all hours).
    void EvaluateHour(int g, const SurfacePlane &plane);
    void EndSums();

    ClimateEvaluationInput in_;
    Real slope_ = 0, azimuth_ = 0;
    int next_ = 0;
    std::array<Real, 12> te_{}, idir_{}, idifig_{}, itot_{};
    std::vector<std::array<Real, ClimateColumnCount>> rows_;
    std::array<std::string, ClimateColumnCount> titles_;
    ClimateMonthSums sums_;
    int azimuthLoop_ = 0;
    std::string planeLabel_, planeTitle_;
};

} // namespace kv
