#pragma once
#include <QAbstractAxis>
#include <QChart>
#include <QColor>
#include <QLabel>
#include <QLineSeries>
#include <QPalette>
#include <initializer_list>

#include "gui/ChartViews.h"

namespace kvgui {

// The layer-temperature view is read on a dark ground with silver construction lines and a lime
// clock, or printed on a light one with green lines and clock. The axes' titles and values are
// written light on the dark ground and dark on the light one, and the grid stays fainter than
// the construction lines.
struct ProfileColours {
    QColor ground, lines, clock, ink, grid;
};

inline ProfileColours ProfileColoursOf(bool black) {
    if (black)
        return {QColor(Qt::black), QColor(192, 192, 192), QColor(0, 255, 0), QColor(Qt::lightGray),
                QColor(64, 64, 64)};
    return {QColor(Qt::white), QColor(0, 128, 0), QColor(0, 128, 0), QColor(Qt::black),
            QColor(220, 220, 220)};
}

// The first `outlineSeries` series of the chart draw the construction; every other line series
// keeps its own colour and only its value labels follow the ground so they stay readable.
inline void SetProfileBackground(QChart *chart, bool black, int outlineSeries,
                                 std::initializer_list<QLabel *> clocks) {
    const auto [ground, lines, clock, ink, grid] = ProfileColoursOf(black);
    chart->setBackgroundBrush(ground);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsColor(ink);
        axis->setTitleBrush(ink);
        axis->setLinePenColor(ink);
        axis->setGridLineColor(grid);
    }
    const QList<QAbstractSeries *> all = chart->series();
    for (int i = 0; i < all.size(); ++i)
        if (auto *line = qobject_cast<QLineSeries *>(all[i])) {
            if (i < outlineSeries)
                line->setColor(lines);
            line->setPointLabelsColor(black ? QColor(Qt::white) : QColor(Qt::black));
        }
    for (QLabel *l : clocks) {
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, ground);
        pal.setColor(QPalette::WindowText, clock);
        l->setPalette(pal);
    }
}

inline bool ProfileBackgroundBlack(const QChart *chart) {
    return chart->backgroundBrush().color() == QColor(Qt::black);
}

} // namespace kvgui
