#pragma once
#include <optional>
#include <string>

// Everything the core must show to a person or ask of one goes through the current port, so the
// core never blocks headless and tests answer by script. The GUI installs its own port at start.
namespace kv {

enum class MsgIcon { None, Error, Warning, Information, Question };
// YesAllCancel: Yes, Yes to All and Cancel. OverwriteSaveAsCancel: the question before a save over
// a file that another writer changed (answered Overwrite, SaveAs or Cancel).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesAllCancel, OverwriteSaveAsCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, YesToAll, Overwrite, SaveAs };

// A file choice: the caller fills title, filter, initial folder, file name and filter index;
// on success the port puts the chosen path into FileName.
struct FileChoice {
    std::string Title;
    std::string Filter;
    std::string InitialDir;
    std::string FileName;
    int FilterIndex = 1;
    bool Save = false;
    // False when the caller asks its own overwrite question.
    bool ConfirmOverwrite = true;
};

// The title of every error box.
inline constexpr const char *TitleError = "ERROR";

class UiPort {
public:
    virtual ~UiPort() = default;
    // A modal box. An empty title is the plain box without title (a plain message).
    virtual MsgAnswer MessageBox(const std::string &title, const std::string &text, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // True when a file was chosen; the path is then in choice.FileName.
    virtual bool ChooseFile(FileChoice &choice) = 0;
    // An input box with a caption, a prompt and a default text: the text typed, or none when
    // the box was cancelled. Headless, the default is taken.
    virtual std::optional<std::string> InputBox(const std::string & /*caption*/,
                                                const std::string & /*prompt*/,
                                                const std::string &defaultText) {
        return defaultText;
    }
    // Lets the windows repaint during long work on the user-interface thread.
    virtual void processEvents() = 0;
    // The same where the work holds what the user could change (a pass, a project being read):
    // the windows repaint and the timers run, the user's clicks and keys wait for the work's end.
    // Within a run, which gates every change, they go through as at its marks.
    virtual void RepaintWindows() { processEvents(); }
    // Progress of a simulation run, once per simulated hour; a run's end is hoursDone 0 and
    // hoursTotal 0. Headless, nothing is shown.
    virtual void ShowRunProgress(int /*hoursDone*/, int /*hoursTotal*/) {}
    // Progress of a part of a run before or after its hours (zones prepared, results stored):
    // `done` of its `total` units, the part being kv::CurrentWorkPhase(). Headless, nothing is
    // shown.
    virtual void ShowWorkProgress(int /*done*/, int /*total*/) {}

    // The plain message box: no title, no icon, OK.
    void ShowMessage(const std::string &text) {
        MessageBox("", text, MsgIcon::None, MsgButtons::Ok);
    }
};

// Without a GUI: shows nothing, answers every box with a configurable answer (an answer the
// buttons do not offer is mapped to the nearest one they do), chooses no file.
class HeadlessUiPort : public UiPort {
public:
    explicit HeadlessUiPort(MsgAnswer defaultAnswer = MsgAnswer::Yes)
        : DefaultAnswer(defaultAnswer) {}
    MsgAnswer MessageBox(const std::string &title, const std::string &text, MsgIcon icon,
                         MsgButtons buttons) override;
    bool ChooseFile(FileChoice &choice) override;
    void processEvents() override {}

    MsgAnswer DefaultAnswer;
};

// The answer a box with these buttons can give that is nearest to the wanted one.
MsgAnswer FitAnswer(MsgAnswer wanted, MsgButtons buttons);
// The answer of a port without a window to a box: FitAnswer, except before a save over a file
// another program changed, where only a port set to Overwrite or SaveAs goes on; any other
// answer cancels the save and names it in the message list, the log a run without a window
// shows. HeadlessUiPort and ConsoleUi answer so.
MsgAnswer WindowlessAnswer(MsgAnswer wanted, const std::string &text, MsgButtons buttons);

// The current port; a headless one until SetUiPort installs another. Passing nullptr restores the
// headless default. The port is not owned.
UiPort &CurrentUi();
void SetUiPort(UiPort *port);

// Shorthand for CurrentUi().ShowMessage(text).
void ShowMessage(const std::string &text);

} // namespace kv
