#include "core/shell/LoadWarnings.h"

#include <map>
#include <set>
#include <typeinfo>
#include <utility>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"

namespace kv {

namespace {

using KeyOfBlock = std::pair<std::string, std::string>; // block keyword, key

bool SplitKey(const std::string &line, std::string &key, std::string &value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty() && key.find(' ') == std::string::npos;
}

bool IsNumberOrExpression(const std::string &value) {
    if (ParseReal(value))
        return true;
    Real result = 0;
    bool assignment = false;
    return ParseExpression(value, result, assignment) == 0 && !assignment;
}

// Every key the default blocks of the tree's kinds give a number, by the block it stands in.
std::set<KeyOfBlock> NumericDefaultKeys(const ProjectTree &tree) {
    std::set<KeyOfBlock> keys;
    std::set<std::string> seen;
    for (TreeNode *node : tree.AllNodes()) {
        const TNodeDescr *record = node->Data();
        if (!record || !record->Prototype)
            continue;
        const auto &prototype = *record->Prototype;
        if (!seen.insert(typeid(prototype).name()).second)
            continue;
        // Written twice: a value that differs between the two writes is drawn anew each time
        // (a zone's identity) and is no number key, even when the draw happens to read as one.
        TTextList block, again;
        record->Prototype->WriteToList(block, 0);
        record->Prototype->WriteToList(again, 0);
        std::vector<std::string> open;
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (i >= again.size() || again[i] != block[i])
                continue;
            const std::string t = Trim(block[i]);
            std::string key, value;
            if (t.rfind("BEGIN ", 0) == 0)
                open.push_back(Trim(t.substr(6)));
            else if (t.rfind("END ", 0) == 0) {
                if (!open.empty())
                    open.pop_back();
            } else if (!open.empty() && SplitKey(t, key, value) && ParseReal(value))
                keys.insert({open.back(), key});
        }
    }
    return keys;
}

} // namespace

std::vector<std::string> NonNumericValueWarnings(const ProjectTree &tree,
                                                 const std::vector<std::string> &fileLines) {
    const std::set<KeyOfBlock> numeric = NumericDefaultKeys(tree);
    std::vector<std::string> warnings;
    struct Open {
        std::string keyword, name;
    };
    std::vector<Open> open;
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        const std::string t = Trim(fileLines[i]);
        std::string key, value;
        if (t.rfind("BEGIN ", 0) == 0) {
            open.push_back({Trim(t.substr(6)), {}});
        } else if (t.rfind("END ", 0) == 0) {
            if (!open.empty())
                open.pop_back();
        } else if (!open.empty() && SplitKey(t, key, value)) {
            if (key == "NAME" && open.back().name.empty())
                open.back().name = value;
            if (!numeric.count({open.back().keyword, key}) || IsNumberOrExpression(value))
                continue;
            // A wall section has no name of its own: the element it belongs to is named.
            std::string name;
            for (auto it = open.rbegin(); it != open.rend() && name.empty(); ++it)
                name = it->name;
            warnings.push_back(" WARNING !\t" + open.back().keyword + ":\t<" + name + "> : " + key +
                               " = " + value + " is no number (line " + std::to_string(i + 1) +
                               ", kept as typed)");
        }
    }
    return warnings;
}

} // namespace kv
