#pragma once
// The main window the window benchmarks start: as the program shows it on a screen of
// 1920 x 1080, its terms accepted and no template opened, without the timers of a user's session;
// the names of the kinds of window they open; and how long the program lets no event through.
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/tree/TreeElement.h"
#include "gui/MainWindow.h"

// Scripted boxes; the run's event pumping and, with a main window, its gauge are the program's own.
class LiveUi : public kv::ScriptedUiPort {
public:
    TMainForm *form = nullptr;
    void processEvents() override {
        ++ProcessEventsCalls;
        QCoreApplication::processEvents();
    }
    void ShowRunProgress(int done, int total) override {
        if (form)
            form->ShowRunProgress(done, total);
    }
    void ShowWorkProgress(int done, int total) override { ShowRunProgress(done, total); }
};

inline std::unique_ptr<TMainForm> ShownMainWindow(MemorySettingsStore &store) {
    store.Write("ACPT", "1");
    store.Write("OPEN_TEMPLATE", "0");
    TMainForm::Options o;
    o.startTimers = false;
    auto form = std::make_unique<TMainForm>(store, o);
    form->resize(1920, 1080);
    form->show();
    return form;
}

// The element's class name, which names its kind of window.
inline std::string KindName(const TTreeElement &e) {
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return kind;
}

// The longest gap between the ticks of a 20 ms timer while it runs.
class Silence {
public:
    Silence() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        longest_ = 0;
        ticks_ = 0;
        clock_.start();
        timer_.start();
    }
    void Stop() {
        Tick();
        timer_.stop();
    }
    double LongestMs() const { return static_cast<double>(longest_); }
    int Ticks() const { return ticks_; }

private:
    void Tick() {
        longest_ = std::max(longest_, clock_.restart());
        ++ticks_;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};
