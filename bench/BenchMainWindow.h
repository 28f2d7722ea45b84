#pragma once
// The main window the window benchmarks start: as the program shows it on a screen of
// 1920 x 1080, its terms accepted and no template opened, without the timers of a user's session;
// and the names of the kinds of window they open.
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/platform/SettingsStore.h"
#include "core/tree/TreeElement.h"
#include "gui/MainWindow.h"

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
