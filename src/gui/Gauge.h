#pragma once
// A run's gauges: drawn with the window's next paint, never at once, and at a bounded rate
// however many units the run counts.
#include <QElapsedTimer>

class QProgressBar;

namespace kvgui {

// Sets the gauge's range and value. QProgressBar::setValue paints the bar at once, inside the
// call, whenever the value it shows changes: a gauge set for every hour of a run painted more
// often than the run computed. Here the bar is only marked for the next paint of the window.
void SetGauge(QProgressBar *gauge, int value, int maximum);

// When a gauge that follows many units is drawn: at the first unit of each part of the work (a
// new total or another part), at its last, and otherwise at most every `IntervalMs`.
class GaugePace {
public:
    static constexpr qint64 IntervalMs = 50;
    // True when unit `done` of `total` of the work's part `part` is to be drawn.
    bool Due(int done, int total, int part);
    // The work ended: the next unit is the first of a part.
    void Reset() { total_ = -1; }

private:
    QElapsedTimer clock_;
    int total_ = -1;
    int part_ = 0;
};

} // namespace kvgui
