#pragma once
// Axis scales an engineer reads at a glance: value axes step by 1, 2, 2.5 or 5 times a power of
// ten and their labels carry as many decimals as the step needs; a time axis on the results'
// date scale (2.0 = 1 January 00:00 of a year without leap day) is ticked at month, week, day
// or hour boundaries.
#include <QString>
#include <vector>

class QValueAxis;
class QCategoryAxis;
class QWidget;

namespace kvgui {

// The least height of a chart's view that leaves its plot room for three labels on a value axis
// beside its title, its time labels and its legend.
inline constexpr int ReadableChartHeight = 170;

struct NiceScale {
    double lo = 0, hi = 1, step = 1;
    int decimals = 0;
};

// The smallest round step that splits `span` into at most `maxSteps` parts.
double NiceStep(double span, int maxSteps);
// The round step for ticks on lo .. hi as they stand: at most about `maxSteps` parts, yet fine
// enough that at least three of its multiples lie within the range.
double RoundTickStep(double lo, double hi, int maxSteps);
// The decimals a label needs to show multiples of `step` exactly.
int StepDecimals(double step);
// lo .. hi widened to multiples of a round step of at most `maxSteps` parts (and at least two).
NiceScale NiceNumbers(double lo, double hi, int maxSteps = 6);

// An automatically scaled value axis: lo .. hi widened to round ends, a tick at every step.
void SetNiceRange(QValueAxis *axis, double lo, double hi, int maxSteps = 6);
// A value axis set to lo .. hi as they are, with round ticks.
void SetRangeWithRoundTicks(QValueAxis *axis, double lo, double hi, int maxSteps = 6);
// A value axis whose ends someone chose (a zoom, the axis buttons): its range stays, its ticks
// fall on multiples of a round step.
void SetNiceTicks(QValueAxis *axis, int maxSteps = 6);
// The step between the ticks of a value axis (what its buttons move an end by).
double TickStep(const QValueAxis *axis);
// The most ticks that fit on an axis `pixels` long when a label takes about `labelPixels`.
int TicksForLength(double pixels, double labelPixels, int fallback);

// From now on every range the axis takes (a fit, a zoom, a button) gets round ticks, as many as
// its length on the chart holds.
void KeepRoundTicks(QValueAxis *axis);
// The step between the ticks of an axis of hours lo .. hi, of at most about `maxSteps` parts:
// 1, 2, 3, 6 or 12 hours, a day, two days, a week, two weeks, a month of 730 hours or its
// multiples; fine enough for three ticks within the range.
double HourStep(double lo, double hi, int maxSteps);
// KeepRoundTicks for an axis that counts hours.
void KeepHourTicks(QValueAxis *axis);
// Every plain value axis with labels of the charts inside `root` keeps round ticks
// (KeepRoundTicks); an axis already doing so is left alone, so a window calls this again after it
// built new axes.
void RoundAllAxes(QWidget *root);
// From now on the time axis is ticked anew at every range it takes (the values being days on the
// date scale times `scale` plus `offset`).
void KeepTimeTicks(QCategoryAxis *axis, double scale = 1, double offset = 0);
// The most steps an axis of its chart's present plot holds (its label spacing in pixels).
int StepsOnChart(const QValueAxis *axis, int fallback);

struct TimeTick {
    double days;
    QString label;
};
// Ticks of fromDays .. toDays on round calendar boundaries, at most about `maxTicks`: months
// ("01/MM"), weeks (Mondays; 1 January of the scale's year is one), days ("dd/MM") or hours
// ("hh:mm", the day's date at midnight).
std::vector<TimeTick> TimeTicks(double fromDays, double toDays, int maxTicks = 12);
// A category axis whose values are offset + days * scale (days on the date scale) spanning
// fromDays .. toDays, labelled at the ticks above.
void SetTimeTicks(QCategoryAxis *axis, double fromDays, double toDays, int maxTicks = 12,
                  double scale = 1, double offset = 0);
} // namespace kvgui
