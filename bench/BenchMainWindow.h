#pragma once
// The main window the window benchmarks start: as the program shows it on a screen of
// 1920 x 1080, its terms accepted and no template opened, without the timers of a user's session.
#include <memory>

#include "core/platform/SettingsStore.h"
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
