#pragma once
#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "core/base/WorkClock.h"
#include "core/platform/UiPort.h"

class QProgressBar;

// The core's boxes, file choices and event pumping on Qt: QMessageBox with the system's titles
// and buttons, QFileDialog, QCoreApplication::processEvents.
class QtUiPort : public kv::UiPort {
public:
    // Boxes are centred over `parent` while it exists.
    explicit QtUiPort(QWidget *parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget *parent) { parent_ = parent; }

    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon icon,
                             kv::MsgButtons buttons) override;
    bool ChooseFile(kv::FileChoice &choice) override;
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &defaultText) override;
    void processEvents() override;
    void RepaintWindows() override;
    // What processEvents does, for a port that stands in for this one at the pace: the user's
    // clicks and keys act at once only while a run goes on; elsewhere they are taken from the
    // system and held for the work's end.
    static void LetEventsThrough();
    void ShowRunProgress(int hoursDone, int hoursTotal) override {
        if (progress_)
            progress_(hoursDone, hoursTotal);
    }
    void ShowWorkProgress(int done, int total) override { ShowRunProgress(done, total); }
    // Where the run's progress is shown (the main window's gauge), its hours and its other parts.
    void SetProgressSink(std::function<void(int, int)> sink) { progress_ = std::move(sink); }

    // "Project files (*.kvd)|*.kvd|All files (*.*)|*.*" (the filter form the core writes) as a Qt
    // filter list; a filter already in Qt's form is kept.
    static QString QtFilter(const std::string &filter);

private:
    QPointer<QWidget> parent_;
    std::function<void(int, int)> progress_;
};

// A run's gauges: drawn with the window's next paint, never at once, and at a bounded rate however
// many units the run counts.
namespace kvgui {

// Sets the gauge's range and value. QProgressBar::setValue paints the bar at once, inside the
// call, whenever the value it shows changes: a gauge set for every hour of a run painted more
// often than the run computed. Here the bar is only marked for the next paint of the window.
void SetGauge(QProgressBar *gauge, int value, int maximum);

// When a gauge that follows many units is drawn: at the first unit of each part of the work (a
// new total or another part), at its last, and otherwise at most every `IntervalMs`.
class GaugePace {
public:
    static constexpr qint64 IntervalMs = 50;
    // True when unit `done` of `total` of the work's part `part` is to be drawn.
    bool Due(int done, int total, int part);
    // The work ended: the next unit is the first of a part.
    void Reset() { total_ = -1; }

private:
    kv::WorkClock::Time drawn_{};
    int total_ = -1;
    int part_ = 0;
};

// Held around a modal window of the program, a box or a dialog run in a loop of its own, from before
// it shows to its answer. Input the user gave before it appeared, while work kept the program busy,
// is held for what it pointed at, after the answer; nothing waiting for its turn is handed on into
// the window's loop; the keys go back where they were. The port's boxes hold one themselves.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace kvgui
