#include "core/base/WorkPace.h"

namespace kv {

namespace {
WorkPacer *currentPacer = nullptr;
WorkPhase currentPhase = WorkPhase::None;
WorkPhase sharedPhase = WorkPhase::None;
int sharePart = 0, shareParts = 1;
} // namespace

PacedWork::PacedWork(WorkPacer &pacer) : previous_(currentPacer), previousPhase_(currentPhase) {
    currentPacer = &pacer;
}

PacedWork::~PacedWork() {
    currentPacer = previous_;
    currentPhase = previousPhase_;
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
    currentPhase = phase;
    if (phase == sharedPhase && total > 0) {
        done += sharePart * total;
        total *= shareParts;
    }
    return currentPacer->UnitDone(phase, done, total);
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
