#pragma once
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

namespace kvgui {

// A schedule grid with its heading strip above its chart, split by `name`: the grid is not
// dragged below 61 pixels, the chart not below the height that keeps its axes read.
inline QSplitter *ScheduleSplitter(const char *name, QWidget *parent, TScheduleGrid *grid,
                                   QWidget *chart) {
    auto *top = new QWidget(parent);
    auto *lay = new QVBoxLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (grid->HeadingStrip())
        lay->addWidget(grid->HeadingStrip());
    lay->addWidget(grid, 1);
    top->setMinimumHeight(61);
    auto *splitter = new QSplitter(Qt::Vertical, parent);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(top);
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

} // namespace kvgui
