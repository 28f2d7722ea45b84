#pragma once
#include <functional>

#include <QPointer>
#include <QWidget>

#include "core/platform/UiPort.h"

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
    void processEvents() override { LetEventsThrough(); }
    // What processEvents lets through: the user's clicks and keys only while a run goes on.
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
