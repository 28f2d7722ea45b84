#include "gui/KeyedWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "gui/EditorWidgets.h"

namespace {

// A control that handles its own parts (an item view and its cell editors, a list with its line,
// a spin box, a chart or drawing): Tab reaches it as a whole.
bool OwnsItsParts(const QWidget *w) {
    return (qobject_cast<const QAbstractScrollArea *>(w) &&
            !qobject_cast<const QScrollArea *>(w)) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

// Nothing to type or choose: a page's scroll area (its frame and strip) and the charts and
// drawings, whose keys serve the one the mouse put them in hand.
bool NoField(const QWidget *w) {
    return qobject_cast<const QScrollArea *>(w) || qobject_cast<const QGraphicsView *>(w);
}

// A button that sets something off when pressed; a check box or a choice of a group is a field.
bool IsPushed(const QWidget *w) {
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) &&
           !qobject_cast<const QRadioButton *>(w);
}

// The first field among `stops`; without one, the first page tabs (null for neither).
QWidget *FirstFieldOf(const std::vector<QWidget *> &stops) {
    for (QWidget *w : stops)
        if (!qobject_cast<QTabBar *>(w) && !IsPushed(w))
            return w;
    for (QWidget *w : stops)
        if (qobject_cast<QTabBar *>(w))
            return w;
    return nullptr;
}

// The children of `parent` as they are laid out: row by row from the top, each row from the left.
// A child whose top lies above the middle of the first of a row's is in that row.
std::vector<QWidget *> LaidOut(std::vector<QWidget *> children) {
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->geometry().top() != b->geometry().top()
                   ? a->geometry().top() < b->geometry().top()
                   : a->geometry().left() < b->geometry().left();
    });
    std::vector<QWidget *> out;
    for (std::size_t first = 0; first < children.size();) {
        const int middle = children[first]->geometry().center().y();
        std::size_t end = first + 1;
        while (end < children.size() && children[end]->geometry().top() <= middle)
            ++end;
        std::stable_sort(children.begin() + static_cast<std::ptrdiff_t>(first),
                         children.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const QWidget *a, const QWidget *b) {
                             return a->geometry().left() < b->geometry().left();
                         });
        out.insert(out.end(), children.begin() + static_cast<std::ptrdiff_t>(first),
                   children.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    return out;
}

} // namespace

TKeyedWindow::TKeyedWindow(QWidget *parent) : QWidget(parent) {
    // Shortcuts of the window, not key presses: a table or a list would take Ctrl+PageDown as
    // its own page down before the window heard of it. Only the window holding the focus answers.
    const auto turn = [this](QKeySequence keys, int step) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { TurnPage(step); });
    };
    turn(QKeySequence(Qt::CTRL | Qt::Key_PageDown), +1);
    turn(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void TKeyedWindow::PrepareKeyboard() {
    // A page's scroll area shows nothing of its own to stop at (a click on its strip neither).
    for (QScrollArea *area : findChildren<QScrollArea *>())
        area->setFocusPolicy(Qt::NoFocus);
    // A table is one stop: Tab goes on to the next field (the arrows go from cell to cell), or a
    // year of rows would hold it. A cell's editor keeps Tab to the next cell.
    for (QAbstractItemView *table : findChildren<QAbstractItemView *>())
        table->setTabKeyNavigation(false);
    // A chart keeps its keys for the one who clicked into it; Tab goes past it.
    for (QGraphicsView *chart : findChildren<QGraphicsView *>())
        if (chart->focusPolicy() & Qt::TabFocus)
            chart->setFocusPolicy(Qt::ClickFocus);
}

void TKeyedWindow::showEvent(QShowEvent *event) {
    // Tables and charts made after a first show are prepared at the next; preparing twice changes
    // nothing.
    PrepareKeyboard();
    QWidget::showEvent(event);
}

std::vector<QWidget *> TKeyedWindow::TabStops(QWidget *current) const {
    // Whether anything of `w` can show: its rectangle is not cut away by the parents around it
    // (a page scrolls what lies beyond its edge into view).
    const auto shows = [this](const QWidget *w) {
        QRect r = w->rect();
        for (const QWidget *c = w; c != this; c = c->parentWidget()) {
            const QWidget *p = c->parentWidget();
            if (!p)
                return false;
            if (const auto *area = qobject_cast<const QScrollArea *>(p->parentWidget());
                area && area->widget() == c)
                return !r.isEmpty();
            r = QRect(c->mapToParent(r.topLeft()), r.size()) & p->rect();
            if (r.isEmpty())
                return false;
        }
        return !r.isEmpty();
    };
    const auto stop = [&](const QWidget *w) {
        return w == current || ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                                w->isEnabled() && !NoField(w) && shows(w));
    };
    std::vector<QWidget *> out;
    const std::function<void(QWidget *)> walk = [&](QWidget *parent) {
        std::vector<QWidget *> children;
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            if (area->widget() && area->widget()->isVisibleTo(this))
                children.push_back(area->widget());
        } else {
            for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow() && child->isVisibleTo(this))
                    children.push_back(child);
        }
        for (QWidget *child : LaidOut(std::move(children))) {
            if (stop(child))
                out.push_back(child);
            if (!OwnsItsParts(child))
                walk(child);
        }
    };
    walk(const_cast<TKeyedWindow *>(this));
    return out;
}

