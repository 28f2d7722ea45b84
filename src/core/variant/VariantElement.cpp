/*
 * Implements the tree element of a building variant: its editor window, the range checks of its
 * typed settings and its recalculation. A change below the variant enters through ChildrenChanged,
 * which runs Calculate and then an update pass through the installed hook. Calculate turns the
 * texts into VarData, refreshes the node and goes on to the children unless a lock or kept results
 * stop it. The free functions climb from a tree node to the variant that holds it, and the hook
 * falls back to the plain settings conversion.
 */
#include "core/variant/VariantElement.h"

#include <algorithm>
#include <filesystem>

#include "core/base/Text.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/UiPort.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantEditor.h"

TVariantData VariantTemplate;
int VariantCopyCounter = 1;
std::uint16_t OpenVariantWindows = 0;

TVariantData::TVariantData() : NAME("New Variant"), COMM("?") {}

// Clearing Editor keeps CloseForm and Calculate on the copy from acting on a window that belongs
// to the source.
TVariantData::TVariantData(const TVariantData &source, kv::TreeNode *node) : TVariantData(source) {
    VariantNode = node;
    Editor = nullptr;
}

// Kind 0 goes to the children of the request's target node, while kind 3 goes to the variant's own
// node whatever the target says. Other kinds are ignored. RefreshVariantNode relies on both
// routes.
void TVariantData::Service(TServiceRequest &request) {
    if (request.Kind == 0)
        ServiceChildren(request.TargetNode, request);
    else if (request.Kind == 3)
        HandleService(VariantNode, request);
}

bool TVariantData::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == "TFormVariant";
}

kv::IEditorWindow *TVariantData::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    // With four windows counted as open, a fifth is refused and the caller gets null.
    if (OpenVariantWindows > 3) {
        kv::ShowMessage("Can not open Variant-Form !\n\rOpen Variant-Forms exceeds the limit. "
                        "\n\nClose a Variant-Form.");
        return nullptr;
    }
    return kv::MakeEditorWindow("TFormVariant", owner, *this, node);
}

namespace {
IVariantEditor *VariantEditorOf(kv::IEditorWindow *window) {
    auto *w = dynamic_cast<IVariantEditor *>(window);
    // A null window casts to null, so the test ends at !w before ClassName is called on it.
    if (!w || window->ClassName() != "TFormVariant")
        kv::FatalAssert("pDialog", "SrcApp\\UVariant", 0);
    return w;
}
} // namespace

void TVariantData::GetData(kv::IEditorWindow *window) { VariantEditorOf(window)->StoreData(*this); }

void TVariantData::PutData(kv::IEditorWindow *window) {
    IVariantEditor *w = VariantEditorOf(window);
    w->ShowData(*this);
    w->ShowZoneResults();
}

// The controls are stored into a temporary variant, so checking a window leaves this element's own
// settings untouched, whether or not the input is accepted.
bool TVariantData::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    bool valid = true;
    IVariantEditor *w = VariantEditorOf(window);
    TVariantData temp;
    try {
        w->StoreData(temp);
    } catch (...) {
        // The check runs on what was taken before the failure, as the window expects.
    }
    temp.CheckData(valid, messages);
    return valid;
}

void TVariantData::CheckData(bool &valid, TTextList &messages) {
    // The dialog's check asks for the location rows as well; other callers can leave them out
    // through the last argument.
    CheckSettingRanges(valid, messages, true);
}

