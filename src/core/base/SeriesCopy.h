#pragma once
// Copies of records without their hourly series: a record copied for the checks or kept to fall
// back on needs its settings, not the years of values beside them.
#include <cstddef>
#include <utility>
#include <vector>

#include "core/base/Real.h"

namespace kv {

inline constexpr std::size_t SeriesOfMostRecords = 32;

// A copy of `record` whose series (those `forEach(record, fn)` passes to fn) are empty; the
// record keeps its own: they are moved out for the copy and back.
template <class Record, class ForEach> Record CopyWithoutSeries(Record &record, ForEach forEach) {
    std::vector<std::vector<Real>> kept;
    // Room for the series of most records at once: a check copies every record of a variant,
    // and growing the list a step at a time was a good part of a copy.
    kept.reserve(SeriesOfMostRecords);
    forEach(record, [&kept](std::vector<Real> &v) { kept.push_back(std::move(v)); });
    auto restore = [&] {
        std::size_t at = 0;
        forEach(record, [&kept, &at](std::vector<Real> &v) { v = std::move(kept[at++]); });
    };
    try {
        Record copy = record;
        restore();
        return copy;
    } catch (...) {
        restore();
        throw;
    }
}

// Moves the series `forEach` reaches from one record into the same places of another (both
// must have the same number of them).
template <class Record, class ForEach> void MoveSeries(Record &from, Record &to, ForEach forEach) {
    std::vector<std::vector<Real>> moved;
    moved.reserve(SeriesOfMostRecords);
    forEach(from, [&moved](std::vector<Real> &v) { moved.push_back(std::move(v)); });
    std::size_t at = 0;
    forEach(to, [&moved, &at](std::vector<Real> &v) {
        if (at < moved.size())
            v = std::move(moved[at++]);
    });
}

} // namespace kv
