/*
 * Keeps a tree element's block as raw text lines between load and save. CreateGenericElement
 * builds the element at the reader's position, and ReadBlock moves the lines into Body and takes
 * the lock state from FLAGS. On save, WriteToList writes a fresh header, Body and the child
 * blocks, while WriteWholeBody expects header lines and child blocks in Body already. Reading and
 * writing both count nested BEGIN and END lines, so that keys of the element's own level are told
 * from those of inner blocks.
 */
#include "core/tree/GenericElement.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/tree/TreeState.h"

namespace {

// Blanks are the bytes up to 0x20. The cast keeps bytes above 0x7F, as in accented letters, from
// comparing as negative and being stripped.
std::string TrimLeft(const std::string &s) {
    std::size_t b = 0;
    while (b < s.size() && static_cast<unsigned char>(s[b]) <= 0x20)
        ++b;
    return s.substr(b);
}

// The blank belongs to the match: "ENDING = 1" is no END line, and neither is a bare "END".
bool StartsWithWord(const std::string &trimmed, const char *word) {
    const std::string prefix = std::string(word) + " ";
    return trimmed.compare(0, prefix.size(), prefix) == 0;
}

// The key of a key line, or "" when the line has no "=".
std::string KeyOf(const std::string &line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return {};
    std::string key = TrimLeft(line.substr(0, eq));
    while (!key.empty() && static_cast<unsigned char>(key.back()) <= 0x20)
        key.pop_back();
    return key;
}

} // namespace

TGenericElement::TGenericElement(std::int16_t nodeType, bool folder)
    : NodeType(nodeType), Folder(folder) {
    if (folder)
        HasEditor = 0;
}

// Kinds 0 and 2 prefer the request's node and fall back to the element's own; kind 3 prefers them
// the other way round. Other kinds do nothing.
void TGenericElement::Service(TServiceRequest &request) {
    if (request.Kind == 0 || request.Kind == 2) {
        ClearProgramLock();
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode ? OwnNode : request.TargetNode, request);
    }
}

void TGenericElement::Calculate(kv::TreeNode *node) { CalculateChildren(node); }

void TGenericElement::ReadBlock() {
    if (Folder) {
        SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
        return;
    }
    int depth = 0;
    // A text that runs out before the closing END also ends the loop, with the lines read so far
    // in Body.
    while (ReaderNextLine >= 0 && ReaderNextLine < ReaderLineCount &&
           static_cast<std::size_t>(ReaderNextLine) < ReaderLines.size()) {
        const std::string &line = ReaderLines[static_cast<std::size_t>(ReaderNextLine)];
        const std::string trimmed = TrimLeft(line);
        // With an inner "BEGIN A" and "END A", depth goes 0, 1, 0 and both lines are kept; the
        // next END meets depth 0 and stays unread.
        if (StartsWithWord(trimmed, "END")) {
            if (depth == 0)
                return; // the END line of this block is the caller's
            --depth;
        } else if (StartsWithWord(trimmed, "BEGIN")) {
            ++depth;
        } else if (depth == 0 && KeyOf(line) == "FLAGS") {
            Body.push_back(ReaderReadLine());
            const std::string value = kv::Trim(Body.back().substr(Body.back().find('=') + 1));
            if (auto n = kv::ParseInt(value))
                SetFlags(static_cast<std::uint32_t>(*n));
            else
                TreeStateFallback("FLAGS", value);
            continue;
        }
        Body.push_back(ReaderReadLine());
    }
}

void TGenericElement::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string keyword = KeywordOfNodeType(NodeType);
    list.push_back(kv::BeginLine(depth, keyword));
    list.push_back(kv::KeyLine(depth, "NAME", node ? node->Text() : Name));
    list.push_back(kv::KeyLine(depth, "EXPND", node && node->Expanded() ? "1" : "0"));
    const std::string flags = IsLocked() ? "1" : "0";
    if (Folder) {
        list.push_back(kv::KeyLine(depth, "FLAGS", flags));
    } else {
        // Counts open inner blocks, whose FLAGS lines belong to other elements and must pass
        // unchanged.
        int nested = 0;
        for (const std::string &line : Body) {
            const std::string trimmed = TrimLeft(line);
            if (StartsWithWord(trimmed, "BEGIN"))
                ++nested;
            else if (StartsWithWord(trimmed, "END"))
                --nested;
            else if (nested == 0 && KeyOf(line) == "FLAGS") {
                // Lock and Unlock change the word; the file keeps only the user's lock.
                list.push_back(kv::KeyValueLine(line.substr(0, line.find('=') + 1) + " ", flags));
                continue;
            }
            list.push_back(line);
        }
    }
    WriteChildren(node, list, depth);
    list.push_back(kv::EndLine(depth, keyword));
}

// Does not call WriteChildren, because Body holds the child blocks already and they would appear
// twice.
void TGenericElement::WriteWholeBody(kv::TreeNode *node, TTextList &list, int depth,
                                     const std::string &keyword,
                                     const std::optional<std::string> &name) const {
    // A BEGIN or END word counts only with something after it.
    auto isBlockLine = [](const std::string &line, const char *word) {
        const std::string t = kv::Trim(line);
        const std::string prefix = std::string(word) + " ";
        return t.size() > prefix.size() && t.compare(0, prefix.size(), prefix) == 0;
    };
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + keyword);
    int nested = 0;
    for (const std::string &line : Body) {
        if (isBlockLine(line, "BEGIN")) {
            ++nested;
        } else if (isBlockLine(line, "END")) {
            --nested;
        } else if (nested == 0) {
            // A line without "=" gets an empty key, which matches no name below, so eq is a real
            // position wherever a value is set.
            const std::size_t eq = line.find('=');
            const std::string key = eq == std::string::npos
                                        ? std::string()
                                        : kv::Trim(std::string_view(line).substr(0, eq));
            // Stays empty for lines to be copied as read, among them NAME when the caller gives no
            // name.
            std::optional<std::string> value;
            if (key == "EXPND")
                value = node && node->Expanded() ? "1" : "0";
            else if (key == "FLAGS")
                value = IsLocked() ? "1" : "0";
            else if (key == "NAME")
                value = name;
            if (value) {
                // The text up to "=" is kept, so the line's indentation and column alignment
                // survive.
                list.push_back(kv::KeyValueLine(line.substr(0, eq + 1) + " ", *value));
                continue;
            }
        }
        list.push_back(line);
    }
    list.push_back(ind + "END " + keyword);
    list.push_back(ind);
}

// A folder takes its name from the tree node; other kinds, and a folder without a node, take the
// name the reader holds.
std::unique_ptr<TTreeElement> CreateGenericElement(std::int16_t nodeType, kv::TreeNode *node) {
    const bool folder =
        nodeType == NT_OpakFolder || nodeType == NT_BoundaryFolder || nodeType == NT_AdjFolder;
    auto element = std::make_unique<TGenericElement>(nodeType, folder);
    element->OwnNode = node;
    element->Name = folder && node ? node->Text() : ReaderElementName;
    element->ReadBlock();
    return element;
}
