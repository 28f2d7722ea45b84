/*
 * Lays out radio buttons in a row, the position in buttons_ being the item index, and reports the
 * user's clicks but not changes made by code.
 */
#include "gui/RadioGroup.h"

#include <QHBoxLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &name, const QString &title, const QStringList &items,
                         QWidget *parent)
    : QGroupBox(title, parent) {
    setObjectName(name);
    auto *lay = new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(name + "_" + QString::number(i));
        lay->addWidget(b);
        buttons_.push_back(b);
        // Clicking the button already checked emits Clicked again.
        connect(b, &QRadioButton::clicked, this, [this, i] { emit Clicked(i); });
    }
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const QSignalBlocker b(buttons_[i]);
        // Qt refuses to uncheck the checked button of an exclusive group. With exclusivity off,
        // index -1 clears them all, and ItemIndex then returns -1.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(static_cast<int>(i) == index);
        buttons_[i]->setAutoExclusive(true);
    }
}
