/*
 * Offers the columns of an external data file in combo boxes and translates between the chosen
 * item and the number an element stores. FillExtColumnList has to run first on a box: it leaves
 * the numbering there as dynamic properties, and the functions that show and read a choice work
 * from those and the items' data.
 */
#include "gui/layers/ExtColumnList.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/variant/VariantElement.h"

namespace kvgui {

namespace {

// What the list keeps beside its items: the number of no chosen item and the first title's.
constexpr const char *UnchosenProperty = "extColumnUnchosen";
constexpr const char *FirstTitleProperty = "extColumnFirstTitle";

} // namespace

ExtColumnNumbering GainColumns() { return {"1.0   (not used)", 0, 1, std::nullopt}; }

ExtColumnNumbering ForcedTemperatureColumns() { return {QString(), 0, 0, -1}; }

ExtColumnNumbering TitleColumns() { return {QString(), 0, 0, std::nullopt}; }

void FillExtColumnList(QComboBox *box, kv::TreeNode *node, const ExtColumnNumbering &numbering) {
    const QSignalBlocker block(box);
    box->clear();
    // An invalid QVariant stands for a numbering without an unchosen number; the readers test
    // isValid() before they compare.
    box->setProperty(UnchosenProperty,
                     numbering.unchosen ? QVariant(*numbering.unchosen) : QVariant());
    box->setProperty(FirstTitleProperty, numbering.firstTitleStores);
    if (!numbering.lead.isEmpty())
        box->addItem(numbering.lead, numbering.leadStores);
    if (const TVariantData *v = FindVariantData(node); v && v->VarData.ExtFileInUse == 1)
        for (int i = 0; i < v->VarData.ExtColumnCount && i < MaxExtColumns; ++i)
            box->addItem(
                QString::fromStdString(v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)]),
                numbering.firstTitleStores + i);
    // Qt selects the first item added to an empty box, so the choice is cleared last.
    box->setCurrentIndex(-1);
}

void ShowExtColumn(QComboBox *box, int stored) {
    const QSignalBlocker block(box);
    const QVariant unchosen = box->property(UnchosenProperty);
    // Tested before the search, or a stored -1 in the forced temperature list would get an item
    // named "Column 0".
    if (unchosen.isValid() && unchosen.toInt() == stored) {
        box->setCurrentIndex(-1);
        return;
    }
    int item = box->findData(stored);
    if (item < 0) {
        // Named as the file's columns are counted, the first title being column 1.
        const int column = stored - box->property(FirstTitleProperty).toInt() + 1;
        box->addItem("Column " + QString::number(column) + "   (not in external file)", stored);
        item = box->count() - 1;
    }
    box->setCurrentIndex(item);
}

int ChosenExtColumn(const QComboBox *box) {
    if (box->currentIndex() >= 0)
        return box->currentData().toInt();
    const QVariant unchosen = box->property(UnchosenProperty);
    return unchosen.isValid() ? unchosen.toInt() : 0;
}

void RefillExtColumnList(QComboBox *box, kv::TreeNode *node, const ExtColumnNumbering &numbering) {
    // Read before the refill, which clears the items and overwrites the unchosen number.
    const int chosen = ChosenExtColumn(box);
    FillExtColumnList(box, node, numbering);
    ShowExtColumn(box, chosen);
}

} // namespace kvgui
