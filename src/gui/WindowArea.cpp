#include "gui/WindowArea.h"

#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <algorithm>

namespace kvgui {

namespace {

// Fits each window of the area as it is shown: after its content's own show, which may ask for
// a size of its own (a page's whole height), and wherever the area's placement put it; and every
// window again whenever the area shrinks (the status line taking a second row under it).
class AreaWatch : public QObject {
public:
    explicit AreaWatch(QMdiArea *area) : QObject(area), viewport_(area->viewport()) {
        area->viewport()->installEventFilter(this);
    }
    // Events come while the area is taken down too: only the viewport's address is compared.
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A window is known by its class once built: its first polish, before its first show.
        if (event->type() == QEvent::ChildPolished && watched == viewport_) {
            if (auto *sub =
                    qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child()))
                sub->installEventFilter(this);
        } else if (event->type() == QEvent::Show) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
                FitIntoArea(sub);
        } else if (event->type() == QEvent::Resize && watched == viewport_) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            auto *area = qobject_cast<QMdiArea *>(static_cast<QWidget *>(watched)->parentWidget());
            if (area && (resize->size().width() < resize->oldSize().width() ||
                         resize->size().height() < resize->oldSize().height()))
                for (QMdiSubWindow *sub : area->subWindowList())
                    if (sub->isVisible())
                        FitIntoArea(sub);
        }
        return false;
    }

private:
    const QObject *viewport_;
};

} // namespace

void KeepWindowsInside(QMdiArea *area) {
    if (area)
        new AreaWatch(area);
}

void FitIntoArea(QMdiSubWindow *sub) {
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || !area->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = area->viewport()->size();
    // The window's least size holds (what its pages need stays on screen, they scroll); it is
    // smaller than the area of every screen the program is made for.
    sub->resize(sub->size().boundedTo(room));
    sub->move(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
              std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
}

} // namespace kvgui
