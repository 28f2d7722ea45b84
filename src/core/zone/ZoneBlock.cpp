/*
 * Writes a zone and its child blocks as text and reads them back into tree nodes. Reading and
 * writing both go through one shared staging record: the keyword rows work on it, and settings are
 * copied between it and the zone object, so two zones can't be processed at the same time.
 * ReadZoneNode reads the head of the block, makes the node, has ReadZoneData fill the element,
 * then reads the children with the new node on top of the reader's stack. Pasting runs the same
 * path on a text list and removes the new node when a reader error ends it.
 */
#include "core/zone/ZoneBlock.h"

#include <map>

#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "core/tree/GenericElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantBlock.h"
#include "core/zone/ZoneElement.h"

namespace {

// The five fixed children of a zone after its two folders, in file order, with the name a
// generic default block gives them (the readers' fallback names) and their tree image.
struct ChildKind {
    std::int16_t Type;
    const char *Name;
    int Image;
};
// The order is part of the format: WriteZoneTemplate writes and ReadZoneChildren expects the
// blocks in just this sequence, so moving an entry changes what can be read.
constexpr ChildKind ElementChildren[] = {
    {NT_SpBTFolder, "INTERNAL", 8},
    {NT_ThermalBridges, "Thermal Bridges", 10},
    {NT_Infiltration, "Infiltration / Ventilation", 11},
    {NT_IGain, "Internal Gains", 12},
    {NT_Humid, "Humidity", 18},
};

// The map is built on the first call, so a reader can be registered at any point of start-up,
// whatever the order in which globals are initialised.
std::map<std::int16_t, ZoneChildReader> &ChildReaders() {
    static std::map<std::int16_t, ZoneChildReader> readers;
    return readers;
}

// A failed key read: the engine gives the line back and the caller takes its fallback. A read
// past the last line has no line to give back and ends the reading.
template <class Read, class Fallback> void ReadOrRecover(Read read, Fallback fallback) {
    try {
        read();
    } catch (const ReaderError &e) {
        if (e.ErrorKind == ReaderError::Kind::ListIndex)
            throw;
        // The recovery runs before the fallback, so the line that didn't match is available again
        // to the read that follows.
        ZoneDataIO().RecoverMissingKey(e.Message());
        fallback();
    }
}

// Fills up with blanks to 44 characters. The resize also cuts, so a longer literal would lose its
// end.
std::string PaddedLiteral(const char *text) {
    std::string s(text);
    s.resize(44, ' ');
    return s;
}

// "  NAME    = EXTERNAL" gives "NAME". A line without an equals sign gives an empty key, which
// matches no keyword.
std::string KeyOf(const std::string &line) {
    const std::size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : kv::Trim(std::string_view(line).substr(0, eq));
}

// The word must be followed by a blank and more text: "BEGIN X" counts, while a bare "BEGIN" or
// "BEGINNING = 1" does not.
bool IsBlockLine(const std::string &line, const char *word) {
    const std::string t = kv::Trim(line);
    const std::string prefix = std::string(word) + " ";
    return t.size() > prefix.size() && t.compare(0, prefix.size(), prefix) == 0;
}

// A child element of a zone whose kind has no class yet: its block kept as read.
class TGenericZoneChild : public TGenericElement {
public:
    explicit TGenericZoneChild(std::int16_t type) : TGenericElement(type, false) {}

    // The node's present text is passed along as the name; without a node no name is passed.
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override {
        WriteWholeBody(node, list, depth, KeywordOfNodeType(NodeType),
                       node ? std::optional<std::string>(node->Text()) : std::nullopt);
    }
    using TTreeElement::WriteToList;
};

void WriteGenericChildDefault(const ChildKind &kind, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    const std::string keyword = KeywordOfNodeType(kind.Type);
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + keyword);
    list.push_back(ind + "  EXPND = 0");
    list.push_back(ind + "  FLAGS = 0");
    list.push_back(ind + "  NAME = " + kind.Name);
    if (kind.Type == NT_SpBTFolder)
        list.push_back(ind + "  SELECT = 0");
    list.push_back(ind + "END " + keyword);
    list.push_back(ind);
}

