/*
 * Prepares hourly set points for a zone's run: a cooling set point that follows the outdoor
 * temperature, a column read from the external data file, and the search for an hour where heating
 * lies above cooling. The functions keep no state and hand their results back to the caller.
 */
#include "core/check/ZonePreparation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"

namespace {}

Real CoolingSetpointForOutdoor(Real fixed, Real te, Real teMax, Real dt) {
    if (te <= teMax)
        return fixed;
    const Real distance = std::max(dt, teMax - fixed);
    // The outer max matters when dt is the larger distance: fixed 26, teMax 30, dt 6 and te 31
    // give 25, which is raised to 26.
    return std::max(fixed, te - distance);
}

ExtColumnRead ReadExtDataColumn(const std::filesystem::path &file, int column, int columnCount,
                                std::span<Real> hourly, bool &valuesOk,
                                const kv::ClimateValueRange &range, std::string &rangeFinding) {
    if (column < 0 || column >= columnCount)
        return ExtColumnRead::InvalidColumn;
    const kv::ExtTable table = kv::ReadExtTable(file);
    if (!table.Read)
        return ExtColumnRead::NoFile;
    if (!table.Fault.empty())
        return ExtColumnRead::Refused;
    const kv::ExtDataPlace place(file, table.FirstDataLine());
    const std::size_t n = std::min(hourly.size(), static_cast<std::size_t>(HoursPerYear));
    // The flag is only ever cleared here, so the caller sets it to true first and can collect
    // several columns in it.
    if (!kv::TakeExtColumn(table, place, column, range, hourly.first(n), rangeFinding))
        valuesOk = valuesOk && n == 0;
    return ExtColumnRead::Read;
}

std::optional<int> FirstSetpointConflict(std::span<const Real> heating,
                                         std::span<const Real> cooling) {
    const std::size_t hours = std::min(heating.size(), cooling.size());
    for (std::size_t h = 0; h < hours; ++h)
        if (heating[h] > cooling[h])
            return static_cast<int>(h);
    return std::nullopt;
}

std::string SetpointConflictText(int hour) {
    return "Time: " + std::to_string(hour) +
           "[h] : Set-temperature cooling lower than set-temperature heating";
}
