/*
 * Gives the zone-load elements their common behaviour: reading and writing their project-file
 * block, feeding an editor window, checking input and recalculating. Texts are the stored input
 * and Convert turns them into the numeric record, so the calculation order is check, Convert,
 * Prepare. LoadZoneLoadNode builds an element and its tree node from the reader's current position
 * and leaves the reader behind the block. The hourly series are large and disposable: Calculate
 * drops them when no editor is open, and EnsureHourly or PrepareHourly makes them again. Helpers
 * for schedules and the external data file serve the kinds' own preparations and checks.
 */
#include "core/zoneloads/ZoneLoadFrame.h"

#include <filesystem>
#include <map>

#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/platform/EditorWindow.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"
#include "core/tree/ReaderError.h"
#include "core/variant/VariantElement.h"

namespace {

// A failed line read: the engine gives the line back and the caller takes its fallback. A read
// past the last line has no line to give back and ends the reading.
template <class Read, class Fallback> void ReadOrRecover(Read read, Fallback fallback) {
    try {
        read();
    } catch (const ReaderError &e) {
        if (e.ErrorKind == ReaderError::Kind::ListIndex)
            throw;
        ZoneLoadIO().RecoverMissingKey(e.Message());
        fallback();
    }
}

// The END line of the block. Lines of the block that no row or line reader took (a hand-written
// block with its lines in another order) are passed over, so the blocks after it stay in step.
void ExpectEndSkipping(TDataIO &io, const char *keyword) {
    const std::string end = std::string("END ") + keyword;
    for (int i = ReaderNextLine; i >= 0 && i < ReaderLineCount; ++i) {
        const std::string t = kv::Trim(ReaderLines[static_cast<std::size_t>(i)]);
        if (t == end) {
            // Passed lines are missing from the element and would be lost at the next save, so the
            // project counts as changed.
            if (i > ReaderNextLine && kv::CurrentProjectTree())
                io.SetProjectModified(true);
            ReaderNextLine = i + 1;
            ReaderLineNumber = ReaderNextLine;
            return;
        }
        // Another block's border means this block has no END line of its own. The reader has not
        // moved, so ExpectEnd meets the same line as before and its failure is reported without
        // ending the load.
        if (t.rfind("BEGIN ", 0) == 0 || t.rfind("END ", 0) == 0)
            break;
    }
    ReadOrRecover([&] { io.ExpectEnd(keyword); }, [] {});
}

} // namespace

TDataIO &ZoneLoadIO() {
    static TDataIO io;
    return io;
}

std::vector<TKeywordDescr> BuildZoneLoadTable(const ZoneLoadRowText *rows, std::size_t count) {
    std::vector<TKeywordDescr> table;
    table.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        TKeywordDescr row;
        row.index = static_cast<int>(i);
        row.key = rows[i].Key;
        row.label = rows[i].Label;
        row.type = rows[i].Type;
        row.defaultText = rows[i].Default;
        row.minimum = rows[i].Minimum;
        row.maximum = rows[i].Maximum;
        row.controlKind = rows[i].ControlKind;
        table.push_back(std::move(row));
    }
    // A closing row with index -1 follows the given rows, which is why one more than count is
    // reserved.
    TKeywordDescr end;
    end.index = -1;
    table.push_back(std::move(end));
    return table;
}

std::uint16_t &ZoneLoadEditorCount(const std::string &editorClass) {
    static std::map<std::string, std::uint16_t> counts;
    // The first request for a class creates its count at 0. A map keeps its entries in place when
    // others are added, so a window may hold on to the reference.
    return counts[editorClass];
}

void TZoneLoadElement::Service(TServiceRequest &request) {
    // The form is updated after Refresh because Refresh may change what the form shows. Without an
    // open editor the cast gives null and only the element is refreshed.
    if (request.Kind == 0) {
        Refresh(request);
        if (auto *editor = dynamic_cast<IZoneLoadEditor *>(Editor))
            editor->UpdateForm();
    } else if (request.Kind == 3) {
        HandleService(pTreeNode, request);
    }
}

bool TZoneLoadElement::DialogGood(kv::IEditorWindow *window) {
    return window && Texts().EditorClass && window->ClassName() == Texts().EditorClass;
}