void TVariantData::CheckSettingRanges(bool &valid, TTextList &messages, bool location) const {
    // The count of tolerance hits is a whole number; the conversion reads it as one, so the check
    // does too (a text like 4.5 would otherwise pass here and fail to convert).
    CheckIntTextKey(valid, NITER, 1, "General/Simulation - No. tolerance criterion", "NITER",
                    messages, 99);
    // Each row points to a member rather than to a text, so one loop can read the setting from
    // this object through this->*r.text. A further numeric setting needs only a further row.
    struct Row {
        const std::string TVariantData::*text;
        const char *key;
        const char *label;
        Real minimum, maximum;
    };
    using V = TVariantData;
    const Row rows[] = {
        {&V::HRE, "HRE", "General/Simulation - Radiative heat transfer coefficient (outside) <hre>",
         0, 1000},
        {&V::HRI, "HRI", "General/Simulation - Radiative heat transfer coefficient (inside) <hri>",
         0, 1000},
        {&V::TEMULT, "TEMULT", "Climate Data - Temperature modification: Multiplication factor Te",
         -100, 100},
        {&V::TEADD, "TEADD", "Climate Data - Temperature modification: Addition factor Te", -100,
         100},
        {&V::HUMIDITY, "HUMIDITY", "Climate Data - Humidity modification: Constant humidity", 0,
         100},
        {&V::IDIRMULT, "IDIRMULT",
         "Climate Data - Radiation modification: Multiplication factor Idir", 0, 100},
        {&V::IDIFMULT, "IDIFMULT",
         "Climate Data - Radiation modification: Multiplication factor Idif", 0, 100},
        {&V::IDIRADD, "IDIRADD", "Climate Data - Radiation modification: Addition factor Idir", 0,
         1000},
        {&V::IDIFADD, "IDIFADD", "Climate Data - Radiation modification: Addition factor Idif", 0,
         1000},
        {&V::GROUNDREF, "GROUNDREF", "Climate Data - Ground Reflectance", 0, 1},
    };
    // The location is the variant's own only while the user sets it; otherwise the climate file
    // gives it, and its load judges it.
    const Row locationRows[] = {
        {&V::LAT, "LAT", "Climate Data - Latitude", 20, 65},
        {&V::LONG, "LONG", "Climate Data - Longitude", -20, 20},
        {&V::L0, "L0", "Climate Data - Ref. Meridian", -15, 15},
    };
    // CheckFloatKey takes the maximum before the minimum, the reverse of the order in Row.
    // GROUNDREF is thus passed as 1, 0 and a text of 1.2 lies outside its range.
    for (const Row &r : rows)
        CheckFloatKey(valid, this->*r.text, messages, r.label, r.key, r.maximum, r.minimum);
    if (location)
        for (const Row &r : locationRows)
            CheckFloatKey(valid, this->*r.text, messages, r.label, r.key, r.maximum, r.minimum);
    // A constant wind speed stands for the climate file's: held to the same range.
    if (FIX_SPEED == 1)
        CheckFloatKey(valid, WINDSPEED, messages,
                      "Climate Data - Wind speed modification: Constant wind speed", "WINDSPEED",
                      100, 0);
}

void TVariantData::CloseForm() {
    if (Editor && Editor->ClassName() == "TFormVariant")
        Editor->Close();
}

// The order matters: Calculate brings VarData and the children up to date, the update pass works
// on them, and only then are the window's table and report filled, so they show the new state.
// Without an open variant window just the calculation is done.
void TVariantData::ChildrenChanged() {
    auto *window = dynamic_cast<IVariantEditor *>(Editor);
    Calculate(VariantNode);
    CallRunVariantSimulation(FindVariantNode(VariantNode), false);
    if (window) {
        window->FillElementTable();
        window->WriteSummaryReport();
    }
}

// The conversion and the node refresh come before the exits, so VarData matches the texts even
// under a lock or when the results are kept. A null node gets the conversion and, if nothing is
// locked, the warning, but no refresh and no children.
void TVariantData::Calculate(kv::TreeNode *node) {
    TransferSimSettings(*this, VarData);
    if (node)
        RefreshVariantNode(node);
    if (IsAnyLock())
        return;
    // Kept results end the calculation here: the children are not calculated again and the form
    // warning is not given.
    if (node && kv::KeepResults(*this))
        return;
    // The calculation reads the element's members, so edits still waiting in the window have no
    // part in it; the warning tells the user so.
    if (Editor && Editor->ClassName() == "TFormVariant" && Editor->IsModified())
        AddCountedWarning("WARNING !\tVariant: Data from form not accepted: \r\n" +
                          Editor->Caption() + "\r\n");
    if (node)
        CalculateChildren(node);
}

