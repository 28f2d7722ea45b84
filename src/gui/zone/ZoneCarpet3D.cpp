/*
 * Paints a cloud of points inside a projected box and keeps the settings of that view. The setters
 * store a value and ask for a repaint; Paint then takes the series, the view and the axis range
 * together and draws walls, labels and points in that order. The automatic range is found when the
 * series are set, so drawing doesn't search for it. Paint gets its size as an argument and changes
 * no member, so it can serve other targets than the widget.
 */
#include "gui/zone/ZoneCarpet3D.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/Numbers.h"
#include "gui/FormLook.h"

namespace {
// Points returns a reference, so an index out of range needs a list that outlives the call.
const std::vector<CarpetPoint3D> NoPoints;

// Room for the value axis' labels and title at the left.
constexpr int LeftRoom = 40;

// The decimals follow the step: 0.05 gives ceil(1.30) = 2, 0.2 gives 1, and a step of 1 or more
// gives none.
QString Tick(double v, double step) {
    const int decimals =
        step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
    return QString::fromStdString(kv::FormatFixed(v, decimals));
}
} // namespace

TCarpet3DChart::TCarpet3DChart(QWidget *parent) : QWidget(parent) {
    setObjectName("chartCP3D");
    setMouseTracking(true);
    setMinimumSize(300, 200);
    // Qt no longer clears the background with this attribute, so Paint has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCarpet3DChart::SetSeries(std::vector<std::vector<CarpetPoint3D>> series) {
    series_ = std::move(series);
    // Found even while the axis is manual, so SetLeftAutomatic needs no new search.
    AutoRange(autoMin_, autoMax_);
    update();
}

int TCarpet3DChart::PointCount(int series) const { return static_cast<int>(Points(series).size()); }

const std::vector<CarpetPoint3D> &TCarpet3DChart::Points(int series) const {
    if (series < 0 || series >= SeriesCount())
        return NoPoints;
    return series_[static_cast<std::size_t>(series)];
}

void TCarpet3DChart::SetRotation(int degrees) {
    view_.Rotation = degrees;
    update();
}

void TCarpet3DChart::SetElevation(int degrees) {
    view_.Elevation = degrees;
    update();
}

void TCarpet3DChart::SetZoom(int percent) {
    view_.Zoom = percent;
    update();
}

void TCarpet3DChart::SetOrthogonal(bool on) {
    view_.Orthogonal = on;
    update();
}

void TCarpet3DChart::SetWhite(bool white) {
    white_ = white;
    update();
}

void TCarpet3DChart::SetLeftTitle(const QString &title) {
    leftTitle_ = title;
    update();
}

void TCarpet3DChart::AutoRange(double &lo, double &hi) const {
    bool any = false;
    for (const auto &s : series_)
        for (const CarpetPoint3D &p : s) {
            // The first point overwrites what the variables held, so the range of earlier series
            // doesn't linger.
            lo = any ? std::min(lo, p.Value) : p.Value;
            hi = any ? std::max(hi, p.Value) : p.Value;
            any = true;
        }
    if (!any) {
        lo = 0;
        hi = 1;
    } else if (hi - lo <= 0) {
        // Equal values get a range to divide by: a cloud at 20 alone is drawn on an axis from 19
        // to 21.
        lo -= 1;
        hi += 1;
    }
}

double TCarpet3DChart::LeftMin() const { return leftAuto_ ? autoMin_ : leftMin_; }

double TCarpet3DChart::LeftMax() const { return leftAuto_ ? autoMax_ : leftMax_; }

void TCarpet3DChart::SetLeftRange(double lo, double hi) {
    leftAuto_ = false;
    leftMin_ = lo;
    leftMax_ = hi;
    update();
}

void TCarpet3DChart::SetLeftAutomatic() {
    leftAuto_ = true;
    update();
}

