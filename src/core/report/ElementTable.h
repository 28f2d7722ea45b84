#pragma once
// The summary page's element table: every element of a variant that takes part in a simulation,
// one row each, grouped by zone, with its main values as texts; the row keeps the element's tree
// node so a double click can open its editor.
#include <array>
#include <string>
#include <vector>

namespace kv {

class TreeNode;

// The kind of a row, also its marker colour in the table.
enum class ElementRowKind { None, External, Window, Boundary, Internal, Adjacent };

struct ElementTableRow {
    std::array<std::string, 14> Cells;
    ElementRowKind Kind = ElementRowKind::None;
    TreeNode *Node = nullptr; // the element shown in the row; none for titles and blank rows
};

struct ElementTable {
    // The two title rows, then one row per element, a blank row after each zone's elements and
    // one row per element between zones: 2 + E + Z + A rows.
    std::vector<ElementTableRow> Rows;
    // The live-temperature graph's zone list: "- " + zone name, one per unlocked zone.
    std::vector<std::string> ZoneList;
    // The grid and its U-value note show only when the table lists any element.
    bool ShowGrid = false;
};

// The kind's text in column 1.
const std::string &ElementKindText(ElementRowKind kind);

// The table of the variant on `variantNode`, from the tree's elements and their numeric records.
ElementTable FillElementTable(TreeNode *variantNode);

// The clipboard copy: every row's 14 cells each followed by a tab, then an empty line, the U-value
// note, an empty line and the orientation note; lines joined by CR LF.
std::string ElementTableText(const std::vector<ElementTableRow> &rows);

} // namespace kv
