#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace kv {

// Where the next value of an element's result series goes during a run. A run writes its series
// side by side and in place, into room sized for a block of values at a time within what the
// preparation reserved (OpenSeriesRoom), and cuts them to the values written when it ends
// (CloseSeriesRoom): no series grows value by value in the hour loop, where an append is a call
// that the compiler keeps out of line or not depending on how the sources are batched.
struct SeriesRoom {
    std::size_t Written = 0; // values written
    std::size_t Room = 0;    // values the series are sized for
};

namespace series_room {
// A series, or a group of them (one per sublayer or node), as OpenSeriesRoom sizes them.
template <class T> std::size_t Reserved(const std::vector<T> &s) { return s.capacity(); }
template <class T> std::size_t Reserved(std::span<std::vector<T>> group) {
    std::size_t least = static_cast<std::size_t>(-1);
    for (const std::vector<T> &s : group)
        least = std::min(least, s.capacity());
    return least;
}
template <class T> std::size_t Reserved(const std::vector<std::vector<T>> &group) {
    return Reserved(std::span<std::vector<T>>(const_cast<std::vector<std::vector<T>> &>(group)));
}
template <class T> void SizeTo(std::vector<T> &s, std::size_t n) { s.resize(n); }
template <class T> void SizeTo(std::span<std::vector<T>> group, std::size_t n) {
    for (std::vector<T> &s : group)
        s.resize(n);
}
template <class T> void SizeTo(std::vector<std::vector<T>> &group, std::size_t n) {
    SizeTo(std::span<std::vector<T>>(group), n);
}
} // namespace series_room

// Sizes the series for a block of values beyond those written: sizing writes the new values
// once (zeros), a kilobyte a series that the steps overwrite while it is still cached; within the
// reserved room while some is left, since sizing beyond it would move the series.
template <class... Series> void OpenSeriesRoom(SeriesRoom &room, Series &&...series) {
    constexpr std::size_t Block = 64;
    std::size_t size = room.Written + Block;
    const std::size_t reserved = std::min({series_room::Reserved(series)...});
    if (room.Written < reserved)
        size = std::min(size, reserved);
    (series_room::SizeTo(series, size), ...);
    room.Room = size;
}

// The place of the next value in each of the series, which the caller writes there.
template <class... Series>
inline std::size_t NextSeriesValue(SeriesRoom &room, Series &&...series) {
    if (room.Written == room.Room) [[unlikely]]
        OpenSeriesRoom(room, series...);
    return room.Written++;
}

// The series hold the values written, no more: after a run, however it ended.
template <class... Series> void CloseSeriesRoom(SeriesRoom &room, Series &&...series) {
    (series_room::SizeTo(series, room.Written), ...);
    room.Room = room.Written;
}

} // namespace kv
