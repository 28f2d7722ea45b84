/*
 * Remembers what each noted control displayed, so that a window can tell the user's changes from
 * its own filling. Now takes a snapshot, NoteControl stores it under the control's address, and
 * Untouched compares it with a fresh one. A hold freezes the notes of controls that had changed
 * when it began, and TakenOver makes the present display the new reference.
 */
#include "gui/ShownFields.h"

#include "gui/EditorWidgets.h"

namespace kvgui {

// Fills only the members that suit the control's type and leaves the rest at their defaults, so
// two snapshots of one control can be compared member by member.
ShownFields::Shown ShownFields::Now(QObject *control) {
    Shown s;
    s.control = control;
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        s.text = field->text();
    else if (const auto *combo = qobject_cast<const QComboBox *>(control))
        s.index = combo->currentIndex();
    else if (const auto *box = qobject_cast<const QAbstractButton *>(control))
        s.checked = box->isChecked();
    else if (const auto *group = qobject_cast<const TRadioGroup *>(control))
        s.index = group->ItemIndex();
    else if (const auto *label = qobject_cast<const QLabel *>(control))
        s.text = label->text();
    else if (const auto *grid = qobject_cast<const QTableWidget *>(control)) {
        s.columns = grid->columnCount();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < s.columns; ++c) {
                const QTableWidgetItem *item = grid->item(r, c);
                // A missing item counts as an empty text, so creating an empty item is no change.
                s.cells << (item ? item->text() : QString());
            }
    }
    return s;
}

void ShownFields::Show(QLineEdit *field, const QString &text) {
    ShowWholeText(field, text);
    Note(field);
}

void ShownFields::NoteControl(QObject *control) {
    // Outside a hold changed_ is empty and a new note replaces the old one.
    if (!changed_.contains(control))
        shown_.insert(control, Now(control));
}

void ShownFields::Note(QLineEdit *field) { NoteControl(field); }
void ShownFields::Note(QComboBox *combo) { NoteControl(combo); }
void ShownFields::Note(QAbstractButton *box) { NoteControl(box); }
void ShownFields::Note(TRadioGroup *group) { NoteControl(group); }
void ShownFields::Note(QLabel *label) { NoteControl(label); }
void ShownFields::Note(QTableWidget *grid) { NoteControl(grid); }

bool ShownFields::Untouched(const QObject *control) const {
    const auto it = shown_.constFind(control);
    if (it == shown_.cend() || !it->control)
        return false;
    const Shown now = Now(it->control.data());
    // Rows need no count of their own: with equal columns, an added row makes `cells` longer.
    return now.text == it->text && now.index == it->index && now.checked == it->checked &&
           now.columns == it->columns && now.cells == it->cells;
}

bool ShownFields::Untouched(const QTableWidget *grid, int row, int column) const {
    const auto it = shown_.constFind(grid);
    // The noted column count must bound `column`, or the index would run into the next row: with 4
    // columns, row 0, column 4 is the cell of row 1, column 0.
    if (it == shown_.cend() || !it->control || row < 0 || column < 0 ||
        column >= it->columns || column >= grid->columnCount() || row >= grid->rowCount())
        return false;
    const qsizetype at = static_cast<qsizetype>(row) * it->columns + column;
    if (at >= it->cells.size())
        return false;
    const QTableWidgetItem *item = grid->item(row, column);
    return (item ? item->text() : QString()) == it->cells[at];
}

void ShownFields::BeginHold() {
    // Holds may nest; the outermost one alone collects the changed controls, and its end clears
    // them.
    if (holds_++ > 0)
        return;
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it)
        if (!Untouched(it.key()))
            changed_.insert(it.key());
}

void ShownFields::EndHold() {
    if (--holds_ == 0)
        changed_.clear();
}

void ShownFields::TakenOver() {
    // Writes the snapshots directly, past the check in NoteControl, so changed controls are noted
    // anew even during a hold. Entries of destroyed controls are dropped.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!it->control) {
            it = shown_.erase(it);
            continue;
        }
        *it = Now(it->control.data());
        ++it;
    }
}

} // namespace kvgui
