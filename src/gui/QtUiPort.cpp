#include "gui/QtUiPort.h"
#include "gui/QtText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <qpa/qwindowsysteminterface.h>

#include "core/platform/RunState.h"
#include "core/shell/CommandGate.h"

namespace {
using kvgui::Q;

void TakeInputGivenBeforeTheBox();

} // namespace

// Input the user gave before the box appeared and the program has not taken yet (clicks queued
// behind the one the box answers, while work kept the program busy) is not the box's to block:
// taken from the system now and held, it reaches what it pointed at after the answer, in its
// order. What the user gives while the box is up is the box's.
struct kvgui::ModalScope::Parts {
    // What held the keys before a box: they go back there once it closes. Some window systems
    // (the offscreen one among them) activate no window of the program when a box goes, and the
    // keys would be nowhere.
    class KeysComeBack {
    public:
        KeysComeBack()
            : focus_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {}
        KeysComeBack(const KeysComeBack &) = delete;
        KeysComeBack &operator=(const KeysComeBack &) = delete;
        ~KeysComeBack() {
            // A control the box's answer took away or hid leaves the keys to its window.
            QWidget *focus =
                focus_ && focus_->isVisible() && focus_->isEnabled() ? focus_.data() : nullptr;
            QWidget *window = focus ? focus->window() : window_.data();
            if (!window || !window->isVisible())
                return;
            window->activateWindow();
            if (focus)
                focus->setFocus(Qt::ActiveWindowFocusReason);
        }

    private:
        QPointer<QWidget> focus_, window_;
    };

    Parts() { TakeInputGivenBeforeTheBox(); }
    const KeysComeBack keys;
    const kv::BoxAwaitsAnswer awaits;
};

kvgui::ModalScope::ModalScope() : parts_(std::make_unique<Parts>()) {}

kvgui::ModalScope::~ModalScope() = default;

kv::MsgAnswer QtUiPort::MessageBox(const std::string &title, const std::string &text,
                                   kv::MsgIcon icon, kv::MsgButtons buttons) {
    const kvgui::ModalScope modal;
    QMessageBox box(parent_.data());
    // An empty title is the plain box; Qt would put the application's name there.
    box.setWindowTitle(title.empty() ? QCoreApplication::applicationName() : Q(title));
    box.setText(Q(text));
    switch (icon) {
    case kv::MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case kv::MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case kv::MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case kv::MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case kv::MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (buttons) {
    case kv::MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case kv::MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case kv::MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case kv::MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case kv::MsgButtons::YesAllCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::Cancel);
        break;
    case kv::MsgButtons::OverwriteSaveAsCancel: {
        QPushButton *overwrite = box.addButton("Overwrite", QMessageBox::DestructiveRole);
        overwrite->setObjectName("btn_Overwrite");
        QPushButton *saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
        saveAs->setObjectName("btn_SaveAs");
        box.addButton(QMessageBox::Cancel);
        // Enter keeps both works; only a deliberate click replaces the other writer's file.
        box.setDefaultButton(saveAs);
        box.exec();
        if (box.clickedButton() == overwrite)
            return kv::MsgAnswer::Overwrite;
        if (box.clickedButton() == saveAs)
            return kv::MsgAnswer::SaveAs;
        return kv::MsgAnswer::Cancel;
    }
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return kv::MsgAnswer::Ok;
    case QMessageBox::Yes:
        return kv::MsgAnswer::Yes;
    case QMessageBox::No:
        return kv::MsgAnswer::No;
    case QMessageBox::YesToAll:
        return kv::MsgAnswer::YesToAll;
    default:
        return kv::FitAnswer(kv::MsgAnswer::Cancel, buttons);
    }
}

QString QtUiPort::QtFilter(const std::string &filter) {
    const QString f = Q(filter);
    if (!f.contains('|'))
        return f;
    const QStringList parts = f.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const QString patterns = parts[i + 1];
        if (!label.contains('('))
            label += " (" + QString(patterns).replace(';', ' ') + ")";
        out << label;
    }
    return out.join(";;");
}

