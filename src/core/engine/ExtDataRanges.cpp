#include "core/engine/ExtDataRanges.h"

#include "core/base/Numbers.h"

namespace kv {

bool HoldExtValue(Real value, const ExtDataPlace &place, long long dataLine, int column,
                  const ClimateValueRange &range, std::string &finding) {
    if (value >= range.Low && value <= range.High)
        return true;
    if (finding.empty())
        finding = MsgClimateValueRange(dataLine, true, place.FileName,
                                       static_cast<std::size_t>(place.HeaderLines) +
                                           static_cast<std::size_t>(dataLine) + 1,
                                       column + 1, FormatGeneral(value), range);
    return false;
}

void HoldExtColumn(std::span<const Real> values, const ExtDataPlace &place, int column,
                   const ClimateValueRange &range, std::string &finding) {
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!HoldExtValue(values[k], place, static_cast<long long>(k), column, range, finding))
            return;
}

} // namespace kv
