#pragma once
// The main window the window benchmarks start: as the program shows it on a screen of
// 1920 x 1080, its terms accepted and no template opened, without the timers of a user's session;
// and the names of the kinds of window they open.
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include <QCoreApplication>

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
