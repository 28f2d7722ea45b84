#pragma once
// The carpet's values as a point cloud in a box: days along the width, the value upwards, the
// hours of the day in depth. The view turns the box about its vertical axis (rotation) and tilts
// it (elevation), both in degrees from 270 to 360 where 360 faces it square on, scales it by the
// zoom in percent and draws it with or without perspective.
#include <vector>

struct Carpet;

struct CarpetView3D {
    int Rotation = 328;
    int Elevation = 350;
    int Zoom = 63;
    bool Orthogonal = false;
};

struct CarpetScreenPoint {
    double X = 0, Y = 0;
    double Depth = 0; // distance from the viewer along the line of sight, larger is farther
};

// Maps a point of the box, each coordinate a fraction 0..1 (x the days left to right, y the value
// bottom to top, z the depth front to back), onto the screen. At zoom 63 the turned box fills the
// given rectangle and stands in its middle; zooms 55 and 45 draw it smaller about the same centre.
class CarpetProjection {
public:
    CarpetProjection(const CarpetView3D &view, double left, double top, double width,
                     double height);
    CarpetScreenPoint Project(double fx, double fy, double fz) const;

    // The box's proportions: width 1, height and depth as fractions of it.
    static constexpr double BoxHeight = 0.55;
    static constexpr double BoxDepth = 0.45;

private:
    double cosA_, sinA_, cosE_, sinE_;
    double scale_, cx_, cy_;
    bool perspective_;
};

// The points of one hour of the day: x the day of the year, y the value, the cell's colour.
struct CarpetPoint3D {
    double Day = 0;
    double Value = 0;
    int Colour = 0;
};

// The 24 series of the view: series 23 holds the first hour of every day, series 0 the 24th;
// every cell with a value, drawn on the carpet or not.
std::vector<std::vector<CarpetPoint3D>> CarpetSeries3D(const Carpet &carpet);

// The depth fraction of a series (0 front, 1 back): the depth axis runs from hour 24 in front to
// hour 1 at the back.
double CarpetSeriesDepth(int series);

// Axis ticks of a value range: a step of 1, 2 or 5 times a power of ten giving at most `most`
// intervals, and the first tick at or above lo.
double CarpetTickStep(double lo, double hi, int most = 8);
