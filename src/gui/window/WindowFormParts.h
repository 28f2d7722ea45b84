#pragma once
// Small pieces of the window editor: named controls, grid cells as texts and the hand-drawn
// pictures (compass, slope, the window with its shadows).
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QTableWidget>
#include <QWidget>
#include <QtCharts/QChartView>
#include <memory>
#include <string>
#include <vector>

#include "gui/ChartReduce.h"
#include "gui/EditorWidgets.h"

namespace WinParts {

template <class T> T *Named(T *w, const char *name) {
    w->setObjectName(name);
    return w;
}

// The rows of a page's grid as they are added: a caption, its field and what stands beside it.
struct GridRows {
    QWidget *page;
    QGridLayout *grid;
    int row = 0;
    void Add(const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        kvgui::CaptionRow(grid, row, page, caption, field);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    }
};

void SetCell(QTableWidget *grid, int row, int column, const std::string &text);
void SetCell(QTableWidget *grid, int row, int column, const char *text);
std::string Cell(const QTableWidget *grid, int row, int column);

// Puts a picture of the chart on a white ground on the clipboard and gives the chart its own
// ground back. A picture is what this platform's clipboard takes from a chart.
void CopyChartOnWhite(QChartView *view);

} // namespace WinParts

class WindowResultTable;
// The points of the hourly chart's series 0..13 (series 7, the layers, stays empty), read from the
// table where it lies; the series drawn together are read in one pass over its rows.
std::vector<std::shared_ptr<const kvgui::SeriesPoints>>
WindowChartSeries(const std::shared_ptr<const WindowResultTable> &table);

// A picture drawn by hand: the compass needle, the slope line or the window with its shadows.
class TWindowPicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Compass, Slope, Window };
    TWindowPicture(Kind kind, QWidget *parent = nullptr);
    void SetAngle(int degrees, bool compass);
    int Angle() const { return angle_; }
    // The window picture: fill colour and the shadow polygons (pixels).
    void SetWindow(const QColor &fill, const std::vector<std::pair<QPolygonF, QColor>> &shadows);
    // The end point of the needle or slope line (pixels), as last drawn.
    QPointF LineEnd() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
    int angle_ = 0;
    QColor fill_ = Qt::black;
    std::vector<std::pair<QPolygonF, QColor>> shadows_;
};
