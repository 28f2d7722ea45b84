/*
 * Connects the shell's commands to the variants' data and to the element kinds' functions. Some
 * functions only pass a request on; others read the tree to tell whether a zone is referred to,
 * which messages to show again and what the status panel gets. A selection goes through
 * ShellShowVariantState, which either starts an update pass or brings back the kept messages. The
 * run and the panel are reached through two hooks kept in function statics: until one is set,
 * calls through it do nothing.
 */
#include "core/shell/ShellProject.h"

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/MessageList.h"
#include "core/project/ProjectElement.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {
// A static inside the function exists from the first call on, so the hook can be set even while
// other files' statics are still being built.
RunEntryFunc &RunHook() {
    static RunEntryFunc hook;
    return hook;
}

// A zone index of an element between zones, from the element or, for a kind kept as its block,
// from its own key line; -1 when there is none.
int ZoneIndexOf(TTreeElement *element, const char *key) {
    // Any key other than ZONE1 reads the second zone here, so callers must pass ZONE1 or ZONE2.
    if (auto *refs = dynamic_cast<IAdjZoneRefs *>(element))
        return std::string(key) == "ZONE1" ? refs->Zone1() : refs->Zone2();
    auto *generic = dynamic_cast<TGenericElement *>(element);
    if (!generic)
        return -1;
    // Depth inside sub-blocks of the element's block: a ZONE1 line between a BEGIN and its END
    // belongs to the inner block and is passed over; only lines at depth 0 count.
    int nested = 0;
    for (const std::string &line : generic->Body) {
        const std::string t = Trim(line);
        if (t.rfind("BEGIN ", 0) == 0)
            ++nested;
        else if (t.rfind("END ", 0) == 0)
            --nested;
        else if (nested == 0) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == key) {
                auto n = ParseInt(Trim(line.substr(eq + 1)));
                // The first match decides: a value that is no integer gives -1 like a missing key,
                // and -1 equals no zone's index.
                return n ? static_cast<int>(*n) : -1;
            }
        }
    }
    return -1;
}
} // namespace

void ShellRefreshStates() { RefreshElementStates(); }

void ShellUpdatePass(TreeNode *variantNode) {
    if (variantNode && FindVariantData(variantNode))
        CallRunVariantSimulation(variantNode, false);
}

void ShellRefreshSubtree(TreeNode *node) {
    if (node && FindVariantData(node))
        RefreshVariantNode(node);
}

void ShellCheckAdjZoneRefs() { CheckAdjWallZoneRefs(); }

void ShellResetCopyCounters() { ResetCopyCounters(); }

bool ShellZoneUsedByAdjacent(TreeNode *zoneNode) {
    TreeNode *variant = zoneNode ? zoneNode->Parent() : nullptr;
    if (!variant)
        return false;
    // The indexes count the unlocked zones in tree order.
    int index = -1, n = 0;
    TreeNode *folder = nullptr;
    for (std::size_t i = 0; i < variant->Count(); ++i) {
        TreeNode *child = variant->Item(i);
        const TNodeDescr *d = child->Data();
        if (!d)
            continue;
        if (d->NodeType == NT_AdjFolder && !folder)
            folder = child;
        if (d->NodeType == NT_Zone && d->Element && !d->Element->IsAnyLock()) {
            // With zones A, B (locked) and C, A gets 0 and C gets 1. A locked zone gets no index,
            // stays at -1 and ends in false below.
            if (child == zoneNode)
                index = n;
            ++n;
        }
    }
    if (index < 0 || !folder)
        return false;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        TTreeElement *element = NodeElement(folder->Item(i));
        if (element &&
            (ZoneIndexOf(element, "ZONE1") == index || ZoneIndexOf(element, "ZONE2") == index))
            return true;
    }
    return false;
}

void ShellShowVariantState(TreeNode *variantNode) {
    TVariantData *variant = FindVariantData(variantNode);
    if (!variant)
        return;
    if (!variant->VarData.ResultsValid) {
        ClearMessages();
        ShellUpdatePass(variantNode);
        return;
    }
    // A pass would end the results: the lines of the last one are shown again.
    if (!ShellShowVariantMessages(variantNode)) {
        // Nothing could be restored: the messages are cleared first, so lines of another variant
        // do not stand beside these counters.
        ClearMessages();
        ShowMessageCounts(variant->ErrorCount, variant->WarningCount, variant->NoteCount);
    }
}

bool ShellShowVariantMessages(TreeNode *variantNode) {
    TVariantData *variant = FindVariantData(variantNode);
    MessageList *list = TreeMessageList();
    if (!variant || !list || !variant->PassMessages.taken)
        return false;
    list->Restore(variant->PassMessages);
    return true;
}

StatusPanelInput StatusOfVariant(TreeNode *node) {
    StatusPanelInput in;
    TVariantData *v = FindVariantData(node);
    if (!v)
        return in;
    in.Errors = v->ErrorCount;
    in.Warnings = v->WarningCount;
    in.Notes = v->NoteCount;
    in.ClimateFile = v->TRYORT;
    in.ClimateMissing = v->ClimateMissing != 0;
    auto is = [](const std::string &text, Real value) {
        auto n = ParseReal(text);
        // Text that is no number counts as unchanged; otherwise the numbers are compared, so "0.5"
        // differs from a neutral factor of 1.
        return !n || *n == value;
    };
    in.ClimateManipulated = !is(v->TEMULT, 1) || !is(v->TEADD, 0) || !is(v->IDIRMULT, 1) ||
                            !is(v->IDIFMULT, 1) || !is(v->IDIRADD, 0) || !is(v->IDIFADD, 0) ||
                            v->FIX_RH || v->FIX_SPEED;
    const S_Variant_Data &r = v->VarData;
    // A step of 0 or less falls back to one hour.
    in.StepSeconds = r.StepSeconds > 0 ? r.StepSeconds : 3600;
    // The period is kept as list indexes (day 0 is the 1st, month 0 January).
    in.StartDay = v->STARTD + 1;
    in.StartMonth = v->STARTM + 1;
    in.StopDay = v->STOPD + 1;
    in.StopMonth = v->STOPM + 1;
    in.ResultsValid = r.ResultsValid != 0;
    in.ResultsStopped = r.ResultsStopped != 0;
    in.ResultHours = r.ResultHours;
    in.PeriodHours = r.EndHour - r.StartHour;
    in.CalcSeconds = r.CalcSeconds;
    in.HeatingEnergyWh = r.HeatingEnergy;
    in.CoolingEnergyWh = r.CoolingEnergy;
    return in;
}

namespace {
std::function<void(TreeNode *)> &StatusHook() {
    static std::function<void(TreeNode *)> hook;
    return hook;
}
} // namespace

void UpdateStatusPanel(TreeNode *node) {
    if (StatusHook())
        StatusHook()(node);
}

void SetStatusPanelHook(std::function<void(TreeNode *node)> hook) {
    StatusHook() = std::move(hook);
}

void SetRunEntryHook(RunEntryFunc hook) { RunHook() = std::move(hook); }

void CallRunEntry(TreeNode *variantNode, bool run) {
    if (variantNode && RunHook())
        RunHook()(variantNode, run);
}

TreeNode *VariantNodeOf(TreeNode *node) {
    if (!node || !node->Parent())
        return nullptr;
    // Stops at the node whose parent has no parent: from a wall in a zone it climbs to the zone,
    // then to the variant below the root. The root itself was turned away above.
    while (node->Parent() && node->Parent()->Parent())
        node = node->Parent();
    return node;
}

} // namespace kv
