#include "gui/ShownFields.h"

#include "gui/EditorWidgets.h"

namespace kvgui {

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
    return s;
}

void ShownFields::Show(QLineEdit *field, const QString &text) {
    ShowWholeText(field, text);
    Note(field);
}

void ShownFields::Note(QLineEdit *field) { shown_.insert(field, Now(field)); }
void ShownFields::Note(QComboBox *combo) { shown_.insert(combo, Now(combo)); }
void ShownFields::Note(QAbstractButton *box) { shown_.insert(box, Now(box)); }
void ShownFields::Note(TRadioGroup *group) { shown_.insert(group, Now(group)); }

bool ShownFields::Untouched(const QObject *control) const {
    const auto it = shown_.constFind(control);
    if (it == shown_.cend() || !it->control)
        return false;
    const Shown now = Now(it->control.data());
    return now.text == it->text && now.index == it->index && now.checked == it->checked;
}

void ShownFields::TakenOver() {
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
