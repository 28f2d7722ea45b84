// The ADJTRANS_ELEMENT block: writer, default block and reader.
#include <variant>

#include "core/adjacent/AdjWindow.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

enum class KeyKind { Text, Int, Bool };

using FieldRef =
    std::variant<std::string TADJWindow::*, std::int32_t TADJWindow::*, std::uint8_t TADJWindow::*>;

struct KeyDef {
    const char *Key;
    const char *Head; // after the indentation, with its "= "
    KeyKind Kind;
    const char *Default; // the default block's value, and the value of a line created on reading
    FieldRef Field;
};

// The key lines after FLAGS, in block order.
const KeyDef KeyTable[] = {
    {"COMM", "  COMM  = ", KeyKind::Text, "", &TADJWindow::COMM},
    {"ORDIFF", "  ORDIFF= ", KeyKind::Bool, "0", &TADJWindow::ORDIFF},
    {"ORIENT", "  ORIENT= ", KeyKind::Int, "0", &TADJWindow::ORIENT},
    {"SLOPE", "  SLOPE = ", KeyKind::Int, "0", &TADJWindow::SLOPE},
    {"FSI", "  FSI   = ", KeyKind::Text, "0.0", &TADJWindow::FSI},
    {"AREA", "  AREA  = ", KeyKind::Text, "0.0", &TADJWindow::AREA},
    {"UGLAS", "  UGLAS = ", KeyKind::Text, "0.0", &TADJWindow::UGLAS},
    {"GGLAS", "  GGLAS = ", KeyKind::Text, "0.0", &TADJWindow::GGLAS},
    {"UFRM", "  UFRM  = ", KeyKind::Text, "0.0", &TADJWindow::UFRM},
    {"FFRM", "  FFRM  = ", KeyKind::Text, "30.0", &TADJWindow::FFRM},
};

std::string ValueText(const TADJWindow &e, const KeyDef &def) {
    return std::visit(
        [&](auto field) -> std::string {
            if constexpr (std::is_same_v<decltype(field), std::string TADJWindow::*>)
                return e.*field;
            else
                return std::to_string(static_cast<long long>(e.*field));
        },
        def.Field);
}

void Store(TADJWindow &e, const KeyDef &def, const std::string &text) {
    std::visit(
        [&](auto field) {
            if constexpr (std::is_same_v<decltype(field), std::string TADJWindow::*>) {
                e.*field = text;
            } else {
                const auto n = kv::ParseInt(text);
                e.*field = static_cast<std::remove_reference_t<decltype(e.*field)>>(n ? *n : 0);
            }
        },
        def.Field);
}

std::string ReadKey(const KeyDef &def) {
    switch (def.Kind) {
    case KeyKind::Text:
        return ReadKeyValue(def.Key);
    case KeyKind::Int:
        return std::to_string(ReadIntValue(def.Key));
    case KeyKind::Bool:
        return ReadBoolValue(def.Key) ? "1" : "0";
    }
    return {};
}

void WriteBlock(const TADJWindow *e, const kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN ADJTRANS_ELEMENT");
    list.push_back(kv::KeyValueLine(ind + "  NAME  = ", e ? e->NAME : std::string("Window")));
    list.push_back(kv::KeyValueLine(ind + "  EXPND = ", node && node->Expanded() ? "1" : "0"));
    list.push_back(kv::KeyValueLine(ind + "  FLAGS = ", e && e->IsLocked() ? "1" : "0"));
    for (const KeyDef &def : KeyTable)
        list.push_back(kv::KeyValueLine(ind + def.Head, e ? ValueText(*e, def) : def.Default));
    list.push_back(ind + "END ADJTRANS_ELEMENT");
}

} // namespace

void TADJWindow::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteBlock(this, node, list, depth);
}

void TADJWindow::WriteToList(TTextList &list, int depth) {
    WriteBlock(nullptr, nullptr, list, depth);
}

void TADJWindow::ReadFromList(const std::string &name) {
    NAME = name;
    try {
        SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    } catch (const ReaderError &e) {
        AskCreateMissingLine(e); // throws when the line is not to be created
        SetFlags(0);
    }
    for (const KeyDef &def : KeyTable) {
        try {
            Store(*this, def, ReadKey(def));
        } catch (const ReaderError &e) {
            // A line lost from the block is offered back with the new window's value, as for
            // the other kinds; refused, the message ends the reading.
            AskCreateMissingLine(e);
            Store(*this, def, def.Default);
        }
    }
}

std::unique_ptr<TTreeElement> CreateADJWindowElement(kv::TreeNode *node) {
    TADJWindow temporary;
    temporary.ReadFromList(ReaderElementName);
    auto element = std::make_unique<TADJWindow>(temporary);
    element->OwnNode = node;
    element->Editor = nullptr;
    return element;
}
