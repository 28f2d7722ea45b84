#include "core/base/WorkPace.h"

#include <chrono>

namespace kv {

namespace {
WorkPacer *currentPacer = nullptr;
WorkPhase currentPhase = WorkPhase::None;
WorkPhase sharedPhase = WorkPhase::None;
int sharePart = 0, shareParts = 1;

// The last mark as it was made, and when the events it let through were done.
struct Mark {
    WorkPhase Phase = WorkPhase::None;
    int Done = 0, Total = 0;
    std::chrono::steady_clock::time_point At;
};
Mark lastMark;
// What a piece of work between two passes of the events may take.
constexpr auto PieceTime = std::chrono::milliseconds(40);
// The points within a unit between two looks at the clock: a point costs a count, not a clock.
constexpr unsigned PointsPerLook = 4;
unsigned points = 0;
} // namespace

PacedWork::PacedWork(WorkPacer &pacer) : previous_(currentPacer), previousPhase_(currentPhase) {
    currentPacer = &pacer;
    lastMark = {};
}

PacedWork::~PacedWork() {
    currentPacer = previous_;
    currentPhase = previousPhase_;
    lastMark = {};
}

WorkShare::WorkShare(WorkPhase phase, int part, int parts)
    : previousPhase_(sharedPhase), previousPart_(sharePart), previousParts_(shareParts) {
    sharedPhase = phase;
    shareParts = parts > 0 ? parts : 1;
    sharePart = part < 0 ? 0 : part < shareParts ? part : shareParts - 1;
}

WorkShare::~WorkShare() {
    sharedPhase = previousPhase_;
    sharePart = previousPart_;
    shareParts = previousParts_;
}

bool WorkUnitDone(WorkPhase phase, int done, int total) {
    if (!currentPacer)
        return false;
    lastMark.Phase = phase;
    lastMark.Done = done;
    lastMark.Total = total;
    currentPhase = phase;
    if (phase == sharedPhase && total > 0) {
        done += sharePart * total;
        total *= shareParts;
    }
    const bool stop = currentPacer->UnitDone(phase, done, total);
    lastMark.At = std::chrono::steady_clock::now();
    return stop;
}

void WorkGoesOn() {
    if (!currentPacer || lastMark.Phase == WorkPhase::None || ++points % PointsPerLook != 0)
        return;
    if (std::chrono::steady_clock::now() - lastMark.At >= PieceTime)
        WorkUnitDone(lastMark.Phase, lastMark.Done, lastMark.Total);
}

WorkPhase CurrentWorkPhase() { return currentPhase; }

const char *WorkPhaseName(WorkPhase phase) {
    switch (phase) {
    case WorkPhase::Preparing:
        return "Preparing zones";
    case WorkPhase::Reserving:
        return "Reserving results";
    case WorkPhase::Irradiance:
        return "Irradiance";
    case WorkPhase::WarmUp:
        return "Warm-up";
    case WorkPhase::Hours:
        return "Simulation";
    case WorkPhase::Storing:
        return "Storing results";
    case WorkPhase::Updating:
        return "Updating forms";
    case WorkPhase::None:
        break;
    }
    return "";
}

} // namespace kv
