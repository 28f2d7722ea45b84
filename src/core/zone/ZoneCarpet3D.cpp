#include "core/zone/ZoneCarpet3D.h"

#include <algorithm>
#include <cmath>

#include "core/zone/ZoneCarpet.h"

namespace {
constexpr double Pi = 3.14159265358979323846;
// The viewer's distance in box widths when drawn in perspective.
constexpr double ViewDistance = 2.2;
} // namespace

CarpetProjection::CarpetProjection(const CarpetView3D &view, double left, double top, double width,
                                   double height) {
    // Below 360 the box turns so that its depth recedes to the right, and tilts so that the view
    // looks down onto it.
    const double a = (360 - view.Rotation) * Pi / 180, e = (360 - view.Elevation) * Pi / 180;
    cosA_ = std::cos(a);
    sinA_ = std::sin(a);
    cosE_ = std::cos(e);
    sinE_ = std::sin(e);
    perspective_ = !view.Orthogonal;
    // The box drawn at unit scale about the origin: its corners' extent.
    scale_ = 1;
    cx_ = cy_ = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (int c = 0; c < 8; ++c) {
        const CarpetScreenPoint p = Project(c & 1, (c >> 1) & 1, (c >> 2) & 1);
        x0 = first ? p.X : std::min(x0, p.X);
        x1 = first ? p.X : std::max(x1, p.X);
        y0 = first ? p.Y : std::min(y0, p.Y);
        y1 = first ? p.Y : std::max(y1, p.Y);
        first = false;
    }
    // At zoom 63 the box, however turned, fills the rectangle; smaller zooms shrink it.
    const double fit = std::min(width / std::max(x1 - x0, 1e-9), height / std::max(y1 - y0, 1e-9));
    scale_ = fit * view.Zoom / 63.0;
    cx_ = left + width / 2 - scale_ * (x0 + x1) / 2;
    cy_ = top + height / 2 - scale_ * (y0 + y1) / 2;
}

CarpetScreenPoint CarpetProjection::Project(double fx, double fy, double fz) const {
    // Box coordinates about its centre: x right, y up, z away from the viewer.
    const double x = fx - 0.5, y = (fy - 0.5) * BoxHeight, z = (fz - 0.5) * BoxDepth;
    // Rotation about the vertical axis, then the tilt about the horizontal one.
    const double x1 = x * cosA_ + z * sinA_, z1 = -x * sinA_ + z * cosA_;
    const double y2 = y * cosE_ + z1 * sinE_, z2 = -y * sinE_ + z1 * cosE_;
    const double f = perspective_ ? ViewDistance / (ViewDistance + z2) : 1.0;
    CarpetScreenPoint p;
    p.X = cx_ + scale_ * x1 * f;
    p.Y = cy_ - scale_ * y2 * f;
    p.Depth = z2;
    return p;
}

std::vector<std::vector<CarpetPoint3D>> CarpetSeries3D(const Carpet &carpet) {
    std::vector<std::vector<CarpetPoint3D>> series(24);
    for (std::size_t d = 0; d < carpet.Cells.size(); ++d)
        for (std::size_t h = 0; h < 24; ++h) {
            const CarpetCell &cell = carpet.Cells[d][h];
            if (cell.HasValue)
                series[23 - h].push_back(
                    {static_cast<double>(d), static_cast<double>(cell.Value), cell.PointColour});
        }
    return series;
}

double CarpetSeriesDepth(int series) { return series / 23.0; }

double CarpetTickStep(double lo, double hi, int most) {
    const double range = hi - lo;
    if (!(range > 0) || most < 1)
        return 1;
    const double raw = range / most;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}
