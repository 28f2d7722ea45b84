/*
 * Keeps the coloured lines, header and counters of a message list and tells subscribers when they
 * change. The methods that alter what is shown end in `Notify`, which raises the revision and then
 * calls the observers. Snapshots copy the whole content so that it can be restored later, and a
 * mark combines a line position with a count of replacements to tell whether that position still
 * applies. The free functions at the end forward to whichever list is registered at the moment of
 * the call.
 */
#include "core/platform/MessageList.h"

#include <algorithm>

// Independent of the tree window's list: nothing here moves texts between the two.
kv::STRVECTOR_T ValidationMessages;

namespace kv {

Rgb ToRgb(MessageColour colour) {
    switch (colour) {
    case MessageColour::Black:
        return {0, 0, 0};
    case MessageColour::Red:
        return {255, 0, 0};
    case MessageColour::Navy:
        return {0, 0, 128};
    case MessageColour::DarkGrey:
        return {128, 128, 128};
    case MessageColour::LightGrey:
        return {192, 192, 192};
    case MessageColour::Green:
        return {0, 128, 0};
    }
    // Reached only by a value cast from outside the named colours, which is drawn black.
    return {0, 0, 0};
}

// A counter's default background is black, so the neutral one has to be set before the first
// display.
MessageList::MessageList() { ResetCounters(); }

void MessageList::ResetCounters() {
    // Does not notify; `ClearMessages` does so once, after everything is reset.
    for (MessageCounter *c : {&errors_, &warnings_, &notes_}) {
        c->text.clear();
        c->count = 0;
        c->background = CounterNeutralBackground;
        c->highlighted = false;
    }
}

void MessageList::ClearMessages() {
    header_.clear();
    lines_.clear();
    // Makes marks taken earlier stale, since their line positions refer to the removed lines.
    ++clears_;
    loadHeld_ = false;
    currentColour_ = MessageColour::Black;
    ResetCounters();
    Notify(MessageChange::Cleared);
}

void MessageList::AddMessage(int kind, std::string_view text) {
    MessageLine line;
    line.text = std::string(text);
    line.kind = kind;
    // The range test keeps the cast within the enum. The colour outlasts the call: kind 1, then
    // 10, then 7 gives a red line, a bold red one and a plain red one.
    if (kind >= 0 && kind <= 5)
        currentColour_ = static_cast<MessageColour>(kind);
    line.colour = currentColour_;
    line.bold = kind == MessageKindBold;
    lines_.push_back(std::move(line));
    Notify(MessageChange::LineAdded);
}

void MessageList::AddCountedWarning(std::string_view text) {
    AddMessage(MessageKindWarning, text);
    lines_.back().counted = true;
}

int MessageList::CountedWarnings() const {
    int n = 0;
    for (const MessageLine &line : lines_)
        n += line.counted;
    return n;
}

void MessageList::ShowMessageCounts(int errors, int warnings, int notes) {
    auto set = [](MessageCounter &c, const char *label, int n, bool attention, Rgb colour) {
        c.text = label + std::to_string(n);
        c.count = n;
        // Notes pass `attention` as false and stay neutral at any count, while 2 errors give "
        // Errors: 2" on red.
        c.highlighted = attention && n != 0;
        c.background = c.highlighted ? colour : CounterNeutralBackground;
    };
    set(errors_, " Errors: ", errors, true, CounterErrorBackground);
    set(warnings_, " Warnings: ", warnings, true, CounterWarningBackground);
    set(notes_, " Notes: ", notes, false, CounterNeutralBackground);
    Notify(MessageChange::CountsChanged);
}

void MessageList::SetHeader(std::string_view header) {
    header_ = std::string(header);
    Notify(MessageChange::HeaderChanged);
}

MessageSnapshot MessageList::Snapshot() const {
    // The final true sets `taken`, which tells a real snapshot of an empty list from a
    // default-constructed one.
    return {header_, lines_, currentColour_, errors_, warnings_, notes_, true};
}

MessageSnapshot MessageList::SnapshotSince(const Mark &mark) const {
    MessageSnapshot s = Snapshot();
    if (mark.clears == clears_ && mark.line <= s.lines.size())
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(mark.line));
    return s;
}

void MessageList::Restore(const MessageSnapshot &snapshot) {
    header_ = snapshot.header;
    lines_ = snapshot.lines;
    // The lines were replaced as a whole, so older marks must not cut into them.
    ++clears_;
    currentColour_ = snapshot.colour;
    errors_ = snapshot.errors;
    warnings_ = snapshot.warnings;
    notes_ = snapshot.notes;
    Notify(MessageChange::Restored);
}

STRVECTOR_T MessageList::Texts() const {
    STRVECTOR_T texts;
    texts.reserve(lines_.size());
    for (const MessageLine &line : lines_)
        texts.push_back(line.text);
    return texts;
}

int MessageList::Subscribe(Observer observer) {
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void MessageList::Unsubscribe(int id) {
    std::erase_if(observers_, [id](const auto &entry) { return entry.first == id; });
}

void MessageList::Notify(MessageChange change) {
    // Raised before the calls, so an observer that reads the revision already sees the new one.
    ++revision_;
    // A copy, so an observer may unsubscribe while being told.
    const auto observers = observers_;
    // An observer removed during this round may still be called in it; one added now is first told
    // of the next change.
    for (const auto &entry : observers)
        if (entry.second)
            entry.second(*this, change);
}

namespace {
// Not owned: a list must be withdrawn with a null pointer before it is destroyed, or the forwards
// below would use a dangling pointer.
MessageList *treeMessageList = nullptr;
}

MessageList *TreeMessageList() { return treeMessageList; }
void SetTreeMessageList(MessageList *list) { treeMessageList = list; }

} // namespace kv

void ClearMessages() {
    if (kv::MessageList *list = kv::TreeMessageList())
        list->ClearMessages();
}

void AddMessage(int kind, std::string_view text) {
    // Callers share the list's current colour, so a bold line takes the colour left by whoever
    // wrote last.
    if (kv::MessageList *list = kv::TreeMessageList())
        list->AddMessage(kind, text);
}

void AddCountedWarning(std::string_view text) {
    if (kv::MessageList *list = kv::TreeMessageList())
        list->AddCountedWarning(text);
}

void ShowMessageCounts(int errors, int warnings, int notes) {
    if (kv::MessageList *list = kv::TreeMessageList())
        list->ShowMessageCounts(errors, warnings, notes);
}

void SetMessageHeader(std::string_view header) {
    if (kv::MessageList *list = kv::TreeMessageList())
        list->SetHeader(header);
}
