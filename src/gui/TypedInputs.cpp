#include "gui/TypedInputs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <memory>

namespace {

// The program owns its work, and how deep the user's turns within it are nested.
bool workOwned = false;
int usersTurns = 0;

// Whether a change made now is the user's (or the program's on the user's behalf) rather than
// the program's own writing during its work.
bool UsersSide() { return !workOwned || usersTurns > 0; }

// The control `sender` names when it is a control of `editor` that holds input: a list, a table,
// a check box or radio button, or any widget whose user property (a field's text, a memo's text,
// a spin box's value) can be written.
QWidget *InputOf(QObject *sender, const QWidget *editor) {
    auto *w = qobject_cast<QWidget *>(sender);
    if (!w || !editor->isAncestorOf(w))
        return nullptr;
    if (qobject_cast<QTableWidget *>(w) || qobject_cast<QComboBox *>(w))
        return w;
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->isCheckable())
        return nullptr;
    const QMetaProperty p = w->metaObject()->userProperty();
    return p.isValid() && p.isWritable() ? w : nullptr;
}

QVariant ValueOf(QWidget *w) {
    if (auto *t = qobject_cast<QTableWidget *>(w)) {
        QVariantList cells{t->rowCount(), t->columnCount()};
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem *item = t->item(r, c);
                cells << (item ? QVariant(item->text()) : QVariant());
            }
        return cells;
    }
    if (auto *c = qobject_cast<QComboBox *>(w))
        return QVariantList{c->currentIndex(), c->currentText()};
    return w->metaObject()->userProperty().read(w);
}

// Writes `value` back as the control held it, telling no one: the work's writing told no one
// either (it fills controls with the window's own handlers held off), so the window stands as it
// stood before.
void SetValue(QWidget *w, const QVariant &value) {
    const QSignalBlocker block(w);
    if (auto *t = qobject_cast<QTableWidget *>(w)) {
        const QVariantList cells = value.toList();
        // A table the work gave other dimensions is the work's.
        if (cells.size() < 2 || cells[0].toInt() != t->rowCount() ||
            cells[1].toInt() != t->columnCount())
            return;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                const QVariant &held = cells[2 + r * t->columnCount() + c];
                QTableWidgetItem *item = t->item(r, c);
                if (item && held.isValid() && item->text() != held.toString())
                    item->setText(held.toString());
            }
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        const QVariantList held = value.toList();
        const int index = held.value(0).toInt();
        const QString text = held.value(1).toString();
        // The list may have been filled anew: the item of the text, where it stands now.
        if (index >= 0 && index < c->count() && c->itemText(index) == text)
            c->setCurrentIndex(index);
        else if (const int at = c->findText(text, Qt::MatchExactly); at >= 0 && index >= 0)
            c->setCurrentIndex(at);
        else if (index < 0)
            c->setCurrentIndex(-1);
        return;
    }
    // A radio button checked back unchecks its fellows, which tell no one either.
    std::vector<std::unique_ptr<QSignalBlocker>> fellows;
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->autoExclusive() && b->parentWidget())
        for (QAbstractButton *f :
             b->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            fellows.push_back(std::make_unique<QSignalBlocker>(f));
    w->metaObject()->userProperty().write(w, value);
}

} // namespace

std::vector<TTypedInputs *> &TTypedInputs::All() {
    static std::vector<TTypedInputs *> all;
    return all;
}

TTypedInputs::TTypedInputs(QWidget *editor) : editor_(editor) { All().push_back(this); }

TTypedInputs::~TTypedInputs() {
    std::vector<TTypedInputs *> &all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void TTypedInputs::Noted(QObject *sender) {
    // The work's own writing that reaches a window's handlers is no input of the user's.
    if (!UsersSide())
        return;
    QWidget *control = InputOf(sender, editor_);
    if (!control)
        return;
    auto it = std::find_if(held_.begin(), held_.end(),
                           [control](const Held &h) { return h.Control == control; });
    if (it == held_.end())
        it = held_.insert(held_.end(), Held{control, {}, true});
    Hold(*it);
}

void TTypedInputs::Forget() { held_.clear(); }

void TTypedInputs::Hold(Held &held) const {
    held.Value = ValueOf(held.Control);
    held.Enabled = held.Control->isEnabledTo(editor_);
}

void TTypedInputs::PutBack() {
    for (const Held &h : held_)
        if (h.Control && h.Enabled && h.Control->isEnabledTo(editor_) &&
            ValueOf(h.Control) != h.Value)
            SetValue(h.Control, h.Value);
}

void TTypedInputs::WorkOwned(bool owned) {
    if (owned) {
        // What the controls hold now is the user's: changes the program made on the user's
        // behalf since the last one noted (a library taken over, a column list filled) included.
        for (TTypedInputs *t : All()) {
            t->held_.erase(std::remove_if(t->held_.begin(), t->held_.end(),
                                          [](const Held &h) { return h.Control.isNull(); }),
                           t->held_.end());
            for (Held &h : t->held_)
                t->Hold(h);
        }
        workOwned = true;
        return;
    }
    for (TTypedInputs *t : All())
        t->PutBack();
    workOwned = false;
}

TTypedInputs::UsersTurn::UsersTurn() {
    if (workOwned && usersTurns == 0)
        for (TTypedInputs *t : All())
            t->PutBack();
    ++usersTurns;
}

TTypedInputs::UsersTurn::~UsersTurn() { --usersTurns; }
