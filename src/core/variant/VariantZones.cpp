/*
 * Loads a zone block into the project tree as plain lines and later writes those lines back.
 * ReadGenericZoneBlock lets the element read the block into Body, picks the name and the expanded
 * state out of it and hands the element to the tree node inside a record. Both scans of Body count
 * nested BEGIN and END lines, so keys of child blocks are not taken for the zone's own.
 */
#include "core/variant/VariantZones.h"

#include "core/base/Text.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"

namespace {

// The key of a line of the block's own level, or "" for none.
std::string KeyOf(const std::string &line) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return {};
    return kv::Trim(std::string_view(line).substr(0, eq));
}

std::string ValueOf(const std::string &line) {
    // A line without an equals sign would come back whole, since npos + 1 is 0; the callers ask
    // only after KeyOf has matched a key.
    return kv::Trim(std::string_view(line).substr(line.find('=') + 1));
}

bool IsBlockLine(const std::string &line, const char *word) {
    const std::string t = kv::Trim(line);
    // The blank keeps a word that merely begins with END from counting, and a bare END without a
    // name is no block line either.
    const std::string prefix = std::string(word) + " ";
    return t.size() > prefix.size() && t.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string TGenericZoneElement::ZoneIdText() const {
    int nested = 0;
    for (const std::string &line : Body) {
        if (IsBlockLine(line, "BEGIN"))
            ++nested;
        else if (IsBlockLine(line, "END"))
            --nested;
        else if (nested == 0 && KeyOf(line) == "ZONE_ID")
            return ValueOf(line);
    }
    return {};
}

void TGenericZoneElement::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteWholeBody(node, list, depth, "NODE_ZONE",
                   node ? std::optional<std::string>(node->Text()) : std::nullopt);
}

void ReadGenericZoneBlock() {
    ExpectBegin(NT_Zone, "NODE_ZONE");
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    kv::TreeNode *node = tree->AddChild(ReaderTopNode(), "Zone");
    auto element = std::make_unique<TGenericZoneElement>();
    element->OwnNode = node;
    element->ReadBlock();
    bool expanded = false;
    int nested = 0;
    bool named = false;
    for (const std::string &line : element->Body) {
        if (IsBlockLine(line, "BEGIN"))
            ++nested;
        else if (IsBlockLine(line, "END"))
            --nested;
        else if (nested == 0) {
            const std::string key = KeyOf(line);
            // The last EXPND line counts, but the first NAME line wins.
            if (key == "EXPND")
                expanded = ValueOf(line) == "1";
            else if (key == "NAME" && !named) {
                element->Name = ValueOf(line);
                named = true;
            }
        }
    }
    ExpectEnd(NT_Zone, "NODE_ZONE");
    node->SetText(element->Name);
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_Zone;
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 1;
    record->ZoneMark = 1;
    record->Popup = tree->PopupMenu;
    record->TypeDescr = PlaceholderNodeType;
    node->SetImageIndex(2);
    node->SetSelectedIndex(2);
    element->ImageIndex = element->SelectedIndex = 2;
    // The element pointer is empty after this move, so its icons are set before it.
    record->Element = std::move(element);
    node->SetData(std::move(record));
    if (expanded)
        node->Expand();
}