// The first matching child wins. Children without a data record are passed over, and null is
// returned when the variant has no such folder.
kv::TreeNode *AdjFolderOf(kv::TreeNode *variantNode) {
    if (!variantNode)
        return nullptr;
    for (std::size_t i = 0; i < variantNode->Count(); ++i) {
        kv::TreeNode *child = variantNode->Item(i);
        if (child->Data() && child->Data()->NodeType == NT_AdjFolder)
            return child;
    }
    return nullptr;
}

std::string IdForWriting(const std::string &stored) {
    // Only the project's own file keeps the identity; every copy of the text makes a new zone.
    return ProjectSaveInProgress ? stored : NewZoneId();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void TData_Zone::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + ZoneBlockKeyword);
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    // The rows write from the staging record; they read none of the year series.
    AssignSettings(ZoneStaging(), *this);
    // Set before the rows are visited, because ValueToText is given this index for each of them.
    ZoneSelectIndex = SELECT;
    // Starts at row 0, so the name row is written here too. The readers start at row 1 because the
    // name has been read by then.
    ForEachRow(ZoneKeywordTable(), 0, [&](TKeywordDescr &row) {
        const std::string value = row.key == "ZONE_ID"
                                      ? IdForWriting(ZoneStaging().ZONE_ID)
                                      : ZoneDataIO().ValueToText(row, ZoneSelectIndex);
        list.push_back(kv::KeyValueLine(ind + "  " + row.key + " = ", value));
    });
    // Heating lines, cooling lines, then remarks: ReadHeatingLines and ReadCoolingLines take them
    // in this order.
    for (const TDataTTh &line : TThLines)
        list.push_back(ind + "  TTh = " + kv::JoinScheduleFields(line, ZoneScheduleShape));
    for (const TDataTTc &line : TTcLines)
        list.push_back(ind + "  TTc = " + kv::JoinScheduleFields(line, ZoneScheduleShape));
    for (const std::string &remark : Remarks)
        list.push_back(kv::KeyValueLine(ind + "  ANM       = ", remark));
    WriteChildren(node, list, depth);
    list.push_back(ind + "END " + ZoneBlockKeyword);
    list.push_back(ind);
}

// Writes a default block. The values come from the keyword table's defaults and not from this
// object, and each call gives the zone a new identity.
void TData_Zone::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + ZoneBlockKeyword);
    list.push_back(ind + "  EXPND = 0");
    list.push_back(ind + "  FLAGS = 0");
    ForEachRow(ZoneKeywordTable(), 0, [&](TKeywordDescr &row) {
        const std::string value =
            row.key == "ZONE_ID" ? NewZoneId() : ZoneDataIO().DefaultToText(row);
        list.push_back(ind + "  " + row.key + " = " + value);
    });
    list.push_back(ind + "    // Par:    ");
    list.push_back(ind + "    TTh = " + ZoneDefaultScheduleValue);
    list.push_back(ind + "    TTc = " + ZoneDefaultScheduleValue);
    WriteZoneTemplate(list, depth);
    list.push_back(ind + "END " + ZoneBlockKeyword);
    list.push_back(ind);
}

