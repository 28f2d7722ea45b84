#pragma once
// Cells of a grid whose text is written as one field of a comma-separated line (remarks, layer
// names) hold no comma, whatever way the text came in: typed, pasted, dropped or set by the
// program. The grid's own key filters stay as they are; this catches what passes them.
#include <functional>

class QTableWidget;

namespace kvgui {

// From now on each text of a cell for which `isFieldText(row, column)` holds goes through
// kv::FieldText as soon as it changes.
void KeepFieldTexts(QTableWidget *grid, std::function<bool(int row, int column)> isFieldText);

} // namespace kvgui
