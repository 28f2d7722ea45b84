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
    return std::max(fixed, te - distance);
}

ExtColumnRead ReadExtDataColumn(const std::filesystem::path &file, int column, int columnCount,
                                std::span<Real> hourly, bool &valuesOk,
                                const kv::ClimateValueRange &range, std::string &rangeFinding) {
    if (column < 0 || column >= columnCount)
        return ExtColumnRead::InvalidColumn;
    const kv::ExtHours hours = kv::ReadExtHours(file);
    if (!hours.Read)
        return ExtColumnRead::NoFile;
    if (!hours.Fault.empty())
        return ExtColumnRead::Refused;
    const kv::ExtDataPlace place(file, hours.FirstDataLine);
    kv::STRVECTOR_T fields;
    for (std::size_t k = 0; k < hours.Lines.size() && k < hourly.size(); ++k) {
        fields.clear();
        kv::SplitExtFields(fields, hours.Lines[k]);
        const std::optional<Real> value =
            kv::ReadExtValue(fields, place, static_cast<long long>(k), column, range, rangeFinding);
        if (!value)
            valuesOk = false;
        hourly[k] = value.value_or(0);
    }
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
