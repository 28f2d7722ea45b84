#pragma once
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

namespace kvgui {

// A schedule grid with its heading strip above its chart, split by `name`: neither part is
// dragged below 61 pixels.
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
    if (auto *c = qobject_cast<THourlyChart *>(chart))
        c->View()->setMinimumHeight(61);
    return splitter;
}

} // namespace kvgui
