/*
 * Checks values from the external data file against a range and words the first fault as a
 * finding. Single values come through ReadExtValueOutside, whole columns through TakeExtColumn and
 * HoldExtColumn; both end in HoldExtValue. They share the caller's `finding` string, written only
 * while empty, so the earliest fault survives as long as the caller does not clear it between
 * readings.
 */
#include "core/engine/ExtDataRanges.h"

#include <algorithm>

#include "core/base/Numbers.h"

namespace kv {

bool HoldExtValue(Real value, const ExtDataPlace &place, long long dataLine, int column,
                  const ClimateValueRange &range, std::string &finding) {
    // Both comparisons are false for a NaN, so it falls through to the finding.
    if (value >= range.Low && value <= range.High)
        return true;
    if (finding.empty())
        finding = MsgClimateValueRange(true, place.FileName,
                                       static_cast<std::size_t>(place.HeaderLines) +
                                           static_cast<std::size_t>(dataLine) + 1,
                                       column + 1, FormatGeneral(value), range);
    return false;
}

std::optional<Real> ReadExtValueOutside(std::span<const Real> row, const ExtDataPlace &place,
                                        long long dataLine, int column,
                                        const ClimateValueRange &range, std::string &finding) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) {
        if (finding.empty())
            finding = MsgDataValueMissing(true, place.FileName,
                                          static_cast<std::size_t>(place.HeaderLines) +
                                              static_cast<std::size_t>(dataLine) + 1,
                                          column + 1, range.Quantity, static_cast<int>(row.size()));
        return std::nullopt;
    }
    const Real value = row[static_cast<std::size_t>(column)];
    // The result is dropped on purpose: a value out of range is still returned, and only `finding`
    // tells of it. Nothing returned means the column is missing.
    HoldExtValue(value, place, dataLine, column, range, finding);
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

bool TakeExtColumn(const ExtTable &table, const ExtDataPlace &place, int column,
                   const ClimateValueRange &range, std::span<Real> out, std::string &finding) {
    if (table.Column(column, out)) {
        // `out` may be longer than the table, so only the hours the table has are checked.
        HoldExtColumn(out.first(std::min(out.size(), table.Hours())), place, column, range,
                      finding);
        return true;
    }
    // The caller gets defined values even on failure.
    std::fill(out.begin(), out.end(), Real(0));
    if (finding.empty() && !out.empty())
        finding = MsgDataValueMissing(true, place.FileName,
                                      static_cast<std::size_t>(place.HeaderLines) + 1, column + 1,
                                      range.Quantity, table.Columns());
    return false;
}

} // namespace kv
