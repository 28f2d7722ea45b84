#pragma once
// The carpet's 3D view: the values of every hour as a cloud of small squares in a box (days,
// value, hours of the day), painted with the rotation, elevation, zoom and projection the carpet
// page sets.
#include <QString>
#include <QWidget>
#include <vector>

#include "core/zone/ZoneCarpet3D.h"

class TCarpet3DChart : public QWidget {
    Q_OBJECT
public:
    explicit TCarpet3DChart(QWidget *parent = nullptr);

    // The 24 point series (series 23 the first hour of the day, series 0 the 24th).
    void SetSeries(std::vector<std::vector<CarpetPoint3D>> series);
    int SeriesCount() const { return static_cast<int>(series_.size()); }
    int PointCount(int series) const;
    const std::vector<CarpetPoint3D> &Points(int series) const;

    const CarpetView3D &View() const { return view_; }
    void SetRotation(int degrees);
    void SetElevation(int degrees);
    void SetZoom(int percent);
    void SetOrthogonal(bool on);
    bool White() const { return white_; }
    void SetWhite(bool white);

    void SetLeftTitle(const QString &title);
    QString LeftTitle() const { return leftTitle_; }
    // The value axis: automatic (the points' range) or manual.
    bool LeftAutomatic() const { return leftAuto_; }
    double LeftMin() const;
    double LeftMax() const;
    void SetLeftRange(double lo, double hi);
    void SetLeftAutomatic();

    // Paints the chart onto a target of the given size (the widget paints itself with it).
    void Paint(QPainter &p, const QSize &size) const;

signals:
    // The mouse moved over the chart with Shift held (chart pixels).
    void ShiftMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void AutoRange(double &lo, double &hi) const;

    std::vector<std::vector<CarpetPoint3D>> series_;
    CarpetView3D view_;
    bool white_ = false;
    QString leftTitle_;
    bool leftAuto_ = true;
    double leftMin_ = 0, leftMax_ = 1;
    double autoMin_ = 0, autoMax_ = 1; // the points' range, found when they are set
};