kv::IEditorWindow *TZoneLoadElement::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    const ZoneLoadKindTexts &texts = Texts();
    if (!texts.EditorClass)
        return nullptr;
    // Counted per editor class: with three windows of one kind open a fourth is refused, while
    // other kinds can still open theirs.
    if (ZoneLoadEditorCount(texts.EditorClass) >= 3) {
        kv::ShowMessage(texts.EditorRefusal);
        return nullptr;
    }
    return kv::MakeEditorWindow(texts.EditorClass, owner, *this, node);
}

void TZoneLoadElement::GetData(kv::IEditorWindow *window) {
    // The window's texts go into the element first; Convert then brings the numeric record into
    // line with them.
    EditorBehind<IZoneLoadEditor>(window, Texts().BlockKeyword).StoreToElement(*this);
    Convert();
}

void TZoneLoadElement::PutData(kv::IEditorWindow *window) {
    IZoneLoadEditor &editor = EditorBehind<IZoneLoadEditor>(window, Texts().BlockKeyword);
    editor.LoadFromElement(*this);
    editor.ShowResults();
}

bool TZoneLoadElement::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    // Called only for its test of the window. It stands before the try block, which would swallow
    // an exception it raised.
    EditorBehind<IZoneLoadEditor>(window, Texts().BlockKeyword);
    // The window's input is judged on a copy, so the element keeps its accepted values whatever
    // the check finds. The copy must not refer to the open editor, hence the reset of its pointer.
    std::unique_ptr<TZoneLoadElement> copy = Clone();
    copy->Editor = nullptr;
    bool valid = true;
    try {
        copy->GetData(window);
    } catch (const std::exception &) {
        // A text that does not convert is left to the checks to report.
    }
    copy->CheckData(valid, messages);
    return valid;
}

void TZoneLoadElement::CloseForm() { CloseEditorIn(Editor); }

// The order here is the one LoadZoneLoadNode expects: BEGIN, EXPND, FLAGS, the table rows starting
// with the name, then the kind's text lines. A change on one side needs the same change on the
// other.
void TZoneLoadElement::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    const char *keyword = Texts().BlockKeyword;
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + keyword);
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    WriteTableRows(ZoneLoadIO(), BoundTable(), list, depth);
    WriteLines(list, ind);
    WriteChildren(node, list, depth);
    list.push_back(ind + "END " + keyword);
    list.push_back(ind);
}

// Writes the block of a new element, which has no node yet: collapsed, unlocked, with the table's
// default texts and no children.
void TZoneLoadElement::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    const char *keyword = Texts().BlockKeyword;
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + keyword);
    list.push_back(ind + "  EXPND = 0");
    list.push_back(ind + "  FLAGS = 0");
    WriteDefaultRows(ZoneLoadIO(), BoundTable(), list, depth);
    WriteDefaultLines(list, ind);
    list.push_back(ind + "END " + keyword);
    list.push_back(ind);
}

void TZoneLoadElement::CheckData(bool &valid, TTextList &messages) {
    // The kind's checks run even after a failed row, so one pass gathers the findings of both.
    CheckTableRows(ZoneLoadIO(), BoundTable(), valid, messages);
    CheckLines(valid, messages);
}

void TZoneLoadElement::ReadFromList(const std::string &name) {
    NAME = name;
    // Row 0 is the name, which the caller has read already, so the table starts at row 1. Only
    // texts are filled here; the numeric record stays as it was until Convert runs.
    ReadTableRowsWithRecovery(ZoneLoadIO(), BoundTable(), 1, Texts().BlockKeyword, name);
    ReadLines();
}

void TZoneLoadElement::ReadBody(const std::string &name) {
    NAME = name;
    ReadTableRowsWithRecovery(ZoneLoadIO(), BoundTable(), 1, Texts().BlockKeyword, name);
    ReadLines();
}

