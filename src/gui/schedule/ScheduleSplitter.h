#pragma once
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

namespace kvgui {

// A splitter of a schedule grid over its chart that asks for the room of the grid's first line
// besides the chart's: a page too low for both scrolls rather than squeeze the grid to no line,
// while the grid can still be dragged smaller by hand.
class TScheduleSplit : public QSplitter {
public:
    TScheduleSplit(TScheduleGrid *grid, QWidget *parent)
        : QSplitter(Qt::Vertical, parent), grid_(grid) {}
    QSize minimumSizeHint() const override {
        QSize size = QSplitter::minimumSizeHint();
        if (count() == 2) {
            const QWidget *chart = widget(1);
            const int chartHeight =
                std::max(chart->minimumHeight(), chart->minimumSizeHint().height());
            size.setHeight(
                std::max(size.height(), grid_->FirstLineHeight() + handleWidth() + chartHeight));
        }
        return size;
    }

private:
    TScheduleGrid *grid_;
};

// A schedule grid over its chart, split by `name`, with the grid's heading strip above both:
// the grid is not dragged below 61 pixels, the chart not below the height that keeps its axes
// read. The strip stays out of the splitter, so that no drag presses the grid under its
// headings, whose height follows the width as their captions wrap.
inline QWidget *ScheduleSplitter(const char *name, QWidget *parent, TScheduleGrid *grid,
                                 QWidget *chart) {
    auto *box = new QWidget(parent);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (grid->HeadingStrip())
        lay->addWidget(grid->HeadingStrip());
    auto *splitter = new TScheduleSplit(grid, box);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    grid->setMinimumHeight(61);
    splitter->addWidget(grid);
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    lay->addWidget(splitter, 1);
    return box;
}

} // namespace kvgui
