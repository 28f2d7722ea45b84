#pragma once
// What the editor of a window between zones draws from its inputs and its results: the optical
// curves over the angle of incidence, the hourly factors of the shading timetable and the
// monthly sums of the run.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/adjacent/AdjWindow.h"
#include "core/base/Schedule.h"
#include "core/tree/TreeElement.h"

namespace kv {
class ResultTable;
}

// The timetable's lines hold the six bounds and the shading factor.
inline constexpr TScheduleShape ADJShadingShape = ScheduleOneValue;

// One curve per row of the optical table, (angle, value) for every cell that reads as a number;
// the hemispherical value lies at 100. The absorption rows follow the pane count: panes 1 to 3
// keep that many, any other count (glazing typed by its values) keeps all three.
using ADJOpticalCurve = std::vector<std::pair<Real, Real>>;
std::array<ADJOpticalCurve, ADJOpticalRows> ADJOpticalCurves(const ADJOpticalTexts &optics,
                                                             int panes);

// The shading factor of every hour of the year from the timetable; lines that are no numbers
// are left out, overlapping lines add up.
std::vector<Real> ADJShadingHours(const std::vector<TScheduleLine> &lines, bool daylightSaving);

// The timetable's check: lines required in mode "Timetable ", bounds in order, factors 0 to 1.
void CheckADJShadingTimetable(const TADJWindow &window, bool &valid, TTextList &messages);

// The monthly table of the results page. Sums in kWh, the irradiance as the mean over the
// month's steps per m2 of glazing.
struct ADJWindowMonth {
    Real Irradiance = 0; // I-total: the zones' sun on the glazing [W/m2]
    Real SolarIn = 0;    // Q-sol,in: that sun, which the glazing hands back to the zones [kWh]
    Real Gain = 0;       // Q-gain: heat handed to zone 2 while zone 2 heats [kWh]
    Real Flow = 0;       // Q-flow: heat handed to zone 2, (+) gain (-) loss [kWh]
    Real Loss = 0;       // Q-loss: heat taken from zone 2 while zone 2 heats [kWh]
    int Steps = 0;
};
struct ADJWindowMonthly {
    std::array<ADJWindowMonth, 12> Months;
    ADJWindowMonth Year;
};
// Reads the rows of `table` through its own accessors: a row's step ends at its x value and
// lasts 1/stepsPerHour h. `loadColumn` is zone 2's heating (+) and cooling (-) load; -1 when the
// table has none.
ADJWindowMonthly ADJWindowMonthlyValues(const kv::ResultTable &table, int sunColumn, int flowColumn,
                                        int loadColumn, Real glazingArea, int stepsPerHour);