void TZoneLoadElement::Calculate(kv::TreeNode *node) {
    TVariantData *variant = FindVariantData(node);
    // A locked element keeps its numbers and results untouched, and its children are not
    // recalculated from here either.
    if (IsAnyLock())
        return;
    ValidationMessages.clear();
    bool valid = true;
    CheckData(valid, ValidationMessages);
    if (!valid) {
        // A run must not use the numbers of the last good input without a word: the check of the
        // next pass refuses it with these findings.
        RefusedInput() = ValidationMessages;
        AddMessage(kv::MessageKindWarning, std::string("WARNING !\t") + Texts().KindName + ": " +
                                               NAME + " not recalculated (invalid input)");
        return;
    }
    // Emptied only once the check has passed, because PrepareHourly takes a non-empty list as a
    // refusal and does nothing.
    RefusedInput().clear();
    Convert();
    // The calculation still goes on, with the texts last accepted into the element and not those
    // in the window.
    if (Editor && Editor->IsModified())
        AddCountedWarning(Texts().NotAccepted + Editor->Caption() + "\r\n");
    Prepare(variant, node);
    // Prepare has to run in full even though its hourly series are dropped straight after, since
    // its other results are kept.
    if (!Editor)
        ResetHourly(false);
    CalculateChildren(node);
}

namespace {
bool preparingQuietly = false;
} // namespace

bool ZoneLoadPreparesHourlyAgain() { return preparingQuietly; }

// Keeps the earlier state instead of assuming false, so these objects can be nested: an inner one
// ending restores true, and only the end of the outermost one restores false.
QuietZoneLoadPreparation::QuietZoneLoadPreparation() : was_(preparingQuietly) {
    preparingQuietly = true;
}
QuietZoneLoadPreparation::~QuietZoneLoadPreparation() { preparingQuietly = was_; }

void TZoneLoadElement::PrepareHourly() {
    if (IsAnyLock() || !RefusedInput().empty() || !pTreeNode)
        return;
    const bool was = preparingQuietly;
    preparingQuietly = true;
    // Neither checks nor converts: it works on the numbers the last conversion left, which is why
    // a refused element is turned away above.
    Prepare(FindVariantData(pTreeNode), pTreeNode);
    preparingQuietly = was;
}

void TZoneLoadElement::EnsureHourly() {
    if (HoldsHourly())
        return;
    PrepareHourly();
    // Still empty when PrepareHourly turned the element away or the preparation made no series. A
    // year of zeros then gives the editor something of full length to draw.
    if (!HoldsHourly())
        ResetHourly(true);
}

kv::TreeNode *LoadZoneLoadNode(std::unique_ptr<TZoneLoadElement> element) {
    TDataIO &io = ZoneLoadIO();
    // The reference stays usable after the element is moved into the node record below, since only
    // the pointer changes hands and the object stays where it is.
    const ZoneLoadKindTexts &texts = element->Texts();
    ReadOrRecover([&] { io.ExpectBegin(texts.BlockKeyword); }, [] {});
    bool expanded = true;
    ReadOrRecover([&] { expanded = io.ReadBool("EXPND"); }, [&] { expanded = true; });
    std::int32_t flags = 0;
    if (texts.FlagsTolerated)
        ReadOrRecover([&] { flags = io.ReadInt("FLAGS"); }, [&] { flags = 0; });
    else
        flags = io.ReadInt("FLAGS");
    std::string name;
    ReadOrRecover([&] { name = io.ReadNodeName(); }, [&] { name = texts.FallbackName; });

    kv::TreeNode *top = ReaderTopNode();
    // With nothing on the reader's stack the current project's tree is used; having no tree at all
    // is fatal.
    kv::ProjectTree *tree = top ? top->Tree() : kv::CurrentProjectTree();
    if (!tree)
        kv::FatalAssert("FElementeTree", texts.BlockKeyword, __LINE__);
    kv::TreeNode *node = tree->AddChild(top, name);
    // Set before the body is read, so the element already knows its node while its lines are taken
    // in.
    element->pTreeNode = node;
    element->ReadBody(name);
    element->SetFlags(static_cast<std::uint32_t>(flags));
    element->ImageIndex = texts.Image;
    element->SelectedIndex = texts.Image;

    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = texts.NodeType;
    record->Expanded = expanded ? 1 : 0;
    // The fixed children of a zone are never cut or deleted on their own.
    record->ElementMark = 0;
    record->Popup = tree->PopupMenu;
    GetNodeTypeDefaults(texts.NodeType, record->TypeDescr);
    // From here the node's record owns the element and the local pointer is empty; anything needed
    // from the element must be done above.
    record->Element = std::move(element);
    node->SetData(std::move(record));
    node->SetImageIndex(texts.Image);
    node->SetSelectedIndex(texts.Image);
    // Nothing is read between push and pop, so no child blocks are loaded into this node.
    ReaderPushNode(node);
    ReaderPopNode();
    ExpectEndSkipping(io, texts.BlockKeyword);
    if (expanded)
        node->Expand();
    return node;
}

