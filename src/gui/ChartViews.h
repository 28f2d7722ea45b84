#pragma once
#include <QApplication>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

// Gives `view` the chart `chart` and deletes the one it showed before: a chart view gives up a
// replaced chart without deleting it, and one built without a chart starts with a default one.
inline void SetViewChart(QChartView *view, QChart *chart) {
    QChart *previous = view->chart();
    view->setChart(chart);
    if (previous != chart)
        delete previous;
}

// Empties `chart` for a new fill: its series and its axes go. A removed axis is the caller's to
// delete, so this deletes them.
inline void ClearChart(QChart *chart) {
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

namespace kvgui {

// The blue of cool things (the ambient air, cooling) on a black chart ground: pure blue is too
// dark to read there. It reads on a white ground as well.
inline const QColor BlueOnBlack{0, 128, 255};

// A chart that gives its view's height to its plot: no rounded frame and no margins around the
// title, the legend and the axes' labels.
inline void PlotFillsView(QChart *chart) {
    chart->setMargins(QMargins(4, 0, 4, 0));
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
}

// The copy is a picture of the chart as shown.
inline void CopyChartPicture(QWidget *view) { QApplication::clipboard()->setPixmap(view->grab()); }

} // namespace kvgui
