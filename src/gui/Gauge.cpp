#include "gui/Gauge.h"

#include <QProgressBar>

namespace kvgui {

void SetGauge(QProgressBar *gauge, int value, int maximum) {
    // A widget whose updates are off paints nothing when asked to at once; turned on again, it
    // asks for the next paint of what it shows.
    const bool wasEnabled = gauge->updatesEnabled();
    gauge->setUpdatesEnabled(false);
    gauge->setRange(0, maximum);
    gauge->setValue(value);
    gauge->setUpdatesEnabled(wasEnabled);
    if (wasEnabled)
        gauge->update();
}

bool GaugePace::Due(int done, int total, int part) {
    const bool first = total != total_ || part != part_;
    if (!first && done < total && clock_.isValid() && clock_.elapsed() < IntervalMs)
        return false;
    total_ = total;
    part_ = part;
    clock_.start();
    return true;
}

} // namespace kvgui