void ReadZoneLoadScheduleLines(const char *key, const TScheduleShape &shape,
                               std::vector<TScheduleLine> &lines, const char *kindName,
                               const std::string &elementName) {
    lines.clear();
    // Stops at the first line with another key. Each turn has to use up its line, even a dropped
    // one, or the loop would not end.
    while (NextLineHasKey(key)) {
        try {
            lines.push_back(kv::ReadScheduleLine(key, shape));
        } catch (const ReaderError &e) {
            if (e.ErrorKind == ReaderError::Kind::ListIndex)
                throw;
            // A placeholder of extreme values would pass the checks into the simulation; the
            // line is dropped and named instead.
            kv::ReportDroppedScheduleLine(e.Message(), kindName, elementName,
                                          kv::CurrentReaderLineText());
        }
    }
}

void WriteZoneLoadScheduleLines(const char *key, const TScheduleShape &shape,
                                const std::vector<TScheduleLine> &lines, TTextList &list,
                                const std::string &indent) {
    for (const TScheduleLine &line : lines)
        list.push_back(
            kv::KeyValueLine(indent + "  " + key + " = ", kv::JoinScheduleFields(line, shape)));
}

std::vector<TScheduleNumLine> ConvertZoneLoadSchedule(const std::vector<TScheduleLine> &lines,
                                                      const TScheduleShape &shape) {
    std::vector<TScheduleNumLine> result;
    result.reserve(lines.size());
    for (const TScheduleLine &line : lines)
        if (auto n = kv::ToScheduleNumLine(line, shape))
            result.push_back(std::move(*n));
    return result;
}

void CheckZoneLoadSchedule(const std::vector<TScheduleLine> &lines,
                           const ZoneLoadScheduleCheck &check, bool &valid, TTextList &messages) {
    // A kind that passes no MissingText accepts an empty schedule as valid.
    if (check.MissingText && lines.empty()) {
        // A finding of its own box would leave the check's box without text and come back at
        // every recalculation: it is listed with the others.
        messages.push_back(kv::Trim(check.MissingText));
        valid = false;
    }
    const kv::ScheduleOrderTexts order{check.OrderHour, check.OrderDay, check.OrderWeek};
    int n = 0;
    for (const TScheduleLine &line : lines) {
        const std::string label = check.LabelPrefix + std::to_string(++n);
        kv::CheckScheduleBounds(line, label, valid, messages, order);
        CheckFloatRange(valid, line.Value1, messages, label + check.Value1Label, check.Value1Max,
                        check.Value1Min);
        if (check.Value2Label)
            CheckFloatRange(valid, line.Value2, messages, label + check.Value2Label,
                            check.Value2Max, check.Value2Min);
    }
}

bool ForEachExtDataLine(const TVariantData *variant, kv::ExtDataPlace &place,
                        const std::function<void(std::size_t, std::span<const Real>)> &row) {
    if (!variant)
        return false;
    const S_Variant_Data &v = variant->VarData;
    if (v.ExtFileInUse != 1 || variant->EXT_FILE.empty())
        return false;
    // A file the Load refuses gives no hour a value; the check names it.
    const std::filesystem::path file(variant->EXT_FILE);
    const kv::ExtTable table = kv::ReadExtTable(file);
    if (!table.Taken())
        return false;
    // Set before any row is handed on, because the callers pass it to ReadExtValue for their range
    // findings.
    place = kv::ExtDataPlace(file, table.FirstDataLine());
    // Callers use k directly as an index into a year of hours, so the table must not hold more
    // than HoursPerYear rows. The values belong to the local table and must not be kept beyond the
    // call.
    for (std::size_t k = 0; k < table.Hours(); ++k)
        row(k, table.Row(k));
    return true;
}

bool ExtColumnValid(const TVariantData *variant, int column) {
    // Columns count from 0: with 5 columns, 0 to 4 are valid and 5 is not.
    return variant && column >= 0 && column < variant->VarData.ExtColumnCount;
}
