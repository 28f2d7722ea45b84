/*
 * Stands in for the user: each question takes its answer from the front of a queue and is recorded
 * for later inspection. The script methods append to the queues, so they can be called again
 * before earlier answers are used up.
 */
#include "core/platform/ScriptedUiPort.h"

namespace kv {

ScriptedUiPort::ScriptedUiPort(bool install) : installed_(install) {
    if (installed_) {
        previous_ = &CurrentUi();
        SetUiPort(this);
    }
}

// Restores the previous port only while this one is still current, so a port installed later is
// not displaced.
ScriptedUiPort::~ScriptedUiPort() {
    if (installed_ && &CurrentUi() == this)
        SetUiPort(previous_);
}

MsgAnswer ScriptedUiPort::MessageBox(const std::string &title, const std::string &text,
                                     MsgIcon icon, MsgButtons buttons) {
    MsgAnswer answer = DefaultAnswer;
    if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
    }
    // Scripted answers are fitted to the buttons as well as the default one, and the box records
    // the fitted answer.
    answer = FitAnswer(answer, buttons);
    Boxes.push_back({title, text, icon, buttons, answer});
    return answer;
}

bool ScriptedUiPort::ChooseFile(FileChoice &choice) {
    std::string path;
    if (!Files.empty()) {
        path = Files.front();
        Files.pop_front();
    }
    // Recorded before the name is filled in, so the list shows the choice as the caller asked it,
    // cancelled ones included.
    FileChoices.push_back(choice);
    if (path.empty())
        return false;
    choice.FileName = path;
    return true;
}

std::optional<std::string> ScriptedUiPort::InputBox(const std::string &caption,
                                                    const std::string &prompt,
                                                    const std::string &defaultText) {
    InputBoxes.push_back({caption, prompt, defaultText});
    // An empty queue accepts the default text; cancelling takes a scripted std::nullopt.
    if (Inputs.empty())
        return defaultText;
    std::optional<std::string> text = Inputs.front();
    Inputs.pop_front();
    return text;
}

void ScriptedUiPort::ScriptInputs(std::initializer_list<std::optional<std::string>> texts) {
    Inputs.insert(Inputs.end(), texts.begin(), texts.end());
}

void ScriptedUiPort::Script(std::initializer_list<MsgAnswer> answers) {
    Answers.insert(Answers.end(), answers.begin(), answers.end());
}

void ScriptedUiPort::ScriptFiles(std::initializer_list<std::string> paths) {
    Files.insert(Files.end(), paths.begin(), paths.end());
}

std::vector<std::string> ScriptedUiPort::Texts() const {
    std::vector<std::string> texts;
    for (const auto &box : Boxes)
        texts.push_back(box.Text);
    return texts;
}

} // namespace kv