QWidget *TKeyedWindow::FirstField() const { return FirstFieldOf(TabStops()); }

bool TKeyedWindow::focusNextPrevChild(bool next) {
    // A window going out of view hands the keys on as Qt does, out of it.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    // The stop the focus is at: a control that handles its parts stands for them.
    QWidget *at = focusWidget();
    for (QWidget *w = at; w && w != this; w = w->parentWidget())
        if (OwnsItsParts(w))
            at = w;
    const std::vector<QWidget *> stops = TabStops(at);
    if (stops.empty())
        return true;
    const auto here = std::find(stops.begin(), stops.end(), at);
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t i = here - stops.begin();
    if (here == stops.end())
        i = next ? 0 : n - 1;
    else
        i = (i + (next ? 1 : n - 1)) % n;
    QWidget *to = stops[static_cast<std::size_t>(i)];
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A field beyond the edge of its page comes into view.
    for (QWidget *p = to->parentWidget(); p && p != this; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(to);
    return true;
}

QTabWidget *TKeyedWindow::WindowPages() const {
    // On no other page control's page.
    for (QTabWidget *pages : findChildren<QTabWidget *>()) {
        if (!pages->isVisible())
            continue;
        QWidget *p = pages->parentWidget();
        while (p != this && !qobject_cast<QTabWidget *>(p))
            p = p->parentWidget();
        if (p == this)
            return pages;
    }
    return nullptr;
}

void TKeyedWindow::TurnPage(int step) {
    QTabWidget *pages = WindowPages();
    if (!pages || pages->count() < 2)
        return;
    const int n = pages->count();
    int to = pages->currentIndex();
    for (int tried = 0; tried < n; ++tried) {
        to = ((to + step) % n + n) % n;
        if (pages->isTabVisible(to) && pages->isTabEnabled(to))
            break;
    }
    if (to == pages->currentIndex())
        return;
    QWidget *focus = focusWidget();
    const bool onPage = !focus || pages->currentWidget()->isAncestorOf(focus);
    pages->setCurrentIndex(to);
    // The page turned to is laid out before its fields are looked for.
    kvgui::SettleNow(this);
    if (!onPage && focus && focus->isVisible())
        return;
    // The keys that were on the page left go to the first field of the page turned to (without
    // one, to the page tabs).
    std::vector<QWidget *> stops;
    for (QWidget *w : TabStops())
        if (pages->currentWidget()->isAncestorOf(w))
            stops.push_back(w);
    QWidget *field = FirstFieldOf(stops);
    if (!field && !stops.empty())
        field = stops.front();
    (field ? field : pages->tabBar())->setFocus(Qt::TabFocusReason);
}

bool TKeyedWindow::CloseByKey() {
    if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
    return true;
}

void TKeyedWindow::keyPressEvent(QKeyEvent *event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QWidget *focus = focusWidget();
        // A button with the focus is pressed, as Space presses it: its own command, whatever
        // else the window offers.
        if (focus && IsPushed(focus) && focus->isVisible() && focus->isEnabled()) {
            static_cast<QAbstractButton *>(focus)->click();
            return;
        }
        // In a cell's editor Enter ends the cell's typing (its value then goes into the table);
        // OK would take the window over before the cell's value is in it.
        bool inCell = false;
        for (QWidget *p = focus ? focus->parentWidget() : nullptr; p && p != this;
             p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p))
                inCell = true;
        QPushButton *ok = EnterButton();
        if (!inCell && ok && ok->isVisible() && ok->isEnabled()) {
            ok->click();
            return;
        }
    } else if (plain && key == Qt::Key_Escape) {
        if (CloseByKey())
            return;
    }
    QWidget::keyPressEvent(event);
}
