#include "gui/results/AxisButtons.h"

#include <QBoxLayout>
#include <QToolButton>
#include <QValueAxis>
#include <QWidget>

#include "gui/ChartAxes.h"

namespace kvgui {

QWidget *AxisButtonStrip(QWidget *parent, const QString &upperName, const QString &resetName,
                         const QString &lowerName, Qt::Orientation axis,
                         std::function<void(bool upperEnd, bool up)> move,
                         std::function<void()> reset) {
    const bool upright = axis == Qt::Vertical;
    auto *strip = new QWidget(parent);
    auto *lay = new QBoxLayout(upright ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, strip);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    auto arrow = [&](const QString &name, Qt::ArrowType type) {
        auto *b = new QToolButton(strip);
        b->setObjectName(name);
        b->setArrowType(type);
        b->setToolTip(" Change Axis ");
        b->setFixedSize(upright ? QSize(16, 14) : QSize(14, 16));
        return b;
    };
    auto pair = [&](const QString &name, bool upperEnd) {
        auto *box = new QWidget(strip);
        box->setObjectName(name);
        box->setToolTip(" Change Axis ");
        // Along a lying axis the arrow towards larger values stands on the right.
        auto *bl = new QBoxLayout(upright ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft, box);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(0);
        QToolButton *upB = arrow(name + "Up", upright ? Qt::UpArrow : Qt::RightArrow);
        QToolButton *downB = arrow(name + "Down", upright ? Qt::DownArrow : Qt::LeftArrow);
        QObject::connect(upB, &QToolButton::clicked, strip,
                         [move, upperEnd] { move(upperEnd, true); });
        QObject::connect(downB, &QToolButton::clicked, strip,
                         [move, upperEnd] { move(upperEnd, false); });
        bl->addWidget(upB);
        bl->addWidget(downB);
        return box;
    };
    auto *resetButton = new QToolButton(strip);
    resetButton->setObjectName(resetName);
    resetButton->setText("o");
    resetButton->setToolTip(" Reset Chart ");
    resetButton->setFixedSize(16, 16);
    QObject::connect(resetButton, &QToolButton::clicked, strip, [reset] { reset(); });
    // The pair of the axis' first end comes first: the upper on an upright strip, the lower on
    // a lying one.
    lay->addWidget(pair(upright ? upperName : lowerName, upright));
    lay->addStretch(1);
    lay->addWidget(resetButton);
    lay->addStretch(1);
    lay->addWidget(pair(upright ? lowerName : upperName, !upright));
    return strip;
}

bool MoveValueAxisEnd(QValueAxis *axis, bool upperEnd, bool up, int maxSteps) {
    const qreal lo = axis->min(), hi = axis->max();
    const qreal a = TickStep(axis);
    if (!(a > 0) || !(lo + a < hi))
        return false;
    if (upperEnd)
        axis->setMax(up ? hi + a : hi - a);
    else
        axis->setMin(up ? lo + a : lo - a);
    // The ticks keep their step while it still reads; a much wider range takes a wider one, a
    // range too short for three ticks a finer one.
    if (const double steps = (axis->max() - axis->min()) / a; steps > 2 * maxSteps || steps < 2)
        SetNiceTicks(axis, maxSteps);
    return true;
}

} // namespace kvgui
