#pragma once
// The summary page's element table: every element of a variant that takes part in a simulation,
// one row each, grouped by zone, with its main values as texts; the row keeps the element's tree
// node so a double click can open its editor.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class TData_Zone;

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

// The same table built a few zones at a time, so that a window filling it can let the events
// through between them; the tree must not change until it is taken.
class ElementTableBuilder {
public:
    explicit ElementTableBuilder(TreeNode *variantNode);
    // The rows of up to `zones` more zones, and after the last zone those of the elements between
    // zones; true while any is left.
    bool Add(std::size_t zones);
    // The table, whole once Add has returned false.
    ElementTable Take();

private:
    TreeNode *variant_;
    std::vector<std::pair<TData_Zone *, TreeNode *>> zones_;
    std::size_t next_ = 0;
    std::size_t elements_ = 0;
    bool done_ = false;
    ElementTable table_;
};

// The clipboard copy: every row's 14 cells each followed by a tab, then an empty line, the U-value
// note, an empty line and the orientation note; lines joined by CR LF.
std::string ElementTableText(const std::vector<ElementTableRow> &rows);

} // namespace kv
