#pragma once
// The hourly results of the internal-gains and thermal-bridge editors: one row per time step of
// the last run, formatted when a view asks for a cell.
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"

namespace kv {

class TreeNode;

enum class ZoneLoadResultKind {
    Gains,          // Te, Tz, Qic, Qir, Qi_tot, WT
    ThermalBridges, // Q-TB
};

struct ZoneLoadResultInput {
    ZoneLoadResultKind Kind = ZoneLoadResultKind::Gains;
    int StartHour = 0;
    int StepsPerHour = 1;
    int HourCount = 0;
    const ClimateTable *Climate = nullptr;
    const std::vector<std::string> *Weekdays = nullptr;
    const std::vector<Real> *Tz = nullptr; // start value, then one per step
    const std::vector<Real> *Qic = nullptr, *Qir = nullptr, *Qwb = nullptr;
    const std::vector<std::int32_t> *WT = nullptr;
};

// transGrid of the gains (8 columns) or the thermal bridges (3 columns).
class ZoneLoadResultTable : public ResultTable {
public:
    explicit ZoneLoadResultTable(ZoneLoadResultInput input);
    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return in_.Kind == ZoneLoadResultKind::Gains ? 8 : 3; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return HourValue(dataRow) / 24 + 2; }
    Real HourValue(int dataRow) const;

private:
    Real Te(int dataRow) const;
    ZoneLoadResultInput in_;
    int dataRows_ = 0;
};

// The input of the editor on `node` (a zone's gains or thermal-bridge element).
ZoneLoadResultInput ZoneLoadResultInputOf(TreeNode *node, ZoneLoadResultKind kind);

} // namespace kv
