#pragma once
// The air-exchange editor's hourly results: one row per time step of the last run with the
// outdoor and zone temperatures, the heating or cooling state, the infiltration and (with
// ventilation) the ventilation figures; cells formatted when a view asks for them.
#include <string>
#include <vector>

#include "core/airexchange/AirExchangeElement.h"
#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"

namespace kv {

class TreeNode;

struct AirExchangeResultInput {
    int StartHour = 0;
    int StepsPerHour = 1;
    int HourCount = 0;
    const ClimateTable *Climate = nullptr;
    const std::vector<std::string> *Weekdays = nullptr;
    // Zone series of the last run: Tz starts with the start value; the others one per step.
    const std::vector<Real> *Tz = nullptr;
    const std::vector<Real> *Qinf = nullptr;
    const std::vector<Real> *Qvent = nullptr;
    const std::vector<Real> *Qhc = nullptr;
    bool HeatingCalculated = false, CoolingCalculated = false;
    const S_Data_Luftw *Record = nullptr;
    // The editor shows the automatic infiltration: column 6 holds the wind speed.
    bool WindColumn = false;
};

// transGrid: two title rows, then s (m - 1) + 1 data rows of 11 columns.
class AirExchangeResultTable : public ResultTable {
public:
    explicit AirExchangeResultTable(AirExchangeResultInput input);
    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return 11; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return HourValue(dataRow) / 24 + 2; }

    // The hour of the year at data row r: first hour + 1 + r / s.
    Real HourValue(int dataRow) const;
    // The hour index of the element's hourly arrays for data row r.
    int ArrayHour(int dataRow) const;
    // "H", "C" or "-".
    std::string Mark(int dataRow) const;
    bool VentilationOn() const;

private:
    AirExchangeResultInput in_;
    int dataRows_ = 0;
};

// The input of a tree node's air-exchange element: its variant's period and climate, its zone's
// series and flags, and the element's record.
AirExchangeResultInput AirExchangeResultInputOf(TreeNode *node, const S_Data_Luftw &record,
                                                bool windColumn);

} // namespace kv
