#pragma once
// The axis buttons of a chart's value axis: an arrow pair that moves the axis' upper end, a reset
// button and an arrow pair that moves its lower end. Every chart with axis buttons has this strip;
// the chart decides what a move and a reset do.
#include <QString>
#include <functional>

class QValueAxis;
class QWidget;

namespace kvgui {

// A strip of the three controls, named `upperName`, `resetName` and `lowerName` (the pairs'
// arrows are name + "Up" and name + "Down"). Along a vertical axis the strip stands upright with
// the upper end's pair on top; along a horizontal one it lies with the lower end's pair at the
// left. `move(upperEnd, up)` moves an end, `reset()` gives the axis back.
QWidget *AxisButtonStrip(QWidget *parent, const QString &upperName, const QString &resetName,
                         const QString &lowerName, Qt::Orientation axis,
                         std::function<void(bool upperEnd, bool up)> move,
                         std::function<void()> reset);

// One end of a value axis moved by the step between its ticks, its ticks kept round. False (and
// the axis unchanged) on a range too short for a step: an empty or inverted one.
bool MoveValueAxisEnd(QValueAxis *axis, bool upperEnd, bool up, int maxSteps);

} // namespace kvgui
