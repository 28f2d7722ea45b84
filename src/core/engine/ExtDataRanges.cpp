#include "core/engine/ExtDataRanges.h"

#include "core/base/Numbers.h"

namespace kv {

bool HoldExtValue(Real value, const ExtDataPlace &place, long long dataLine, int column,
                  const ClimateValueRange &range, std::string &finding) {
    if (value >= range.Low && value <= range.High)
        return true;
    if (finding.empty())
        finding = MsgClimateValueRange(true, place.FileName,
                                       static_cast<std::size_t>(place.HeaderLines) +
                                           static_cast<std::size_t>(dataLine) + 1,
                                       column + 1, FormatGeneral(value), range);
    return false;
}

std::optional<Real> ReadExtValue(const STRVECTOR_T &fields, const ExtDataPlace &place,
                                 long long dataLine, int column, const ClimateValueRange &range,
                                 std::string &finding) {
    const std::size_t fileLine =
        static_cast<std::size_t>(place.HeaderLines) + static_cast<std::size_t>(dataLine) + 1;
    if (column < 0 || static_cast<std::size_t>(column) >= fields.size()) {
        if (finding.empty())
            finding = MsgDataValueMissing(true, place.FileName, fileLine, column + 1,
                                          range.Quantity, static_cast<int>(fields.size()));
        return std::nullopt;
    }
    const std::string &text = fields[static_cast<std::size_t>(column)];
    const std::optional<Real> value = ParseReal(text);
    if (!value) {
        if (finding.empty())
            finding = MsgDataValueNoNumber(true, place.FileName, fileLine, column + 1,
                                           range.Quantity, text);
        return std::nullopt;
    }
    HoldExtValue(*value, place, dataLine, column, range, finding);
    return value;
}

void HoldExtColumn(std::span<const Real> values, const ExtDataPlace &place, int column,
                   const ClimateValueRange &range, std::string &finding) {
    // A year of values, nearly always all in range: the message only for the first that is not.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!(values[k] >= range.Low && values[k] <= range.High)) {
            HoldExtValue(values[k], place, static_cast<long long>(k), column, range, finding);
            return;
        }
}

} // namespace kv