std::optional<std::string> QtUiPort::InputBox(const std::string &caption, const std::string &prompt,
                                              const std::string &defaultText) {
    const kvgui::ModalScope modal;
    bool ok = false;
    const QString text = QInputDialog::getText(parent_.data(), Q(caption), Q(prompt),
                                               QLineEdit::Normal, Q(defaultText), &ok);
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

bool QtUiPort::ChooseFile(kv::FileChoice &choice) {
    const kvgui::ModalScope modal;
    const QString filter = QtFilter(choice.Filter);
    const QStringList filters = filter.split(";;");
    QString selected = choice.FilterIndex >= 1 && choice.FilterIndex <= filters.size()
                           ? filters[choice.FilterIndex - 1]
                           : QString();
    QString start = Q(choice.InitialDir);
    if (!choice.FileName.empty())
        start = start.isEmpty() ? Q(choice.FileName) : start + "/" + Q(choice.FileName);
    const QFileDialog::Options options =
        choice.ConfirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    const QString path = choice.Save
                             ? QFileDialog::getSaveFileName(parent_.data(), Q(choice.Title), start,
                                                            filter, &selected, options)
                             : QFileDialog::getOpenFileName(parent_.data(), Q(choice.Title), start,
                                                            filter, &selected);
    if (path.isEmpty())
        return false;
    choice.FileName = path.toStdString();
    choice.FilterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
    return true;
}

namespace {

// The user's input that long work outside a run holds for its end: what acts on a window (a
// click, a key, a wheel's turn, a drag's move) and the shortcuts the keys match, which the system
// turns into their actions before any window sees the key.
bool IsHeldInput(const QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

// The user's clicks and keys that reach the program while long work outside a run lets the
// events through: taken from the system there (input left in the system's queue by a pass that
// excludes it may never be delivered afterwards), kept, and handed to their windows again in
// their order once the work has returned, in the command gate's one line (CommandGate.h) with
// the commands given meanwhile. A press delivered in the work and its release after it would
// split a click (a menu opened and closed again at once, or never opened); kept whole, each click
// runs once, after the work, in order.
// A click reaches the control it pointed at, where the work has left that control (a tool bar's
// button moved as another came or went); when that control is gone, hidden or covered, it reaches
// what the window shows where it was given, as a click given then would.
class HeldInput : public QObject {
public:
    // The work's let-through running now, at this depth of event loops; -1 outside one.
    int holdingLevel = -1;

    static HeldInput &Instance() {
        static HeldInput *held = [] {
            auto *h = new HeldInput;
            h->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(h);
            return h;
        }();
        return *held;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Held where a window takes it (its widget is found as it is handed again), a shortcut
        // where its action takes it, and only in the work's own let-through: a box the work asks
        // has an event loop of its own, where the user answers it. Input that comes while input
        // is held waits behind it, in its order.
        if (event == handingOn_ || !IsHeldInput(event))
            return false;
        const bool shortcut = event->type() == QEvent::Shortcut;
        if (!shortcut && !watched->isWindowType())
            return false;
        const int level = QThread::currentThread()->loopLevel();
        const bool inLetThrough = holdingLevel >= 0 && level == holdingLevel;
        const bool behindHeld = waiting_ > 0 && level == heldLevel_;
        if (!(inLetThrough || behindHeld))
            return false;
        auto h = std::make_shared<Held>();
        h->target = watched;
        h->type = event->type();
        if (const auto *m = dynamic_cast<const QMouseEvent *>(event)) {
            h->position = m->position();
            h->scenePosition = m->scenePosition();
            h->globalPosition = m->globalPosition();
            h->button = m->button();
            h->buttons = m->buttons();
            h->modifiers = m->modifiers();
            h->device = m->pointingDevice();
            // A button's release and the moves it drags go where its press went, as the system
            // sends them.
            const bool firstPress = h->type == QEvent::MouseButtonPress && h->buttons == h->button;
            if (!firstPress && h->type != QEvent::MouseButtonDblClick && pressedOn_)
                Point(*h, pressedOn_, pressedOn_->mapFromGlobal(h->globalPosition));
            else
                Point(*h);
            if (firstPress)
                pressedOn_ = h->pointed;
            else if (h->buttons == Qt::NoButton)
                pressedOn_ = nullptr;
        } else if (const auto *w = dynamic_cast<const QWheelEvent *>(event)) {
            h->position = w->position();
            h->globalPosition = w->globalPosition();
            h->pixelDelta = w->pixelDelta();
            h->angleDelta = w->angleDelta();
            h->buttons = w->buttons();
            h->modifiers = w->modifiers();
            h->phase = w->phase();
            h->inverted = w->inverted();
            h->device = w->pointingDevice();
            Point(*h);
        } else if (const auto *k = dynamic_cast<const QKeyEvent *>(event)) {
            h->key = k->key();
            h->modifiers = k->modifiers();
            h->text = k->text();
            h->autoRepeat = k->isAutoRepeat();
            h->count = static_cast<quint16>(k->count());
        } else if (const auto *sc = dynamic_cast<const QShortcutEvent *>(event)) {
            h->sequence = sc->key();
            h->shortcutId = sc->shortcutId();
            h->ambiguous = sc->isAmbiguous();
        } else {
            return false;
        }
        if (waiting_ == 0)
            heldLevel_ = level;
        ++waiting_;
        kv::HoldForTurn([this, h] {
            --waiting_;
            HandOn(*h);
        });
        return true;
    }

private:
    HeldInput() = default;
    // What the input was, not the event: the events of a pointer share their point while they
    // wait, and a copy kept for later would meet the position of the last one made.
    struct Held {
        QPointer<QObject> target;
        QEvent::Type type = QEvent::None;
        QPointF position, scenePosition, globalPosition;
        // The control the pointer pointed at, and the point on it.
        QPointer<QWidget> pointed;
        QPointF onPointed;
        QPoint pixelDelta, angleDelta;
        Qt::MouseButton button = Qt::NoButton;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        bool inverted = false;
        const QPointingDevice *device = nullptr;
        int key = 0;
        QString text;
        bool autoRepeat = false;
        quint16 count = 1;
        QKeySequence sequence;
        int shortcutId = 0;
        bool ambiguous = false;
    };
    // The device the input held is handed on from: one of its own for each the system gave it
    // from. Qt keeps each device's point between its events; given from the system's device,
    // the input handed on would move the point of a click given meanwhile and not yet delivered.
    const QPointingDevice *HandingOnDevice(const QPointingDevice *from) {
        if (!from)
            from = QPointingDevice::primaryPointingDevice();
        auto it = devices_.find(from);
        if (it == devices_.end())
            it =
                devices_
                    .emplace(from, new QPointingDevice(from->name(), from->systemId(), from->type(),
                                                       from->pointerType(), from->capabilities(),
                                                       from->maximumPoints(), from->buttonCount(),
                                                       from->seatName(), from->uniqueId(), this))
                    .first;
        return it->second;
    }
    // The window of the widgets whose system window is `window`.
    static QWidget *WidgetsOf(const QObject *window) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
        return nullptr;
    }
    // The control that takes the pointer's input at its point in the window, as the window picks
    // it; `on` and the point on it when given.
    static void Point(Held &h, QWidget *on = nullptr, QPointF at = {}) {
        if (!on) {
            QWidget *top = WidgetsOf(h.target);
            if (!top)
                return;
            on = top->childAt(h.position.toPoint());
            if (!on)
                on = top;
            at = on->mapFrom(top, h.position);
        }
        h.pointed = on;
        h.onPointed = at;
    }
    // The held input moved to the control it pointed at, where that control is now: into that
    // control's window at its point there. Input whose control is gone, hidden, or not what its
    // window shows at that point stays where it was given.
    static void ToPointedNow(Held &h) {
        QWidget *on = h.pointed.data();
        if (!on || !on->isVisible() || !on->window()->windowHandle())
            return;
        QWidget *top = on->window();
        const QPointF now = on->mapTo(top, h.onPointed);
        QWidget *there = top->childAt(now.toPoint());
        if ((there ? there : top) != on)
            return;
        h.target = top->windowHandle();
        h.scenePosition += now - h.position;
        h.position = now;
        h.globalPosition = on->mapToGlobal(h.onPointed);
    }
    void HandOn(Held h) {
        ToPointedNow(h);
        if (!h.target)
            return;
        switch (h.type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QKeyEvent key(h.type, h.key, h.modifiers, h.text, h.autoRepeat, h.count);
            Send(h.target, &key);
            return;
        }
        case QEvent::Shortcut: {
            QShortcutEvent shortcut(h.sequence, h.shortcutId, h.ambiguous);
            Send(h.target, &shortcut);
            return;
        }
        case QEvent::Wheel: {
            QWheelEvent wheel(h.position, h.globalPosition, h.pixelDelta, h.angleDelta, h.buttons,
                              h.modifiers, h.phase, h.inverted, Qt::MouseEventNotSynthesized,
                              HandingOnDevice(h.device));
            Send(h.target, &wheel);
            return;
        }
        default: {
            QMouseEvent mouse(h.type, h.position, h.scenePosition, h.globalPosition, h.button,
                              h.buttons, h.modifiers, HandingOnDevice(h.device));
            Send(h.target, &mouse);
            return;
        }
        }
    }
    void Send(QObject *target, QEvent *event) {
        QEvent *const before = std::exchange(handingOn_, event);
        struct PutBack {
            QEvent *&handingOn;
            QEvent *before;
            ~PutBack() { handingOn = before; }
        } putBack{handingOn_, before};
        QCoreApplication::sendEvent(target, event);
    }
    // The input held and not yet handed on, and the event loop's depth at which it was held.
    int waiting_ = 0;
    int heldLevel_ = -1;
    // The held input being handed on now.
    QEvent *handingOn_ = nullptr;
    // What the held press of the button down now pointed at.
    QPointer<QWidget> pressedOn_;
    std::map<const QPointingDevice *, const QPointingDevice *> devices_;
};

// `deliver` with the user's input it delivers held (HeldInput).
template <class Deliver> void WithInputHeld(const Deliver &deliver) {
    HeldInput &held = HeldInput::Instance();
    const int before = std::exchange(held.holdingLevel, QThread::currentThread()->loopLevel());
    struct PutBack {
        HeldInput &held;
        int before;
        ~PutBack() { held.holdingLevel = before; }
    } putBack{held, before};
    deliver();
}

// The events of a let-through of the work, the user's input held.
void EventsOfTheWork(QEventLoop::ProcessEventsFlags flags) {
    WithInputHeld([flags] { QCoreApplication::processEvents(flags); });
}

// What the window system has given the program and the program has not delivered yet, the user's
// input held, while work keeps the program busy: input piled up then, given before a box appeared.
// The window system's own events only; the posted events and the timers are the box's loop's.
// When the program is idle a box comes at once, and a click given as it comes is the box's, as
// in any program.
void TakeInputGivenBeforeTheBox() {
    if (!kv::WorkBusy())
        return;
    WithInputHeld([] { QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents); });
}

