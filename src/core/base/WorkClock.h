#pragma once
// The clock that paces long work: when a run marks its progress again within a long unit, when a
// read in pieces lets the windows repaint, when a gauge or a graph is drawn again, when a slice of
// memory given back to the system ends. The program reads the machine's steady clock; whoever
// installs another decides what time the pace sees, so that what it does follows from that time
// alone and not from how busy the machine is.
#include <chrono>
#include <cstddef>

namespace kv {

class WorkClock {
public:
    using Time = std::chrono::steady_clock::time_point;
    virtual ~WorkClock() = default;
    // Never earlier than the time it gave before.
    virtual Time Now() = 0;
};

// What a piece of work between two passes of the events may take.
inline constexpr std::chrono::milliseconds WorkPieceTime{40};
// The lines of a file split, looked through or let go between two looks at the clock: a piece of
// a millisecond or two on a project file, so that no file, however large, holds the windows.
inline constexpr std::size_t WorkLinesPerPiece = 8192;
// The bytes of a file read, hashed, decoded or counted between two looks at the clock: a few
// milliseconds of a file's bytes, so that reading a file of any size lets the windows repaint.
inline constexpr std::size_t WorkBytesPerPiece = std::size_t{1} << 21;
// The points within a long unit of a run between two looks at the clock: a point costs a count,
// not a clock.
inline constexpr unsigned WorkPointsPerLook = 4;

// The time on the clock installed now.
WorkClock::Time WorkTimeNow();

// Installs `clock` while it lives; the one before comes back after.
class WorkClockInstalled {
public:
    explicit WorkClockInstalled(WorkClock &clock);
    ~WorkClockInstalled();
    WorkClockInstalled(const WorkClockInstalled &) = delete;
    WorkClockInstalled &operator=(const WorkClockInstalled &) = delete;

private:
    WorkClock *previous_;
};

} // namespace kv
