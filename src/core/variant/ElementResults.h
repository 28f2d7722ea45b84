#pragma once
// The Results page's element table: one surface quantity of every element of the variant per
// time step of the last run (inside or outside surface temperatures, transmitted solar
// radiation), formatted on demand.
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/results/ResultTable.h"

namespace kv {

class TreeNode;

enum class ElementQuantity { Tsi, Tse, Itrans };

struct ElementResultColumn {
    std::string Zone, Element;
    std::string Quantity; // "Tsi", "Tse", "I-trans", "Ts1", "Ts2"
    const std::vector<Real> *Series = nullptr;
    Real StartValue = 0; // data row 0
};

struct ElementResultInput {
    int StartHour = 0;
    int StepsPerHour = 1;
    int HourCount = 0;
    std::vector<ElementResultColumn> Columns;
};

// grid_Collect: rows 0..3 zone, element, quantity, unit; then data rows.
class ElementResultTable : public ResultTable {
public:
    explicit ElementResultTable(ElementResultInput input);
    int Rows() const override { return dataRows_ + 4; }
    int Columns() const override { return static_cast<int>(in_.Columns.size()) + 2; }
    int TitleRows() const override { return 4; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override;

private:
    ElementResultInput in_;
    int dataRows_ = 0;
};

// The columns of a variant node's elements for one quantity, zone by zone in tree order.
ElementResultInput ElementResultInputOf(TreeNode *variantNode, ElementQuantity quantity);

} // namespace kv