// The events with the user's clicks and keys taken and held (HeldInput): the pointer shows the
// program busy from then until the events next go through with them (the work has returned to
// the program's loop, or a box or a run lets the user in meanwhile), so that a click held back is
// seen to be taken. The clicks held take their turns at the gate then, in their order.
void EventsWhileInputWaits() {
    static bool busy = false;
    static QPointer<QTimer> notBusy;
    if (!notBusy) {
        notBusy = new QTimer(QCoreApplication::instance());
        notBusy->setSingleShot(true);
        notBusy->setInterval(0);
        QObject::connect(notBusy, &QTimer::timeout, [] {
            if (busy)
                QGuiApplication::restoreOverrideCursor();
            busy = false;
        });
    }
    // The work's own let-throughs keep the pointer busy; any other pass of events ends it.
    notBusy->stop();
    if (!busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    busy = true;
    EventsOfTheWork(QEventLoop::AllEvents);
    if (notBusy)
        notBusy->start();
}

} // namespace

void QtUiPort::processEvents() {
    // The pace is the one let-through while the program works; any other is counted for the
    // tests to find, and lets the events through as before.
    kv::PortLetsEventsThrough();
    LetEventsThrough();
}

void QtUiPort::LetEventsThrough() {
    // Only a run, which owns what it uses and gates every change, lets the user in: elsewhere
    // (a project read in, a lock spreading, a balance computed, an update pass) the windows
    // repaint and the clicks are held until the work has returned.
    if (kv::RunHeld())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
        EventsWhileInputWaits();
}

void QtUiPort::RepaintWindows() {
    kv::PortLetsEventsThrough();
    // A run lets the user in between the pieces of the work around its hours as at its marks: a
    // click held there would hold every click after it, STOP among them, until the run's end.
    LetEventsThrough();
}

namespace kvgui {

void SetGauge(QProgressBar *gauge, int value, int maximum) {
    // A widget whose updates are off paints nothing when asked to at once; turned on again, it
    // asks for the next paint of what it shows.
    const bool wasEnabled = gauge->updatesEnabled();
    gauge->setUpdatesEnabled(false);
    gauge->setRange(0, maximum);
    gauge->setValue(value);
    gauge->setUpdatesEnabled(wasEnabled);
    if (wasEnabled)
        gauge->update();
}

bool GaugePace::Due(int done, int total, int part) {
    const bool first = total != total_ || part != part_;
    const kv::WorkClock::Time now = kv::WorkTimeNow();
    if (!first && done < total && now - drawn_ < std::chrono::milliseconds(IntervalMs))
        return false;
    total_ = total;
    part_ = part;
    drawn_ = now;
    return true;
}

} // namespace kvgui
