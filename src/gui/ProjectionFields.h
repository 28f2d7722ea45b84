#pragma once
// The overhang's and the side fins' fields, which the wall and the window editors share: both
// records keep them under the same keys.
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <string>
#include <utility>

namespace kvgui {

// A control a rule greyed shows what the rule makes of the element (a shading switch on a tilted
// face unticked, a standard's value in place of the typed one); the element keeps what was
// given, and its run applies the same rule.
inline bool GreyedByRule(const QWidget *control) {
    return control->testAttribute(Qt::WA_ForceDisabled);
}
// The text of a field for the element: the field's, unless a rule greyed it.
inline std::string FieldValue(const QLineEdit *field, const std::string &held) {
    return GreyedByRule(field) ? held : field->text().toStdString();
}
// The switch's value for the element: the box's, unless the rule greyed it.
inline int SwitchValue(const QCheckBox *box, int held) {
    return GreyedByRule(box) ? held : (box->isChecked() ? 1 : 0);
}

// Upright again, the shading switches open, and one the rule greyed shows what the element holds.
template <class Switches> void OpenSwitchesAsHeld(const Switches &switches) {
    for (const auto &[box, held] : switches) {
        if (GreyedByRule(box)) {
            const QSignalBlocker quiet(box);
            box->setChecked(held != 0);
        }
        box->setEnabled(true);
    }
}

struct ProjectionFields {
    QCheckBox *overhang;
    QLineEdit *OP, *Oa, *Ob1, *Ob2;
    QCheckBox *sidewing;
    QLineEdit *SP1, *Sa1, *Sa11, *Sb1, *SP2, *Sa2, *Sa22, *Sb2;

    template <class Record> void Show(const Record &e) const {
        const auto show = [](QLineEdit *field, const std::string &text) {
            field->setText(QString::fromStdString(text));
        };
        overhang->setChecked(e.OVERH != 0);
        show(OP, e.FS_OP);
        show(Oa, e.FS_Oa);
        show(Ob1, e.FS_Ob1);
        show(Ob2, e.FS_Ob2);
        sidewing->setChecked(e.SIDEW != 0);
        show(SP1, e.FS_SP1);
        show(Sa1, e.FS_Sa1);
        show(Sa11, e.FS_Sa11);
        show(Sb1, e.FS_Sb1);
        show(SP2, e.FS_SP2);
        show(Sa2, e.FS_Sa2);
        show(Sa22, e.FS_Sa22);
        show(Sb2, e.FS_Sb2);
    }

    template <class Record> void Read(Record &e) const {
        const auto text = [](const QLineEdit *field) { return field->text().toStdString(); };
        e.OVERH = static_cast<decltype(e.OVERH)>(SwitchValue(overhang, e.OVERH));
        e.FS_OP = text(OP);
        e.FS_Oa = text(Oa);
        e.FS_Ob1 = text(Ob1);
        e.FS_Ob2 = text(Ob2);
        e.SIDEW = static_cast<decltype(e.SIDEW)>(SwitchValue(sidewing, e.SIDEW));
        e.FS_SP1 = text(SP1);
        e.FS_Sa1 = text(Sa1);
        e.FS_Sa11 = text(Sa11);
        e.FS_Sb1 = text(Sb1);
        e.FS_SP2 = text(SP2);
        e.FS_Sa2 = text(Sa2);
        e.FS_Sa22 = text(Sa22);
        e.FS_Sb2 = text(Sb2);
    }
};

} // namespace kvgui
