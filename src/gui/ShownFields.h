#pragma once
// What a window showed of its element, control by control. The window's OK stores a control's
// value only where the user changed it: an untouched control keeps what the element held, whatever
// the control made of it when it was shown (a number in the field's format, a text cut to the
// field, an item shown for a value the list lacks, a copy worked out from other fields, a box a
// rule ticked). A value typed and typed back is untouched.
#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTableWidget>
#include <string>

#include "gui/RadioGroup.h"

namespace kvgui {

class ShownFields {
public:
    // Shows `text` whole in `field` (its typing limit is not the element's) and notes it.
    void Show(QLineEdit *field, const QString &text);
    // Notes what a control shows as it stands, filled by the window's own code.
    void Note(QLineEdit *field);
    void Note(QComboBox *combo);
    void Note(QAbstractButton *box);
    void Note(TRadioGroup *group);
    // A label the window fills from the element and from the user's choices (a glazing's name).
    void Note(QLabel *label);
    // Every cell of a grid: a cell, or the grid's lines as a whole, are the user's once changed.
    void Note(QTableWidget *grid);

    // The control still shows what it showed when it was noted (a control never noted never is).
    bool Untouched(const QObject *control) const;
    bool Untouched(const QTableWidget *grid, int row, int column) const;

    // The element's value: `held` while the control shows what it showed, else the control's.
    std::string Given(const QLineEdit *field, const std::string &held) const {
        return Untouched(field) ? held : field->text().toStdString();
    }
    template <class Int> Int Given(const QComboBox *combo, Int held) const {
        return Untouched(combo) ? held : static_cast<Int>(combo->currentIndex());
    }
    template <class Int> Int Given(const QAbstractButton *box, Int held) const {
        return Untouched(box) ? held : static_cast<Int>(box->isChecked() ? 1 : 0);
    }
    template <class Int> Int Given(const TRadioGroup *group, Int held) const {
        return Untouched(group) ? held : static_cast<Int>(group->ItemIndex());
    }
    std::string Given(const QLabel *label, const std::string &held) const {
        return Untouched(label) ? held : label->text().toStdString();
    }
    std::string Given(const QTableWidget *grid, int row, int column,
                      const std::string &held) const {
        if (Untouched(grid, row, column))
            return held;
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    // What a control stands for as a whole (a grid's lines): `held` while it shows what it
    // showed, else what `read` makes of it.
    template <class Value, class Read>
    Value Given(const QObject *control, const Value &held, Read read) const {
        return Untouched(control) ? held : Value(read());
    }

    // After a take-over the element holds what the controls show: that is what they show now.
    void TakenOver();
    // While an OK takes the window over, a control the user changed keeps its note: shown again
    // on the way (a layered editor shows its working copy before the element takes it, a library
    // construction is shown with what was typed), it still holds the user's value, which the
    // element is to take. Untouched controls are noted as the window shows them.
    class Hold {
    public:
        explicit Hold(ShownFields &fields) : fields_(fields) { fields_.BeginHold(); }
        ~Hold() { fields_.EndHold(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ShownFields &fields_;
    };
    // A window shown afresh notes its controls again.
    void Forget() { shown_.clear(); }
    // A control whose value the window takes over itself, on the user's behalf: stored as it
    // stands at the next OK.
    void Forget(const QObject *control) { shown_.remove(control); }

private:
    struct Shown {
        QPointer<QObject> control;
        QString text;
        int index = -1;
        bool checked = false;
        int columns = 0;   // a grid's
        QStringList cells; // a grid's, row by row
    };
    static Shown Now(QObject *control);
    void NoteControl(QObject *control);
    void BeginHold();
    void EndHold();
    QHash<const QObject *, Shown> shown_;
    QSet<const QObject *> changed_; // during a hold: the controls the user had changed
    int holds_ = 0;
};

} // namespace kvgui
