#include "core/shell/LoadWarnings.h"

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <typeinfo>
#include <unordered_set>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/RunState.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"

namespace kv {

namespace {

// The blanks Trim takes from both ends, looked at in place: a project has tens of thousands of
// lines and the scan copies none of them.
std::string_view TrimmedView(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool SplitKey(std::string_view line, std::string_view &key, std::string_view &value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = TrimmedView(line.substr(0, eq));
    value = TrimmedView(line.substr(eq + 1));
    return !key.empty() && key.find(' ') == std::string_view::npos;
}

bool IsNumberOrExpression(std::string_view value) {
    if (ParseReal(value))
        return true;
    Real result = 0;
    bool assignment = false;
    return ParseExpression(value, result, assignment) == 0 && !assignment;
}

// Asked of every key line of the file: looked up by the line's own view, without a copy.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
// The number keys of each block keyword.
using NumericKeys = std::map<std::string, KeySet, std::less<>>;

// Every key the default blocks of the tree's kinds give a number, by the block it stands in.
NumericKeys NumericDefaultKeys(const ProjectTree &tree) {
    NumericKeys keys;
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
            const std::string_view t = TrimmedView(block[i]);
            std::string_view key, value;
            if (t.starts_with("BEGIN "))
                open.emplace_back(TrimmedView(t.substr(6)));
            else if (t.starts_with("END ")) {
                if (!open.empty())
                    open.pop_back();
            } else if (!open.empty() && SplitKey(t, key, value) && ParseReal(value))
                keys[open.back()].emplace(key);
        }
    }
    return keys;
}

} // namespace

std::vector<std::string> NonNumericValueWarnings(const ProjectTree &tree,
                                                 const std::vector<std::string> &fileLines) {
    const NumericKeys numeric = NumericDefaultKeys(tree);
    std::vector<std::string> warnings;
    struct Open {
        std::string_view keyword, name;
        const KeySet *numeric; // null: the block has no number keys
    };
    std::vector<Open> open;
    for (std::size_t i = 0; i < fileLines.size(); ++i) {
        const std::string_view t = TrimmedView(fileLines[i]);
        std::string_view key, value;
        if (t.starts_with("BEGIN ")) {
            const std::string_view keyword = TrimmedView(t.substr(6));
            const auto found = numeric.find(keyword);
            open.push_back({keyword, {}, found == numeric.end() ? nullptr : &found->second});
        } else if (t.starts_with("END ")) {
            if (!open.empty())
                open.pop_back();
            PieceOfWorkDone();
        } else if (!open.empty() && SplitKey(t, key, value)) {
            if (key == "NAME" && open.back().name.empty())
                open.back().name = value;
            if (!open.back().numeric || !open.back().numeric->count(key) ||
                IsNumberOrExpression(value))
                continue;
            // A wall section has no name of its own: the element it belongs to is named.
            std::string_view name;
            for (auto it = open.rbegin(); it != open.rend() && name.empty(); ++it)
                name = it->name;
            warnings.push_back(" WARNING !\t" + std::string(open.back().keyword) + ":\t<" +
                               std::string(name) + "> : " + std::string(key) + " = " +
                               std::string(value) + " is no number (line " + std::to_string(i + 1) +
                               ", kept as typed)");
        }
    }
    return warnings;
}

} // namespace kv
