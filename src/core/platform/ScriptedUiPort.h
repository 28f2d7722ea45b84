#pragma once
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"

namespace kv {

// A port for tests: records every box and file choice and returns scripted answers in order;
// once the script is used up it answers with DefaultAnswer (fitted to the buttons).
// Installs itself as the current port while it lives and restores the previous one after.
class ScriptedUiPort : public UiPort {
public:
    struct Box {
        std::string Title;
        std::string Text;
        MsgIcon Icon;
        MsgButtons Buttons;
        MsgAnswer Answer;
    };

    explicit ScriptedUiPort(bool install = true);
    ~ScriptedUiPort() override;
    ScriptedUiPort(const ScriptedUiPort &) = delete;
    ScriptedUiPort &operator=(const ScriptedUiPort &) = delete;

    MsgAnswer MessageBox(const std::string &title, const std::string &text, MsgIcon icon,
                         MsgButtons buttons) override;
    bool ChooseFile(FileChoice &choice) override;
    // Takes the next scripted input (none: cancelled); without a script, the default.
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &defaultText) override;
    // A let-through the pace did not ask for is counted (see PortLetsEventsThrough).
    void processEvents() override {
        PortLetsEventsThrough();
        ++ProcessEventsCalls;
    }
    void ShowRunProgress(int hoursDone, int hoursTotal) override {
        Progress.emplace_back(hoursDone, hoursTotal);
    }

    // Answers for the next boxes, in order.
    void Script(std::initializer_list<MsgAnswer> answers);
    // Paths for the next file choices, in order; an empty path means "cancelled".
    void ScriptFiles(std::initializer_list<std::string> paths);

    // Texts for the next input boxes, in order; std::nullopt means "cancelled".
    void ScriptInputs(std::initializer_list<std::optional<std::string>> texts);

    // Texts of all boxes shown, in order.
    std::vector<std::string> Texts() const;
    void Clear() {
        Boxes.clear();
        FileChoices.clear();
        InputBoxes.clear();
        ProcessEventsCalls = 0;
    }

    std::vector<Box> Boxes;
    std::vector<FileChoice> FileChoices;
    struct Input {
        std::string Caption, Prompt, Default;
    };
    std::vector<Input> InputBoxes;
    std::deque<std::optional<std::string>> Inputs;
    std::vector<std::pair<int, int>> Progress;
    std::deque<MsgAnswer> Answers;
    std::deque<std::string> Files;
    MsgAnswer DefaultAnswer = MsgAnswer::Ok;
    int ProcessEventsCalls = 0;

private:
    bool installed_;
    UiPort *previous_ = nullptr;
};

} // namespace kv
