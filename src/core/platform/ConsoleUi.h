#pragma once
// The user-interface port of the headless programs (benchmarks and tools): every box goes to
// standard error with its title and is answered "Yes", or the answer its buttons come closest
// to (WindowlessAnswer); a file choice is refused, and there are no events to process.
#include <iostream>
#include <string>

#include "core/platform/UiPort.h"

namespace kv {

class ConsoleUi : public UiPort {
public:
    int Boxes = 0; // boxes shown so far

    MsgAnswer MessageBox(const std::string &title, const std::string &text, MsgIcon,
                         MsgButtons buttons) override {
        ++Boxes;
        std::cerr << (title.empty() ? std::string("BOX") : title) << ": " << text << "\n";
        return WindowlessAnswer(MsgAnswer::Yes, text, buttons);
    }
    bool ChooseFile(FileChoice &) override { return false; }
    void processEvents() override {}
};

} // namespace kv
