/*
 * Keeps the status labels in one row while their full widths fit, and moves the second group to a
 * lower row when they do not. AddLabel sorts each label into a group; each resize and each layout
 * request then runs Arrange, which compares OneRowWidth with the width at hand.
 */
#include "gui/StatusLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/SqueezeLabel.h"

TStatusLine::TStatusLine(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(2);
    for (QHBoxLayout *&row : rows) {
        row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch stays the last item of its row; labels are inserted at count() - 1, just
        // before it, which keeps them at the left in the order added.
        row->addStretch(1);
        column->addLayout(row);
    }
}

QLabel *TStatusLine::AddLabel(const char *name, bool secondRow) {
    auto *l = new TShortenedLabel(this);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    (secondRow ? second : first).push_back(l);
    QHBoxLayout *row = rows[secondRow && twoRows ? 1 : 0];
    row->insertWidget(row->count() - 1, l);
    return l;
}

// Hidden labels count neither for width nor spacing. Three visible labels of 100, 80 and 60 with
// spacing 6 and side margins of 6 need 240 + 12 + 12 = 264.
int TStatusLine::OneRowWidth() const {
    int width = 0, count = 0;
    for (const auto *part : {&first, &second})
        for (const QLabel *l : *part)
            if (!l->isHidden()) {
                width += l->sizeHint().width();
                ++count;
            }
    const QMargins m = layout()->contentsMargins();
    return width + std::max(0, count - 1) * rows[0]->spacing() + m.left() + m.right();
}

void TStatusLine::Arrange() {
    const bool two = OneRowWidth() > contentsRect().width();
    // Without this return each layout request would move labels and call updateGeometry, which
    // asks for a layout again.
    if (two == twoRows)
        return;
    twoRows = two;
    for (QLabel *l : second) {
        rows[two ? 0 : 1]->removeWidget(l);
        rows[two ? 1 : 0]->insertWidget(rows[two ? 1 : 0]->count() - 1, l);
    }
    // The status bar takes the line's new height.
    updateGeometry();
}

bool TStatusLine::event(QEvent *event) {
    const bool done = QFrame::event(event);
    // A label's new text asks for a new layout: its width may no longer fit the row.
    if (event->type() == QEvent::LayoutRequest)
        Arrange();
    return done;
}

void TStatusLine::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    Arrange();
}
