#pragma once
// The lists that choose a column of the variant's external data file for an element. Every item
// carries the number the element stores for it, so that a stored column the list cannot offer
// (the variant reads no file, or one with fewer columns) keeps an item of its own that names it,
// and is written back as it was unless the user picks another item.
#include <QString>
#include <optional>

class QComboBox;
namespace kv {
class TreeNode;
}

namespace kvgui {

struct ExtColumnNumbering {
    QString lead;                // the item before the titles; none when empty
    int leadStores = 0;          // the number the lead item stores
    int firstTitleStores = 0;    // the number the file's first title stores; the next one more
    std::optional<int> unchosen; // a stored number that chooses no item
};
// "1.0   (not used)" for 0, then the titles from 1: the columns of the layer gains.
ExtColumnNumbering GainColumns();
// The titles from 0, no item for -1: the column of a forced layer temperature.
ExtColumnNumbering ForcedTemperatureColumns();
// The titles from 0: a boundary or coupling column.
ExtColumnNumbering TitleColumns();

// Fills `box` with the columns the run of `node`'s variant reads, numbered as `numbering` says,
// and chooses no item. The list's signals stay quiet.
void FillExtColumnList(QComboBox *box, kv::TreeNode *node, const ExtColumnNumbering &numbering);
// Chooses the item that stores `stored`; a number no item stores gets an item of its own.
void ShowExtColumn(QComboBox *box, int stored);
// The number the chosen item stores; with none chosen the list's unchosen number, else 0.
int ChosenExtColumn(const QComboBox *box);
// Fills the list anew for the variant's file as it is now, keeping the chosen number.
void RefillExtColumnList(QComboBox *box, kv::TreeNode *node, const ExtColumnNumbering &numbering);

} // namespace kvgui
