#include "core/base/WorkPace.h"

namespace kv {

namespace {
WorkPacer *currentPacer = nullptr;
WorkPhase currentPhase = WorkPhase::None;
} // namespace

PacedWork::PacedWork(WorkPacer &pacer) : previous_(currentPacer), previousPhase_(currentPhase) {
    currentPacer = &pacer;
}

PacedWork::~PacedWork() {
    currentPacer = previous_;
    currentPhase = previousPhase_;
}

bool WorkUnitDone(WorkPhase phase, int done, int total) {
    if (!currentPacer)
        return false;
    currentPhase = phase;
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