TVariantData *AsVariantData(TTreeElement *element) { return dynamic_cast<TVariantData *>(element); }

// The climb starts at the node itself, so a variant's own node finds its own element. A null node,
// or one with no variant above it, gives null.
TVariantData *FindVariantData(kv::TreeNode *node) {
    for (kv::TreeNode *n = node; n; n = n->Parent())
        if (auto *v = AsVariantData(NodeElement(n)))
            return v;
    return nullptr;
}

kv::TreeNode *FindVariantNode(kv::TreeNode *node) {
    for (kv::TreeNode *n = node; n; n = n->Parent())
        if (AsVariantData(NodeElement(n)))
            return n;
    return nullptr;
}

// Unlike FindVariantData, which answers null, this treats a node outside every variant as a fatal
// error.
std::string GetVariantName(kv::TreeNode *node) {
    TVariantData *v = FindVariantData(node);
    if (!v)
        kv::FatalAssert("pVarData", "SrcApp\\UVariant", 0);
    return v->GetName();
}

void RefreshVariantNode(kv::TreeNode *node) {
    TVariantData *v = FindVariantData(node);
    if (!v)
        kv::FatalAssert("pVarData", "SrcApp\\UVariant", 0);
    // Two requests are sent: the first reaches the children of the given node, which may lie below
    // the variant's. The second needs no target, since Service sends kind 3 to VariantNode.
    TServiceRequest refresh;
    refresh.Kind = 0;
    refresh.TargetNode = node;
    refresh.Variant = v;
    refresh.StartNode = node;
    v->Service(refresh);
    TServiceRequest images;
    images.Kind = 3;
    images.Code = 5;
    v->Service(images);
}

void ResetCopyCounters() {
    VariantCopyCounter = 1;
    kwdeps::ResetElementCopyCounters();
    kwdeps::SetAskAllPending(true);
    kwdeps::SetCreateAllMissing(false);
}

namespace {
void DefaultUpdatePass(kv::TreeNode *variantNode, bool /*run*/) {
    // Until the engine's run entry is installed, an update pass is the settings conversion.
    if (TVariantData *v = FindVariantData(variantNode))
        TransferSimSettings(*v, v->VarData);
}
RunVariantSimulationHook runHook = &DefaultUpdatePass;
} // namespace

void SetRunVariantSimulationHook(RunVariantSimulationHook hook) {
    // A null hook restores the default, so runHook is never null and CallRunVariantSimulation can
    // call it unchecked.
    runHook = hook ? hook : &DefaultUpdatePass;
}

void CallRunVariantSimulation(kv::TreeNode *variantNode, bool run) {
    // FindVariantNode may have found nothing, as in ChildrenChanged; the pass is then skipped.
    if (!variantNode)
        return;
    runHook(variantNode, run);
}

std::vector<Real> VariantOutdoorTemperatures(const TVariantData *variant) {
    // Built from the hours in one go: a year of zeros overwritten at once, or a year of appends
    // each checking the room left, cost as much again as the copy itself.
    if (!variant)
        return std::vector<Real>(HoursPerYear, 0);
    const auto &climate = variant->VarData.Climate.Values();
    // The smaller count bounds the copy on both sides. A climate of 100 hours gives 100
    // temperatures, and the resize below adds zeros up to HoursPerYear, so the result has the same
    // length in every case.
    const std::size_t hours = std::min<std::size_t>(climate.size(), HoursPerYear);
    std::vector<Real> out;
    out.reserve(HoursPerYear);
    AssignHourValues(out, climate.data(), hours, [](const ClimateHour &c) { return c.Te; });
    out.resize(HoursPerYear, 0);
    return out;
}
