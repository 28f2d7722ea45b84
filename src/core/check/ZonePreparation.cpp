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

ExtColumnRead ReadExtDataColumn(const std::filesystem::path &file, int firstDataLine, int column,
                                int columnCount, std::span<Real> hourly, bool &valuesOk,
                                const kv::ClimateValueRange &range, std::string &rangeFinding) {
    if (column < 0 || column >= columnCount)
        return ExtColumnRead::InvalidColumn;
    std::vector<std::string> lines;
    if (file.empty())
        return ExtColumnRead::NoFile;
    switch (kv::ReadExtDataLines(file, lines)) {
    case kv::ExtLinesRead::NotRead:
        return ExtColumnRead::NoFile;
    case kv::ExtLinesRead::TooManyRows:
    case kv::ExtLinesRead::NotText:
        return ExtColumnRead::TooManyLines;
    case kv::ExtLinesRead::Read:
        break;
    }
    const long long dataLines = static_cast<long long>(lines.size()) - firstDataLine;
    if (dataLines > HoursPerYear)
        return ExtColumnRead::TooManyLines;
    const kv::ExtDataPlace place(file, firstDataLine);
    kv::STRVECTOR_T fields;
    std::size_t k = 0;
    for (long long i = std::max(firstDataLine, 0);
         i < static_cast<long long>(lines.size()) && k < hourly.size(); ++i, ++k) {
        fields.clear();
        kv::SplitExtFields(fields, lines[static_cast<std::size_t>(i)]);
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