void WriteZoneTemplate(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    static const char *const Literals[] = {
        "",
        "  BEGIN OPAK_FOLDER",
        "    NAME    = EXTERNAL",
        "    EXPND   = 0",
        "    FLAGS   = 0",
        "  END OPAK_FOLDER",
        "",
        "  BEGIN BOUNDARY_FOLDER",
        "    NAME    = BOUNDARY",
        "    EXPND   = 0",
        "    FLAGS   = 0",
        "  END BOUNDARY_FOLDER",
        "",
    };
    for (const char *line : Literals)
        list.push_back(ind + PaddedLiteral(line));
    for (const ChildKind &kind : ElementChildren) {
        const TElementKindEntry *entry = FindElementKind(kind.Type);
        // A kind whose registered class can be created writes its own default block. Without an
        // entry, a factory or a created object, the short generic block is written instead, so
        // each of the five children is present in the text.
        if (entry && entry->New) {
            if (std::unique_ptr<TTreeElement> element = entry->New()) {
                element->WriteToList(list, depth);
                continue;
            }
        }
        WriteGenericChildDefault(kind, list, depth);
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

kv::TreeNode *ReadZoneNode(const NodeReadContext &context, bool pasted, kv::TreeNode **created) {
    TDataIO &io = ZoneDataIO();
    // A missing BEGIN line does not stop the reading: it is recovered and the next key is tried.
    // The same holds for the END line below.
    ReadOrRecover([&] { io.ExpectBegin(ZoneBlockKeyword); }, [] {});
    bool expanded = true;
    ReadOrRecover([&] { expanded = io.ReadBool("EXPND"); }, [&] { expanded = true; });
    std::int32_t flags = 0;
    ReadOrRecover([&] { flags = io.ReadInt("FLAGS"); }, [&] { flags = 0; });
    std::string name;
    ReadOrRecover([&] { name = io.ReadNodeName(); },
                  [&] { name = ZoneKeywordTable().front().defaultText; });
    // "Office" with copy number 2 becomes "Office(2)"; with 0, as in a normal load, the name stays
    // as read.
    if (context.CopyNumber > 0)
        name += "(" + std::to_string(context.CopyNumber) + ")";

    kv::TreeNode *top = ReaderTopNode();
    kv::ProjectTree *tree = top ? top->Tree() : kv::CurrentProjectTree();
    if (!tree)
        kv::FatalAssert("FElementeTree", "SrcSim\\UForm_Zone", __LINE__);
    kv::TreeNode *node = nullptr;
    if (pasted) {
        // A pasted zone is placed by the variant's NT_AdjFolder node, whereas a loaded one is
        // added as a child of the reader's top node. A variant without that folder is a fatal
        // error here.
        kv::TreeNode *adjFolder = AdjFolderOf(FindVariantNode(top));
        if (!adjFolder)
            kv::FatalAssert("pADJfolder", "SrcSim\\UForm_Zone", 1935);
        node = tree->Insert(adjFolder, name);
    } else {
        node = tree->AddChild(top, name);
    }
    // Handed out as soon as the node exists and before the reads that can still throw, so that the
    // paste can delete a partly read zone.
    if (created)
        *created = node;

    std::unique_ptr<TData_Zone> zone = ReadZoneData(name, node);
    // The zone starts as a copy of the staging record, so the flags read from this block are set
    // only after that copy.
    zone->SetFlags(static_cast<std::uint32_t>(flags));
    zone->ImageIndex = 2;
    zone->SelectedIndex = 2;
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_Zone;
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 1;
    record->ZoneMark = 1;
    record->Popup = tree->PopupMenu;
    record->TypeDescr = PlaceholderNodeType;
    // Ownership passes from the local pointer to the record and then to the node; `zone` is empty
    // from here on.
    record->Element = std::move(zone);
    node->SetData(std::move(record));
    node->SetImageIndex(2);
    node->SetSelectedIndex(2);

    // The child readers hang their nodes under the reader's top node, so this zone must be on top
    // while they run. An exception skips the pop, which is why the paste clears the stack in its
    // handler.
    ReaderPushNode(node);
    ReadZoneChildren();
    ReaderPopNode();
    ReadOrRecover([&] { io.ExpectEnd(ZoneBlockKeyword); }, [] {});
    // Expanding waits until the children have been added.
    if (expanded)
        node->Expand();
    return node;
}

void ReadHeatingLines(TData_Zone &zone) {
    ReadZoneScheduleLines(ZoneScheduleKind::Heating, zone.TThLines, zone.NAME);
}

void ReadCoolingLines(TData_Zone &zone) {
    ReadZoneScheduleLines(ZoneScheduleKind::Cooling, zone.TTcLines, zone.NAME);
    // The staging record still holds the remarks of the zone handled before, so they are emptied
    // first. The remarks follow the cooling lines in the block, hence they are read here.
    zone.Remarks.clear();
    while (NextLineHasKey("ANM"))
        zone.Remarks.push_back(ReadKeyValue("ANM"));
}

// The name must already have been read, since the table rows are read from the second one on. The
// result is an independent copy, so the staging record can be reused for the next zone.
std::unique_ptr<TData_Zone> ReadZoneData(const std::string &name, kv::TreeNode *node) {
    TData_Zone &staging = ZoneStaging();
    TDataIO &io = ZoneDataIO();
    staging.NAME = name;
    ReadTableRowsWithRecovery(io, ZoneKeywordTable(), 1, ZoneBlockKeyword, name);
    ReadHeatingLines(staging);
    ReadCoolingLines(staging);
    std::unique_ptr<TData_Zone> zone;
    {
        // A zone read from its block has no run yet: none of the series the staging may hold.
        const YearSeriesAside staged(staging.ZoneData);
        zone = std::make_unique<TData_Zone>(staging);
    }
    // Both pointers came along with the copy from the staging record and would refer to another
    // zone's editor and node.
    zone->Editor = nullptr;
    zone->ZoneNode = node;
    return zone;
}

void TData_Zone::ReadFromList(const std::string &name) {
    TData_Zone &staging = ZoneStaging();
    // The block holds settings only: the zone keeps its year series, the staging takes none.
    AssignSettings(staging, *this);
    staging.NAME = name;
    ReadTableRowsWithRecovery(ZoneDataIO(), ZoneKeywordTable(), 1, ZoneBlockKeyword, name);
    ReadHeatingLines(staging);
    ReadCoolingLines(staging);
    // Saved before the settings are copied back and restored after, so re-reading a block leaves
    // the lock state, the open editor and the node as they were. As the copy back comes after all
    // reads, an exception in one of them leaves this zone unchanged.
    const std::uint32_t flags = Flags;
    kv::IEditorWindow *editor = Editor;
    kv::TreeNode *node = ZoneNode;
    AssignSettings(*this, staging);
    Flags = flags;
    Editor = editor;
    ZoneNode = node;
}

void ReadZoneChildren() {
    ReadFolderNode(OpakFolderNodeType);
    ReadFolderNode(BoundaryFolderNodeType);
    for (const ChildKind &kind : ElementChildren) {
        auto it = ChildReaders().find(kind.Type);
        // A registered reader takes precedence over the generic one; an empty reader in the map
        // counts as none.
        if (it != ChildReaders().end() && it->second)
            it->second();
        else
            ReadGenericZoneChild(kind.Type);
    }
}

void SetZoneChildReader(std::int16_t nodeType, ZoneChildReader reader) {
    ChildReaders()[nodeType] = reader;
}

void ReadGenericZoneChild(std::int16_t nodeType) {
    const std::string keyword = KeywordOfNodeType(nodeType);
    ZoneDataIO().ExpectBegin(keyword);
    kv::TreeNode *top = ReaderTopNode();
    kv::ProjectTree *tree = top ? top->Tree() : kv::CurrentProjectTree();
    if (!tree)
        kv::FatalAssert("FElementeTree", "SrcSim\\UForm_Zone", __LINE__);
    // The keyword serves as the node's text until the body has been searched for a NAME.
    kv::TreeNode *node = tree->AddChild(top, keyword);
    auto element = std::make_unique<TGenericZoneChild>(nodeType);
    element->OwnNode = node;
    element->ReadBlock();
    bool expanded = false;
    std::string name = keyword;
    // Counts open inner blocks. Only lines at depth 0 belong to this child, so the NAME or EXPND
    // of a block nested in it is not taken for its own.
    int nested = 0;
    for (const std::string &line : element->Body) {
        if (IsBlockLine(line, "BEGIN"))
            ++nested;
        else if (IsBlockLine(line, "END"))
            --nested;
        else if (nested == 0) {
            const std::string key = KeyOf(line);
            // Without an equals sign, find gives npos and npos + 1 wraps to 0, so the value is the
            // whole line; the key is empty then and the value goes unused.
            const std::string value = kv::Trim(std::string_view(line).substr(line.find('=') + 1));
            if (key == "EXPND")
                expanded = value == "1";
            else if (key == "NAME")
                name = value;
        }
    }
    ZoneDataIO().ExpectEnd(keyword);
    element->Name = name;
    node->SetText(name);
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = nodeType;
    record->Expanded = expanded ? 1 : 0;
    // The fixed children of a zone are never cut or deleted on their own.
    record->ElementMark = 0;
    record->Popup = tree->PopupMenu;
    GetNodeTypeDefaults(nodeType, record->TypeDescr);
    record->Element = std::move(element);
    node->SetData(std::move(record));
    for (const ChildKind &kind : ElementChildren)
        if (kind.Type == nodeType) {
            node->SetImageIndex(kind.Image);
            node->SetSelectedIndex(kind.Image);
        }
    if (expanded)
        node->Expand();
}

// ---------------------------------------------------------------------------------------------
// Paste

void TData_Zone::PasteFromList(const std::string &, kv::TreeNode *target, const TTextList &list) {
    if (!target)
        return;
    ReaderStart(list);
    // The target becomes the reader's top node, from which ReadZoneNode finds the tree and the
    // variant.
    ReaderPushNode(target);
    NodeReadContext context;
    // The counter moves on with each attempt, so a paste that fails also uses up its number.
    context.CopyNumber = ZoneCopyCounter++;
    kv::TreeNode *created = nullptr;
    try {
        ReadZoneNode(context, true, &created);
    } catch (const ReaderError &e) {
        // The paste is a boundary: the partly read zone goes and the tree is as it was.
        if (created)
            created->Tree()->Delete(created);
        // The exception may have skipped several pops, so the whole stack is emptied instead of
        // popping once.
        ReaderNodeStack.clear();
        ReaderRelease();
        kv::ShowMessage("Error #010: " + e.Message());
        return;
    }
    ReaderPopNode();
    // The references are checked only after a complete paste, with the new zone already in the
    // tree.
    CheckAdjWallZoneRefs();
    ReaderRelease();
}

// ---------------------------------------------------------------------------------------------
// Registration

void RegisterZoneKind() {
    RegisterElementKind(
        NT_Zone,
        [] {
            // A default zone stands for its kind (every variant keeps one to paste and insert
            // with): it is never prepared nor run, and holds no year of hourly inputs.
            auto zone = std::make_unique<TData_Zone>();
            S_Data_Zone &d = zone->ZoneData;
            for (auto *v : {&d.HeatSetPoint, &d.AddHeatPower, &d.CoolSetPoint, &d.TeDailyMean,
                            &d.TeRunningMean})
                std::vector<Real>().swap(*v);
            std::vector<std::uint8_t>().swap(d.UsageHours);
            return std::unique_ptr<TTreeElement>(std::move(zone));
        },
        [](kv::TreeNode *node) -> std::unique_ptr<TTreeElement> {
            // This reader returns only the element, without making a tree node or reading
            // children; the name comes from the global that must be set before the call.
            return ReadZoneData(ReaderElementName, node);
        });
    SetZoneBlockReader([] { ReadZoneNode(NodeReadContext{}, false); });
    SetZoneDefaultBlockWriter([](TTextList &list, int depth) {
        // The temporary zone exists only to reach the default writer, which uses none of its
        // values.
        TData_Zone zone;
        zone.WriteToList(list, depth);
    });
}
