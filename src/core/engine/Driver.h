#pragma once
// The hour, sub-step and iteration loops of a run over the engine model of one variant. The run
// entry (Run.h) prepares the model from the tree and reports; this part knows neither.

#include <functional>
#include <string>

#include "core/engine/DriverModel.h"
#include "core/engine/Steps.h"

namespace kv {

enum class DriverOutcome { Completed, StoppedByUser, Failed, SolarError };

// Iteration statistics of a run for its report.
struct IterationStats {
    int MinIterations = 0;
    int MaxIterations = 0;
    long long Steps = 0;
    long long NotConvergedSteps = 0; // automatic setting: the code reached above the tolerance
    Real MeanDeviationTemperaturePct = 0;
    Real MeanDeviationPowerPct = 0;
};

struct DriverResult {
    DriverOutcome Outcome = DriverOutcome::Completed;
    int HoursDone = 0;   // simulated hours completed
    int HourReached = 0; // hour of the year after the last completed hour
    IterationStats Stats;
    std::string FailedZone; // where a step failed
    std::string FailedKind;
};

// Called once per simulated hour after its last sub-step with the hours done and the hours of
// the period; returns true to stop after this hour.
using HourCallback = std::function<bool(int hoursDone, int hoursTotal)>;

// Relative deviation in per cent between two iterates, measured against the larger magnitude
// of the two but never against less than `floor` (no division by zero when both are 0).
Real RelativeDeviationPct(Real current, Real previous, Real floor);

// Empties every result series of every zone and element of the model.
void ClearRunResults(VariantRun &run, const KindSteps &kinds);

// Clears the results, builds the kernels, sets the start state of every zone and element and
// reserves the series for the whole period. Returns the zone and kind that failed, if any.
StepStatus PrepareRun(VariantRun &run, const KindSteps &kinds, std::string *failedZone = nullptr,
                      std::string *failedKind = nullptr);

// What a run will allocate for its period [bytes], as much of it as becomes resident: its result
// series (on a heap advised for huge pages, as reserved, whole huge pages and all) from a
// preparation that reserves none of them, and the irradiance of the period of every surface
// AllocateRunIrradiance gives it. The run's results are left as that preparation
// made them, for PrepareRun or ClearRunResults to clear. A run asks before it reserves: reserving
// alone touches a page of every series, and with huge pages that is two megabytes each.
std::size_t RunBytesNeeded(VariantRun &run, const KindSteps &kinds);

// The address space the run RunBytesNeeded counted last maps beside its count: the stack of the
// thread that makes the pages of its large series ready, where it has such series and the thread
// has not started yet. The heap's room made ahead while a run reserves (HugePageRoom) is not
// counted: where the limit leaves none, the run goes on without it.
std::size_t RunMapsBeside();

// Irradiance of every surface for the hours of the period: those whose flag asks (or all), and
// those that hold no year of it. A surface without a year is given the hours from the year's
// first to the period's last: the hours after them are zeros, which every reader reads past the
// series' end.
void AllocateRunIrradiance(VariantRun &run, const KindSteps &kinds, bool recalcAll);

// The hour loop over StartHour .. EndHour - 1. Requires PrepareRun.
DriverResult RunHours(VariantRun &run, const KindSteps &kinds, const HourCallback &onHour = {});

// Outdoor conditions of an hour under the variant's settings.
Real SkyTemperatureOfHour(const RunSettings &settings, int hour, Real te);
Real EnvTemperatureOfHour(const RunSettings &settings, int hour, Real te);

} // namespace kv