void TCarpet3DChart::Paint(QPainter &p, const QSize &size) const {
    const QColor back = white_ ? Qt::white : Qt::black;
    const QColor ink = white_ ? kvgui::SettingColour(8421504) : kvgui::SettingColour(12632256);
    p.fillRect(QRect(QPoint(0, 0), size), back);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font("Arial", 8);
    p.setFont(font);
    const QFontMetrics fm(font);

    // The box stands in what the labels leave: the value axis' at the left, the days' below, the
    // hours' at the right.
    const double h = size.height();
    const CarpetProjection proj(view_, LeftRoom + 30, 10, size.width() - LeftRoom - 30 - 50,
                                h - 10 - 2 * fm.height() - 12);
    auto at = [&proj](double fx, double fy, double fz) {
        const CarpetScreenPoint s = proj.Project(fx, fy, fz);
        return QPointF(s.X, s.Y);
    };
    const double lo = LeftMin(), hi = LeftMax();

    // The three walls behind the cloud: the back, the left side and the floor.
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    // The box is a unit cube: x runs through the year, y up the value axis and z into the depth,
    // with z = 1 at the back wall.
    const QPointF back4[] = {at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)};
    const QPointF left4[] = {at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0)};
    const QPointF floor4[] = {at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)};
    p.drawPolygon(back4, 4);
    p.drawPolygon(left4, 4);
    p.drawPolygon(floor4, 4);

    // The value axis: grid lines on the back and left walls, labels at the front left edge.
    const double step = CarpetTickStep(lo, hi);
    QPen gridPen(ink, 1, Qt::DotLine);
    // Starts at the first multiple of the step not below lo: lo 3 with step 5 starts at 5. The
    // tolerance keeps a line that rounding puts just outside.
    for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step) {
        const double fy = (v - lo) / (hi - lo);
        p.setPen(gridPen);
        p.drawLine(at(0, fy, 0), at(0, fy, 1));
        p.drawLine(at(0, fy, 1), at(1, fy, 1));
        p.setPen(ink);
        const QPointF a = at(0, fy, 0);
        // Repeated adding can leave a tiny remainder instead of 0, which could be printed as "-0".
        const QString t = Tick(std::abs(v) < step * 1e-9 ? 0 : v, step);
        p.drawText(QPointF(a.x() - 4 - fm.horizontalAdvance(t), a.y() + fm.ascent() / 2.0), t);
    }
    // The days along the front, the hours in depth along the right.
    p.setPen(ink);
    for (int d = 0; d <= 365; d += 30) {
        const QPointF a = at(d / 365.0, 0, 0);
        p.drawLine(a, a + QPointF(0, 3));
        const QString t = QString::number(d);
        p.drawText(QPointF(a.x() - fm.horizontalAdvance(t) / 2.0, a.y() + 4 + fm.ascent()), t);
    }
    const QPointF dayTitle = at(0.5, 0, 0);
    p.drawText(QPointF(dayTitle.x() - fm.horizontalAdvance("[d]") / 2.0,
                       dayTitle.y() + 6 + 2 * fm.height()),
               "[d]");
    for (int hour = 1; hour <= 24; hour += 6) {
        // The series run against the hours: hour 1 lies at the depth of series 23.
        const QPointF a = at(1, 0, CarpetSeriesDepth(24 - hour));
        p.drawLine(a, a + QPointF(4, 0));
        p.drawText(QPointF(a.x() + 6, a.y() + fm.ascent() / 2.0), QString::number(hour));
    }
    const QPointF hourTitle = at(1, 0, 0.5);
    p.drawText(QPointF(hourTitle.x() + 24, hourTitle.y() + fm.ascent() / 2.0), "[h]");
    p.save();
    p.translate(4 + fm.ascent(), h / 2);
    p.rotate(-90);
    p.drawText(QPointF(-fm.horizontalAdvance(leftTitle_) / 2.0, 0), leftTitle_);
    p.restore();

    // The points, the farthest series first.
    std::vector<int> order(series_.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> depth(series_.size());
    for (std::size_t s = 0; s < series_.size(); ++s)
        depth[s] = proj.Project(0.5, 0.5, CarpetSeriesDepth(static_cast<int>(s))).Depth;
    std::sort(order.begin(), order.end(), [&depth](int a, int b) {
        return depth[static_cast<std::size_t>(a)] > depth[static_cast<std::size_t>(b)];
    });
    // Without a positive range there is no scale for the points; the box and its labels stay.
    if (!(hi > lo))
        return;
    for (int s : order) {
        const double fz = CarpetSeriesDepth(s);
        for (const CarpetPoint3D &pt : series_[static_cast<std::size_t>(s)]) {
            const double fy = (pt.Value - lo) / (hi - lo);
            // Points beyond a manual range are left out, not moved to its edge; the tolerance
            // keeps those on the limit.
            if (fy < -1e-9 || fy > 1 + 1e-9)
                continue;
            const QPointF a = at(pt.Day / 365.0, fy, fz);
            p.fillRect(QRectF(a.x() - 1, a.y() - 1, 2, 2), kvgui::SettingColour(pt.Colour));
        }
    }
}

void TCarpet3DChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    Paint(p, size());
}

void TCarpet3DChart::mouseMoveEvent(QMouseEvent *event) {
    if (event->modifiers() & Qt::ShiftModifier) {
        const QPoint at = event->position().toPoint();
        emit ShiftMoved(at.x(), at.y());
    }
    QWidget::mouseMoveEvent(event);
}
