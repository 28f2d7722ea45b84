#pragma once
#include <string>
#include <vector>

#include "core/platform/TreeNode.h"

namespace kv {

// The warning lines of a project just loaded: one per key whose value in the file is neither a
// number nor an expression where its kind's default block holds a number ("AREA = abc",
// "H = 2,7"). The text itself stays as typed, so nothing is lost; the line names the block kind,
// the element, the key, the value and the file line, so the later check that fails on its
// consequence has a cause the user can find.
std::vector<std::string> NonNumericValueWarnings(const ProjectTree &tree,
                                                 const std::vector<std::string> &fileLines);

} // namespace kv
