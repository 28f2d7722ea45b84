#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Text.h"

// The message list of the project tree window as data: coloured lines, a header and the three
// counters. The window only renders it; the checks, the run report and the recalculations
// write into it headless just the same.

namespace kv {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The colours a line can take, one per kind 0 to 5.
enum class MessageColour { Black = 0, Red = 1, Navy = 2, DarkGrey = 3, LightGrey = 4, Green = 5 };

Rgb ToRgb(MessageColour colour);

// The usual kinds of a line; kind 10 makes a line bold in the colour of the line before.
inline constexpr int MessageKindPlain = 0;
inline constexpr int MessageKindError = 1;
inline constexpr int MessageKindWarning = 2;
inline constexpr int MessageKindNote = 3;
inline constexpr int MessageKindFaint = 4;
inline constexpr int MessageKindSuccess = 5;
inline constexpr int MessageKindBold = 10;

struct MessageLine {
    std::string text;
    int kind = 0;
    MessageColour colour = MessageColour::Black;
    bool bold = false;
    // A warning written outside a check, which the counters count all the same.
    bool counted = false;
};

// One of the three counter labels (" Errors: 2" on red, ...). An empty text after
// ClearMessages; the background is the neutral one unless the count asks for attention.
struct MessageCounter {
    std::string text;
    int count = 0;
    Rgb background;
    bool highlighted = false;
};

// The neutral background of the counter labels, and the two attention colours.
inline constexpr Rgb CounterNeutralBackground{242, 242, 249};
inline constexpr Rgb CounterErrorBackground{255, 0, 0};
inline constexpr Rgb CounterWarningBackground{0, 0, 255};

enum class MessageChange { Cleared, LineAdded, HeaderChanged, CountsChanged, Restored };

// Everything a list shows, kept to be shown again: a variant keeps the lines of its last pass so
// that selecting it (or any of its elements) shows them without a pass that would end its results.
struct MessageSnapshot {
    std::string header;
    std::vector<MessageLine> lines;
    MessageColour colour = MessageColour::Black;
    MessageCounter errors, warnings, notes;
    bool taken = false;
};

class MessageList {
public:
    using Observer = std::function<void(const MessageList &, MessageChange)>;

    MessageList();

    // Empties the header, the three counters and the lines; the colour returns to black.
    void ClearMessages();
    // The lines now shown are a load's: selecting a node outside a variant keeps them, so the
    // user sees why the project opened modified. Emptying the list ends the hold.
    void HoldLoadMessages() { loadHeld_ = !lines_.empty(); }
    bool LoadMessagesHeld() const { return loadHeld_; }
    // Appends one line, never bold except for kind 10: kinds 0 to 5 choose the colour, kind 10
    // is bold in the colour of the line before, any other kind keeps that colour.
    void AddMessage(int kind, std::string_view text);
    // A warning line written outside a check (a recalculation meeting a window that holds
    // changes not taken over): the pass that follows counts it with its check's warnings.
    void AddCountedWarning(std::string_view text);
    // The counted warning lines the list shows.
    int CountedWarnings() const;
    // " Errors: " + n on red, " Warnings: " + n on blue when not zero, " Notes: " + n.
    void ShowMessageCounts(int errors, int warnings, int notes);
    void SetHeader(std::string_view header);
    MessageSnapshot Snapshot() const;
    // Where the list stands now; a snapshot since the mark holds the lines added after it (all
    // lines when the list was emptied in between) and the present header and counters.
    struct Mark {
        std::size_t line = 0;
        unsigned clears = 0;
    };
    Mark Here() const { return {lines_.size(), clears_}; }
    MessageSnapshot SnapshotSince(const Mark &mark) const;
    // Shows the snapshot's header, lines and counters in place of the present ones.
    void Restore(const MessageSnapshot &snapshot);

    const std::string &Header() const { return header_; }
    const std::vector<MessageLine> &Lines() const { return lines_; }
    const MessageCounter &Errors() const { return errors_; }
    const MessageCounter &Warnings() const { return warnings_; }
    const MessageCounter &Notes() const { return notes_; }
    // The lines' texts alone, in order (for copying and for tests).
    STRVECTOR_T Texts() const;

    // Counts the list's changes: while it stands, the list shows what it showed.
    std::uint64_t Revision() const { return revision_; }

    // The window subscribes to redraw after every change; the id unsubscribes.
    int Subscribe(Observer observer);
    void Unsubscribe(int id);

private:
    bool loadHeld_ = false;
    void Notify(MessageChange change);
    void ResetCounters();

    std::string header_;
    std::vector<MessageLine> lines_;
    unsigned clears_ = 0;
    std::uint64_t revision_ = 0;
    MessageColour currentColour_ = MessageColour::Black;
    MessageCounter errors_, warnings_, notes_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
};

// The one message list of the project tree window. None while no tree window exists; the tree
// window (or a headless controller standing for it) registers its list and withdraws it when it
// goes away.
MessageList *TreeMessageList();
void SetTreeMessageList(MessageList *list);

} // namespace kv

// Program-wide forms that act on the tree window's list and do nothing without one.
void ClearMessages();
void AddMessage(int kind, std::string_view text);
void AddCountedWarning(std::string_view text);
void ShowMessageCounts(int errors, int warnings, int notes);
void SetMessageHeader(std::string_view header);

// The one application-wide list that validations (`CheckData`, `DialogValidData`) append their
// messages to. Callers empty it before a validation; the checks only append, in order.
extern kv::STRVECTOR_T ValidationMessages;
