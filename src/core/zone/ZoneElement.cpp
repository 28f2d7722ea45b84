/*
 * Connects a thermal zone to the element tree, its editor window and the calculation. One keyword
 * table ties its rows to the members of a single staging zone and a single numeric record, so
 * showing a zone means copying its settings into the staging zone, binding the rows to that
 * window's controls and letting the rows fill them. Table, staging zone and selection index are
 * shared between windows and keep what the last user left, so they have to be set again before
 * use. Grid rows travel back as schedule lines. A calculation checks the typed inputs, converts
 * them, then computes the zone and the elements below it.
 */
#include "core/zone/ZoneElement.h"

#include <variant>

#include "core/base/Guid.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/zone/ZoneCalculate.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneKeywordRows.h"

// Shared by the zone windows: ShowZoneData sets it from the working copy's SELECT just before the
// rows are written to the controls, so it belongs to the window shown last.
int ZoneSelectIndex = 0;
std::int32_t ZoneCopyCounter = 1;
std::uint16_t OpenZoneWindows = 0;

namespace {

using TextMember = std::variant<std::monostate, unsigned char TData_Zone::*, int TData_Zone::*,
                                std::string TData_Zone::*>;
using NumMember = std::variant<std::monostate, std::uint8_t S_Data_Zone::*,
                               std::int32_t S_Data_Zone::*, Real S_Data_Zone::*>;

// Pointers to members, not to data: they name a place in a zone or record and become addresses
// when the table is built. An empty Num, as in the NAME, COMM, ZONE_ID and ZONE_PLAN rows, marks a
// text without a numeric counterpart.
struct RowBinding {
    TextMember Text;
    NumMember Num;
};

// The members of each row, in table order (ZoneKeywordRows holds the rest of the row).
// clang-format off
const RowBinding Bindings[ZoneKeywordRowCount] = {
    {&TData_Zone::NAME, {}},
    {&TData_Zone::SELECT, &S_Data_Zone::SELECT},
    {&TData_Zone::COMM, {}},
    {&TData_Zone::ZONE_ID, {}},
    {&TData_Zone::T_INIT, &S_Data_Zone::T_INIT},
    {&TData_Zone::VZ, &S_Data_Zone::VZ},
    {&TData_Zone::VZ_data, &S_Data_Zone::VZ_data},
    {&TData_Zone::CHK_AN, &S_Data_Zone::CHK_AN},
    {&TData_Zone::AN, &S_Data_Zone::AN},
    {&TData_Zone::AN_data, &S_Data_Zone::AN_data},
    {&TData_Zone::CAIR, &S_Data_Zone::CAIR},
    {&TData_Zone::GEOSURF, &S_Data_Zone::GEOSURF},
    {&TData_Zone::FSOL, &S_Data_Zone::FSOL},
    {&TData_Zone::CHK_HL, &S_Data_Zone::CHK_HL},
    {&TData_Zone::CHK_LHL, &S_Data_Zone::CHK_LHL},
    {&TData_Zone::CHK_TTH, &S_Data_Zone::CHK_TTH},
    {&TData_Zone::CHK_EXT_H, &S_Data_Zone::CHK_EXT_H},
    {&TData_Zone::CHK_EXT_HP, &S_Data_Zone::CHK_EXT_HP},
    {&TData_Zone::TZH, &S_Data_Zone::TZH},
    {&TData_Zone::QZH, &S_Data_Zone::QZH},
    {&TData_Zone::COLFILE_H, &S_Data_Zone::COLFILE_H},
    {&TData_Zone::COLFILE_HP, &S_Data_Zone::COLFILE_HP},
    {&TData_Zone::QH_RADPART, &S_Data_Zone::QH_RADPART},
    {&TData_Zone::CHK_CL, &S_Data_Zone::CHK_CL},
    {&TData_Zone::CHK_LCL, &S_Data_Zone::CHK_LCL},
    {&TData_Zone::CHK_TTC, &S_Data_Zone::CHK_TTC},
    {&TData_Zone::CHK_EXT_C, &S_Data_Zone::CHK_EXT_C},
    {&TData_Zone::TZC, &S_Data_Zone::TZC},
    {&TData_Zone::QZC, &S_Data_Zone::QZC},
    {&TData_Zone::COLFILE_C, &S_Data_Zone::COLFILE_C},
    {&TData_Zone::CHK_TCTE, &S_Data_Zone::CHK_TCTE},
    {&TData_Zone::TEMAX, &S_Data_Zone::TEMAX},
    {&TData_Zone::DT, &S_Data_Zone::DT},
    {&TData_Zone::CHK_TC, &S_Data_Zone::CHK_TC},
    {&TData_Zone::CLO, &S_Data_Zone::CLO},
    {&TData_Zone::T_LT_TZ, &S_Data_Zone::T_LT_TZ},
    {&TData_Zone::CLO_HP, &S_Data_Zone::CLO_HP},
    {&TData_Zone::T_GT_TZ, &S_Data_Zone::T_GT_TZ},
    {&TData_Zone::CLO_CP, &S_Data_Zone::CLO_CP},
    {&TData_Zone::MET, &S_Data_Zone::MET},
    {&TData_Zone::WME, &S_Data_Zone::WME},
    {&TData_Zone::VEL, &S_Data_Zone::VEL},
    {&TData_Zone::RH, &S_Data_Zone::RH},
    {&TData_Zone::ZT, &S_Data_Zone::ZT},
    {&TData_Zone::TR, &S_Data_Zone::TR},
    {&TData_Zone::A_VALUE, &S_Data_Zone::A_VALUE},
    {&TData_Zone::SEL_WORK, &S_Data_Zone::SEL_WORK},
    {&TData_Zone::WORK_HOUR, &S_Data_Zone::WORK_HOUR},
    {&TData_Zone::CLIMATE_REG, &S_Data_Zone::CLIMATE_REG},
    {&TData_Zone::ZONE_TYPE, &S_Data_Zone::ZONE_TYPE},
    {&TData_Zone::MAX_OTH, &S_Data_Zone::MAX_OTH},
    {&TData_Zone::CLIMATE_T, &S_Data_Zone::CLIMATE_T},
    {&TData_Zone::a_TRM, &S_Data_Zone::a_TRM},
    {&TData_Zone::TYPE_DIN, &S_Data_Zone::TYPE_DIN},
    {&TData_Zone::RLT_DIN, &S_Data_Zone::RLT_DIN},
    {&TData_Zone::CATEGORY_HP, &S_Data_Zone::CATEGORY_HP},
    {&TData_Zone::CATEGORY_CP, &S_Data_Zone::CATEGORY_CP},
    {&TData_Zone::StartDD_CP, &S_Data_Zone::StartDD_CP},
    {&TData_Zone::StartMM_CP, &S_Data_Zone::StartMM_CP},
    {&TData_Zone::EndDD_CP, &S_Data_Zone::EndDD_CP},
    {&TData_Zone::EndMM_CP, &S_Data_Zone::EndMM_CP},
    {&TData_Zone::Tup_HP_CatI, &S_Data_Zone::Tup_HP_CatI},
    {&TData_Zone::Tup_HP_CatII, &S_Data_Zone::Tup_HP_CatII},
    {&TData_Zone::Tup_HP_CatIII, &S_Data_Zone::Tup_HP_CatIII},
    {&TData_Zone::Tlow_HP_CatI, &S_Data_Zone::Tlow_HP_CatI},
    {&TData_Zone::Tlow_HP_CatII, &S_Data_Zone::Tlow_HP_CatII},
    {&TData_Zone::Tlow_HP_CatIII, &S_Data_Zone::Tlow_HP_CatIII},
    {&TData_Zone::Tup_CP_CatI, &S_Data_Zone::Tup_CP_CatI},
    {&TData_Zone::Tup_CP_CatII, &S_Data_Zone::Tup_CP_CatII},
    {&TData_Zone::Tup_CP_CatIII, &S_Data_Zone::Tup_CP_CatIII},
    {&TData_Zone::Tlow_CP_CatI, &S_Data_Zone::Tlow_CP_CatI},
    {&TData_Zone::Tlow_CP_CatII, &S_Data_Zone::Tlow_CP_CatII},
    {&TData_Zone::Tlow_CP_CatIII, &S_Data_Zone::Tlow_CP_CatIII},
    {&TData_Zone::ZONE_PLAN, {}},
};
// clang-format on

KwTextTarget TextTargetOf(const TextMember &m, TData_Zone &zone) {
    // The member pointer held by the variant is applied to the given zone, which yields the
    // address of that member in that object. The zone must therefore outlive whatever keeps the
    // target.
    return std::visit(
        [&](auto member) -> KwTextTarget {
            // The test has to be made at compile time: the lambda is instantiated for monostate
            // too, and that has no member to apply.
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return std::monostate{};
            else
                return &(zone.*member);
        },
        m);
}

// Same resolution as TextTargetOf, but into a numeric record; a row without a number gets an empty
// target.
KwNumTarget NumTargetOf(const NumMember &m, S_Data_Zone &record) {
    return std::visit(
        [&](auto member) -> KwNumTarget {
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return std::monostate{};
            else
                return &(record.*member);
        },
        m);
}

// Joins ZoneKeywordRows[i] and Bindings[i] purely by position. A row inserted or moved in one
// array needs the same change in the other, or texts and limits end up on a different member. A
// binding left out at the end still compiles and gives its row empty targets.
std::vector<TKeywordDescr> BuildZoneKeywordTable() {
    std::vector<TKeywordDescr> table;
    table.reserve(ZoneKeywordRowCount + 1);
    for (std::size_t i = 0; i < ZoneKeywordRowCount; ++i) {
        const ZoneKeywordRowText &text = ZoneKeywordRows[i];
        TKeywordDescr row;
        row.index = static_cast<int>(i);
        row.key = text.Key;
        row.label = text.Label;
        row.type = text.Type;
        row.count = 1;
        row.defaultText = text.Default;
        row.minimum = text.Minimum;
        row.maximum = text.Maximum;
        // Both targets point into function-local statics, whose addresses stay fixed for the whole
        // run. Calling them here also completes their construction before the table's, so they are
        // destroyed after it.
        row.textTarget = TextTargetOf(Bindings[i].Text, ZoneStaging());
        row.numTarget = NumTargetOf(Bindings[i].Num, ZoneNumericMirror());
        row.controlKind = text.ControlKind;
        row.expression = text.Expression;
        table.push_back(std::move(row));
    }
    // The end row has index -1, while the real rows carry 0 to 73. It has no binding, and loops up
    // to ZoneKeywordRowCount leave it out.
    TKeywordDescr end;
    end.index = -1;
    table.push_back(std::move(end));
    return table;
}

// Gives nullptr for no window as well as for a window of another kind, so callers need a single
// test.
IZoneEditor *ZoneEditorOf(kv::IEditorWindow *window) { return dynamic_cast<IZoneEditor *>(window); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Statics

TData_Zone &ZoneStaging() {
    // Built at the first call, so the keyword table can take addresses in it regardless of the
    // order in which other statics are initialised.
    static TData_Zone staging;
    return staging;
}

S_Data_Zone &ZoneNumericMirror() {
    static S_Data_Zone mirror;
    return mirror;
}

TDataIO &ZoneDataIO() {
    static TDataIO io;
    return io;
}

// Built once and then changed in place: BindZoneControls rewrites the control pointers, while the
// text and numeric targets stay the same.
std::vector<TKeywordDescr> &ZoneKeywordTable() {
    static std::vector<TKeywordDescr> table = BuildZoneKeywordTable();
    return table;
}

// ---------------------------------------------------------------------------------------------
// Construction and lookups

TData_Zone::TData_Zone() { HasEditor = 1; }

// Cuts three fields out of the GUID text and drops the brace and dashes: "{01234567-89AB-4CDE-..."
// gives "01234567" from position 1, "89AB" from 10 and "4CDE" from 15, together
// "0123456789AB4CDE".
std::string NewZoneId() {
    // "{XXXXXXXX-XXXX-4XXX-...}": the first 32-bit field and the two 16-bit fields.
    const std::string guid = kv::NewGuidText();
    // The last character needed stands at position 18, hence at least 19 characters. A shorter
    // text gives sixteen zeros, which keeps the length of the id and avoids substr throwing on a
    // start beyond the end.
    if (guid.size() < 19)
        return std::string(16, '0');
    return guid.substr(1, 8) + guid.substr(10, 4) + guid.substr(15, 4);
}

// Null for a null element and for an element of another kind; the lookups below rely on both.
TData_Zone *AsZone(TTreeElement *element) { return dynamic_cast<TData_Zone *>(element); }

// Climbs from the node through its parents and stops at the first zone. A null node, or a path
// without a zone, gives nullptr.
TData_Zone *FindZoneOfNode(kv::TreeNode *node) {
    for (kv::TreeNode *n = node; n; n = n->Parent())
        if (TData_Zone *zone = AsZone(NodeElement(n)))
            return zone;
    return nullptr;
}

bool IsZoneNode(kv::TreeNode *node) { return node && AsZone(NodeElement(node)); }

// Appends to the list without emptying it, so the caller decides whether earlier entries stay.
// Deeper descendants are not searched.
void CollectUnlockedZones(std::vector<TData_Zone *> &list, kv::TreeNode *node) {
    if (!node)
        return;
    for (std::size_t i = 0; i < node->Count(); ++i)
        if (TData_Zone *zone = AsZone(NodeElement(node->Item(i))); zone && !zone->IsAnyLock())
            list.push_back(zone);
}

// The index counts unlocked zones, not child positions. With children A, B (locked) and C, index 0
// is A, index 1 is C and index 2 gives nullptr. Locking or unlocking a zone therefore shifts the
// indexes of the zones after it.
TData_Zone *GetZoneByIndex(int index, kv::TreeNode *node) {
    kv::TreeNode *variantNode = FindVariantNode(node);
    if (!variantNode || index < 0)
        return nullptr;
    std::vector<TData_Zone *> zones;
    CollectUnlockedZones(zones, variantNode);
    if (static_cast<std::size_t>(index) >= zones.size())
        return nullptr;
    return zones[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Tree operations

void TData_Zone::Service(TServiceRequest &request) {
    // Kind 0 enters this zone and its node in the request and hands it to the children of
    // TargetNode; Kind 3 is handled from the zone's own node. Other kinds pass without effect.
    if (request.Kind == 0) {
        // The DIN 4108-2 reference values of the zone's type and region are the conversion's
        // (CalculateZone); the zone's own texts stay as typed.
        if (IZoneEditor *window = ZoneEditorOf(Editor))
            window->UpdateZoneForm();
        // The zone is taken from the tree, so ZoneNode must refer to a node that carries a zone
        // before a Kind 0 request arrives; anything else ends in the fatal assertion.
        TData_Zone *own = AsZone(NodeElement(ZoneNode));
        if (!own)
            kv::FatalAssert("zd", "SrcSim\\UForm_Zone", __LINE__);
        request.Zone = own;
        request.ZoneTreeNode = ZoneNode;
        ServiceChildren(request.TargetNode, request);
    } else if (request.Kind == 3) {
        HandleService(ZoneNode, request);
    }
}

// Compares the same class name that MakeDialog requests and IZoneEditor reports; the two places
// must stay in step.
bool TData_Zone::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == "TForm_Zone";
}

// The counter is only read here, since the window itself keeps it. With four windows open a fifth
// is refused with a message, and the caller receives nullptr.
kv::IEditorWindow *TData_Zone::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    if (OpenZoneWindows >= MaxZoneWindows) {
        kv::ShowMessage(
            "Can not open further Form !\n\rOpen Forms exceeds the limit. \n\nClose a Form.");
        return nullptr;
    }
    return kv::MakeEditorWindow("TForm_Zone", owner, *this, node);
}

// Complete display of a zone: settings first, then the result views. A window that is not a zone
// editor is a programming error here, unlike in RefreshDialog, which ignores it.
void TData_Zone::PutData(kv::IEditorWindow *window) {
    IZoneEditor *zoneWindow = ZoneEditorOf(window);
    if (!zoneWindow)
        kv::FatalAssert("pDialog", "SrcSim\\UForm_Zone", __LINE__);
    ShowZoneData(*zoneWindow, *this);
    zoneWindow->UpdateZoneForm();
    zoneWindow->ShowGeneralSummary();
    zoneWindow->ShowCarpetPlot();
}

// Shows the settings again without the summary and plot. ShowZoneData overwrites the working copy
// and hides OK, so edits not yet taken over are discarded.
void TData_Zone::RefreshDialog() {
    if (IZoneEditor *window = ZoneEditorOf(Editor))
        ShowZoneData(*window, *this);
}

void TData_Zone::CloseForm() {
    if (IZoneEditor *window = ZoneEditorOf(Editor))
        window->Close();
}

void TData_Zone::ChildrenChanged() {
    // The variant hears of it; the zone's own window is not refreshed here.
    NotifyParent(ZoneNode);
}

// A locked zone returns at once, so the elements below it are not calculated from here either.
// Otherwise the inputs are checked first, because the conversion should only see texts that
// passed.
void TData_Zone::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    ValidationMessages.clear();
    bool valid = true;
    CheckData(valid, ValidationMessages);
    // The conversion is skipped on this path, so ZoneData keeps the settings of the last valid
    // pass; InvalidInput is what marks them as outdated.
    if (!valid) {
        // A run must not use the old numbers without a word: the check of the next pass refuses
        // it with these findings.
        ZoneData.InvalidInput = ValidationMessages;
        AddMessage(kv::MessageKindWarning,
                   "WARNING !\tZone: " + NAME + " not recalculated (invalid input)");
        // Its elements follow their own inputs, so the check names only what is wrong.
        const TTextList findings = ValidationMessages;
        CalculateChildren(node);
        // Puts the zone's own findings back, whatever the calculation of the children did to the
        // list.
        ValidationMessages = findings;
        return;
    }
    // Removes the findings of an earlier failed pass; otherwise a zone corrected since then would
    // still be marked as invalid.
    ZoneData.InvalidInput.clear();
    ConvertToNumeric();
    TVariantData *variant = FindVariantData(node);
    // The pass works on the zone's inputs, not on the window's working copy. A visible OK button
    // means the two may differ, so the user is warned and the calculation goes on.
    if (IZoneEditor *window = ZoneEditorOf(Editor); window && window->OkVisible())
        AddMessage(kv::MessageKindWarning,
                   "WARNING !\tChanges from the input-form were not confirmed with <OK>! Check "
                   "form: " +
                       window->Caption());
    CalculateZone(0, ZoneData, variant);
    CalculateChildren(node);
}

// ---------------------------------------------------------------------------------------------
// Window transfer

void BindZoneControls(IZoneEditor *window) {
    // Passing nullptr clears the control of every real row, which releases the table from a
    // window. An empty control name also gives nullptr.
    std::vector<TKeywordDescr> &table = ZoneKeywordTable();
    for (std::size_t i = 0; i < ZoneKeywordRowCount; ++i) {
        const char *name = ZoneKeywordRows[i].Control;
        table[i].control = window && *name ? window->Control(name) : nullptr;
    }
}

void ShowZoneData(IZoneEditor &window, TData_Zone &zone) {
    // Filling controls would otherwise count as user edits and bring up the OK button. Suppression
    // lasts until the last step, so it also covers UpdateZoneForm and ZoneShown.
    window.SetSuppressChanges(true);
    // The assignment below also replaces the working copy's Editor with the zone's, so the pointer
    // is set aside and restored afterwards.
    kv::IEditorWindow *keepEditor = window.WorkingCopy().Editor;
    // The window's copy and the staging the rows bind take the zone's settings; its year series
    // stay where they are, and the window reads its results from the zone itself.
    AssignSettings(window.WorkingCopy(), zone);
    // The row targets point into the staging zone, not into the zone or the working copy. It must
    // be filled before the rows are written out, or the window would show the values of an earlier
    // zone.
    AssignSettings(ZoneStaging(), zone);
    window.WorkingCopy().Editor = keepEditor;
    // The table may still be bound to another zone window; without this step the values would go
    // to that window's controls.
    BindZoneControls(&window);
    ZoneSelectIndex = window.WorkingCopy().SELECT;
    ForEachRow(ZoneKeywordTable(), 0,
               [](TKeywordDescr &row) { ZoneDataIO().PutToControls(row, ZoneSelectIndex); });
    // Schedules and remarks have no keyword rows, so they are handed over directly from the zone.
    window.FillScheduleGrid(ZoneScheduleKind::Heating, zone.TThLines);
    window.FillScheduleGrid(ZoneScheduleKind::Cooling, zone.TTcLines);
    window.SetRemarkLines(zone.Remarks);
    // A zone without a node of its own borrows the window's node to find the variant name. A zone
    // "Office" in variant "Base" gives "Office  (Base)".
    window.SetCaption(window.WorkingCopy().GetName() + "  (" +
                      GetVariantName(zone.ZoneNode ? zone.ZoneNode : window.ZoneTreeNode()) + ")");
    window.SetOkVisible(false);
    window.UpdateZoneForm();
    window.ZoneShown();
    window.SetSuppressChanges(false);
}

namespace {
// Replaces the lines with grid rows 1 to count, seven cells from column 0 to 6 for each line. The
// count is passed by value, so it survives the clear even when the lines are the very vector it
// was taken from. A count of 0 leaves the lines empty.
void GridToLines(IZoneEditor &window, ZoneScheduleKind kind, std::vector<TScheduleLine> &lines,
                 std::size_t count) {
    lines.clear();
    for (std::size_t r = 1; r <= count; ++r) {
        std::vector<std::string> fields;
        for (int c = 0; c < 7; ++c)
            fields.push_back(window.ScheduleCell(kind, c, static_cast<int>(r)));
        lines.push_back(kv::ScheduleLineFromFields(fields, ZoneScheduleShape));
    }
}
} // namespace

// The count comes from the working copy because the grid cannot tell: with no lines it still shows
// one row below the titles, which would otherwise be read as a line.
void GridToHeatingLines(IZoneEditor &window, TData_Zone &zone) {
    GridToLines(window, ZoneScheduleKind::Heating, zone.TThLines,
                window.WorkingCopy().TThLines.size());
}

void GridToCoolingLines(IZoneEditor &window, TData_Zone &zone) {
    GridToLines(window, ZoneScheduleKind::Cooling, zone.TTcLines,
                window.WorkingCopy().TTcLines.size());
    zone.Remarks = window.RemarkLines();
}
