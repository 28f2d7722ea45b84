// The ADJTRANS_ELEMENT block: writer, default block and reader.
#include <variant>

#include "core/adjacent/AdjWindow.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/tree/KeywordTable.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

using FieldRef =
    std::variant<std::string TADJWindow::*, std::int32_t TADJWindow::*, std::uint8_t TADJWindow::*>;

struct KeyDef {
    const char *Key;
    const char *Head;    // after the indentation, with its "= "
    const char *Default; // the default block's value, and the value of a line created on reading
    FieldRef Field;
};

// The key lines after FLAGS, in block order.
const KeyDef KeyTable[] = {
    {"COMM", "  COMM  = ", "", &TADJWindow::COMM},
    {"ORDIFF", "  ORDIFF= ", "0", &TADJWindow::ORDIFF},
    {"ORIENT", "  ORIENT= ", "0", &TADJWindow::ORIENT},
    {"SLOPE", "  SLOPE = ", "0", &TADJWindow::SLOPE},
    {"FSI", "  FSI   = ", "0.0", &TADJWindow::FSI},
    {"AREA", "  AREA  = ", "0.0", &TADJWindow::AREA},
    {"UGLAS", "  UGLAS = ", "0.0", &TADJWindow::UGLAS},
    {"GGLAS", "  GGLAS = ", "0.0", &TADJWindow::GGLAS},
    {"UFRM", "  UFRM  = ", "0.0", &TADJWindow::UFRM},
    {"FFRM", "  FFRM  = ", "30.0", &TADJWindow::FFRM},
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
    // The key lines are found by their keys, as in the other kinds' blocks: a line left out,
    // exchanged or spoilt costs only its own key (its default, one warning line), and a number
    // that does not read is kept as typed for the check to name.
    int flags = 0;
    auto row = [](const char *key, unsigned char type, const char *value, KwTextTarget target,
                  int expression = 0) {
        TKeywordDescr r;
        r.key = key;
        r.label = key;
        r.type = type;
        r.defaultText = value;
        r.textTarget = target;
        r.expression = expression;
        return r;
    };
    std::vector<TKeywordDescr> table = {
        row("FLAGS", KW_SELECTINDEX, "0", &flags), row("COMM", KW_TEXT, "", &COMM),
        row("ORDIFF", KW_BOOL, "0", &ORDIFF),      row("ORIENT", KW_LISTINDEX, "0", &ORIENT),
        row("SLOPE", KW_LISTINDEX, "0", &SLOPE),   row("FSI", KW_REAL, "0.0", &FSI),
        row("AREA", KW_REAL, "0.0", &AREA, 1),     row("UGLAS", KW_REAL, "0.0", &UGLAS),
        row("GGLAS", KW_REAL, "0.0", &GGLAS),      row("UFRM", KW_REAL, "0.0", &UFRM),
        row("FFRM", KW_REAL, "30.0", &FFRM),
    };
    static TDataIO io;
    ReadTableRowsWithRecovery(io, table, 0, "ADJTRANS_ELEMENT", name);
    SetFlags(static_cast<std::uint32_t>(flags));
}

std::unique_ptr<TTreeElement> CreateADJWindowElement(kv::TreeNode *node) {
    TADJWindow temporary;
    temporary.ReadFromList(ReaderElementName);
    auto element = std::make_unique<TADJWindow>(temporary);
    element->OwnNode = node;
    element->Editor = nullptr;
    return element;
}
