#pragma once
// What each column of the external data file that a run reads stands for, and the range its
// values must lie in. A value beyond it is a fault of the file or of the column chosen (the hour
// count taken for a temperature, a value in other units), which the run would otherwise take
// without a word: the preparation that reads it keeps the first such value as a finding, the
// check shows it with its file, line, column and value, and the run is refused, as for the
// climate's own values.
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataHeader.h"

namespace kv {

namespace ExtRange {
// Temperatures of the outdoors: the climate's air temperature range.
inline constexpr ClimateValueRange SkyTemperature{"sky temperature [C]", -100, 70};
inline constexpr ClimateValueRange EnvironmentTemperature{"environment temperature [C]", -100, 70};
// Temperatures of the building: the range of the fields they replace.
inline constexpr ClimateValueRange HeatingSetTemperature{"heating set temperature [C]", -100, 100};
inline constexpr ClimateValueRange CoolingSetTemperature{"cooling set temperature [C]", -100, 100};
inline constexpr ClimateValueRange BoundaryTemperature{"boundary temperature [C]", -100, 100};
inline constexpr ClimateValueRange LayerTemperature{"layer temperature [C]", -100, 100};
inline constexpr ClimateValueRange InletTemperature{"inlet temperature [C]", -100, 100};
// Powers and flows: never negative where they have a direction of their own, bounded by the
// largest the fields take.
inline constexpr ClimateValueRange HeatingPower{"additional heating power [W]", 0, 1e9};
inline constexpr ClimateValueRange ConvectiveGains{"convective gains [W]", -1e9, 1e9};
inline constexpr ClimateValueRange RadiativeGains{"radiative gains [W]", -1e9, 1e9};
inline constexpr ClimateValueRange MoistureGains{"moisture gains [kg/h]", 0, 100000};
inline constexpr ClimateValueRange AirChangeRate{"air change rate [1/h]", 0, 1000};
inline constexpr ClimateValueRange VentilationRate{"ventilation rate [1/h]", 0, 1000};
inline constexpr ClimateValueRange CouplingFlow{"air mass flow [kg/h]", 0, 1000000};
inline constexpr ClimateValueRange WindSpeed = ClimateValueRanges[4];
inline constexpr ClimateValueRange OpeningWidth{"opening width [m]", 0, 100};
inline constexpr ClimateValueRange ShadingResistance{"additional thermal resistance Re [m2K/W]", 0,
                                                     1000};
// Shares of an hour or of a whole.
inline constexpr ClimateValueRange ShadingFactor{"shading factor Fe [-]", 0, 1};
inline constexpr ClimateValueRange LayerGainFactor{"layer gain factor [-]", 0, 1};
inline constexpr ClimateValueRange OperatingHours{"operating hours [h]", 0, 1};
} // namespace ExtRange

// Where a reading of the external data file takes its values from: the file (named in the
// message without its folder) and the index of its first data line.
struct ExtDataPlace {
    std::string FileName;
    int HeaderLines = 0;
    ExtDataPlace() = default;
    ExtDataPlace(const std::filesystem::path &file, int headerLines)
        : FileName(file.filename().string()), HeaderLines(headerLines) {}
};

// Holds `value`, read from data line `dataLine` (from 0) and column `column` (from 0) of the
// file, to `range`. False when it lies outside (a NaN too); the first such value of a
// preparation becomes `finding` (a finding already there stays).
bool HoldExtValue(Real value, const ExtDataPlace &place, long long dataLine, int column,
                  const ClimateValueRange &range, std::string &finding);
// Value `column` (from 0) of data line `dataLine`, whose values are `row` (ExtTable::Row), held to
// `range` (HoldExtValue). Nothing when the line has no such value, which then becomes `finding`
// in its words (naming file, line and column) unless one is there.
std::optional<Real> ReadExtValueOutside(std::span<const Real> row, const ExtDataPlace &place,
                                        long long dataLine, int column,
                                        const ClimateValueRange &range, std::string &finding);
// Every reader of a column asks for each hour: a value in range is taken without a call.
inline std::optional<Real> ReadExtValue(std::span<const Real> row, const ExtDataPlace &place,
                                        long long dataLine, int column,
                                        const ClimateValueRange &range, std::string &finding) {
    if (column >= 0 && static_cast<std::size_t>(column) < row.size()) {
        const Real value = row[static_cast<std::size_t>(column)];
        if (value >= range.Low && value <= range.High)
            return value;
    }
    return ReadExtValueOutside(row, place, dataLine, column, range, finding);
}
// The same for a column read whole, data line k into values[k]: the first value outside.
void HoldExtColumn(std::span<const Real> values, const ExtDataPlace &place, int column,
                   const ClimateValueRange &range, std::string &finding);

// Column `column` of the external data file `table` (its first hour where `place` says), hour k
// into out[k], held to `range` (HoldExtColumn). A column the file does not have gives every hour
// 0 and is named missing from the first hour on; the first such finding of a preparation becomes
// `finding`. False when the file is not taken or lacks the column.
bool TakeExtColumn(const ExtTable &table, const ExtDataPlace &place, int column,
                   const ClimateValueRange &range, std::span<Real> out, std::string &finding);

} // namespace kv
