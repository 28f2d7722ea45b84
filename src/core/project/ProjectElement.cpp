/*
 * Keeps the root element of the project tree, and runs the two passes that go over the whole tree:
 * refreshing the variants and checking the zone references. The element hands service requests and
 * calculation on to its children, trades its texts with the project window and writes the PROJECT
 * block around its children's blocks. Reading goes the other way: hooks given to the loader fill
 * one collector from the header lines, copy it into the root's element and check the zone
 * references after the load. The writers and ReadProjectHeader must keep the same order of lines.
 */
#include "core/project/ProjectElement.h"

#include <memory>

#include "core/base/Numbers.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantBlock.h"
#include "core/variant/VariantElement.h"

// Each text is copied by hand, so a member added to the class must be added here too, or copies
// made by ReadProjectHeader would carry its default instead. The defaulted assignment differs: it
// takes the source's ProjectNode along.
TProjectData::TProjectData(const TProjectData &source) : TTreeElement(source) {
    NAME = source.NAME;
    COMM = source.COMM;
    AUTHOR = source.AUTHOR;
    DATE = source.DATE;
    ORDER = source.ORDER;
    COMPANY = source.COMPANY;
    STREET = source.STREET;
    ZIP = source.ZIP;
    LOCATION = source.LOCATION;
    REMARK = source.REMARK;
    Remarks = source.Remarks;
    // Without a current tree the node stays null; ReadProjectHeader sets it to the root being
    // loaded afterwards.
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    ProjectNode = tree ? tree->GetFirstNode() : nullptr;
}

// Kind 0 goes to the children of the request's own target node, while kind 3, which
// RefreshElementStates sends, is handled from the stored ProjectNode whatever target the request
// names. Other kinds are ignored.
void TProjectData::Service(TServiceRequest &request) {
    if (request.Kind == 0)
        ServiceChildren(request.TargetNode, request);
    else if (request.Kind == 3)
        HandleService(ProjectNode, request);
}

bool TProjectData::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == "TFormProject";
}

// The class name must stay the one that DialogGood, GetData, PutData and CloseForm compare with,
// or they would not take the window as the project's.
kv::IEditorWindow *TProjectData::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return kv::MakeEditorWindow("TFormProject", owner, *this, node);
}

// Window to element. The interface and the class name must both fit; a null window fails the cast
// and ends in the assertion as well.
void TProjectData::GetData(kv::IEditorWindow *window) {
    auto *w = dynamic_cast<IProjectEditor *>(window);
    if (!w || window->ClassName() != "TFormProject")
        kv::FatalAssert("pDialog", "SrcApp\\UProject", 879);
    w->StoreProjectData(*this);
}

void TProjectData::PutData(kv::IEditorWindow *window) {
    auto *w = dynamic_cast<IProjectEditor *>(window);
    if (!w || window->ClassName() != "TFormProject")
        kv::FatalAssert("pDialog", "SrcApp\\UProject", 861);
    w->ShowProjectData(*this);
    w->ShowCompareChart();
}

// Writes the header in the order ReadProjectHeader asks for it. Without a node the block counts as
// collapsed (EXPND 0) and holds no children.
void TProjectData::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind + "BEGIN PROJECT");
    list.push_back(ind + "  VERSION  = " + std::to_string(ProgramVersion));
    list.push_back(kv::KeyValueLine(ind + "  NAME     = ", NAME));
    list.push_back(ind + "  EXPND    = " + std::string(node && node->Expanded() ? "1" : "0"));
    list.push_back(kv::KeyValueLine(ind + "  COMM     = ", COMM));
    list.push_back(kv::KeyValueLine(ind + "  AUTHOR   = ", AUTHOR));
    list.push_back(kv::KeyValueLine(ind + "  DATE     = ", DATE));
    list.push_back(kv::KeyValueLine(ind + "  ORDER    = ", ORDER));
    list.push_back(kv::KeyValueLine(ind + "  COMPANY  = ", COMPANY));
    list.push_back(kv::KeyValueLine(ind + "  STREET   = ", STREET));
    list.push_back(kv::KeyValueLine(ind + "  ZIP      = ", ZIP));
    list.push_back(kv::KeyValueLine(ind + "  LOCATION = ", LOCATION));
    list.push_back(kv::KeyValueLine(ind + "  REMARK   = ", REMARK));
    // One line per remark, none for an empty list; the reader takes ANM lines until another key
    // follows.
    for (const std::string &r : Remarks)
        list.push_back(kv::KeyValueLine(ind + "  ANM       = ", r));
    if (node)
        WriteChildren(node, list, depth);
    list.push_back(ind + "END PROJECT");
    list.push_back(ind);
}

// Writes a fresh project that uses none of this element's members: a fixed name, expanded, empty
// header values and one default variant.
void TProjectData::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind + "BEGIN PROJECT");
    list.push_back(ind + "  VERSION  = " + std::to_string(ProgramVersion));
    list.push_back(ind + "  NAME     = Project");
    list.push_back(ind + "  EXPND    = 1");
    for (const char *key :
         {"  COMM     = ", "  AUTHOR   = ", "  DATE     = ", "  ORDER    = ", "  COMPANY  = ",
          "  STREET   = ", "  ZIP      = ", "  LOCATION = ", "  REMARK   = "})
        list.push_back(ind + key);
    {
        // A temporary element with default values, needed just long enough to append its block
        // inside the project's.
        TVariantData variant;
        variant.WriteToList(list, depth);
    }
    list.push_back(ind + "END PROJECT");
    list.push_back(ind);
}

void TProjectData::CloseForm() {
    if (Editor && Editor->ClassName() == "TFormProject")
        Editor->Close();
}

// Edits still waiting in the window are not fetched: the user is warned, and the calculation goes
// on with the values stored in the element. A null node leaves the children uncomputed.
void TProjectData::Calculate(kv::TreeNode *node) {
    if (Editor && Editor->ClassName() == "TFormProject" && Editor->IsModified())
        AddCountedWarning("WARNING !\tProject: Data from form not accepted:\r\n" +
                          Editor->Caption() + "\r\n");
    if (node)
        CalculateChildren(node);
}

// Other values are not folded to 1: 5 gives "5".
std::string BoolToText(unsigned char value) { return std::to_string(static_cast<int>(value)); }

void RefreshAllVariants() {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    if (!tree)
        return;
    kv::TreeNode *root = tree->GetFirstNode();
    if (!root)
        return;
    // Events may be let through after each variant, so a long update does not hold up the windows
    // until the last one.
    for (size_t i = 0; i < root->Count(); ++i) {
        CallRunVariantSimulation(root->Item(i), false);
        kv::PieceOfWorkDone();
    }
}

void RefreshElementStates() {
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    if (!tree)
        return;
    kv::TreeNode *root = tree->GetFirstNode();
    if (!root || !NodeElement(root))
        return;
    // A building of many rooms is computed in pieces, with the windows repainted between them;
    // nothing the events let through meanwhile replaces or frees the project being computed.
    const kv::EventsBetweenPieces pieces;
    // With kind 3 the root's Service passes this on to HandleService with its ProjectNode. It goes
    // out before the calculation and the variant runs, so those meet the states it has set.
    TServiceRequest request;
    request.Kind = 3;
    request.Code = 5;
    request.TargetNode = root;
    request.OriginNode = root;
    NodeElement(root)->Service(request);
    kv::PieceOfWorkDone();
    NodeElement(root)->Calculate(root);
    kv::PieceOfWorkDone();
    RefreshAllVariants();
}

// The list is emptied first, so a missing tree or root leaves it empty rather than with old nodes.
// A child of the root that is no variant is a fatal error, not skipped.
void CollectVariantNodes(std::vector<kv::TreeNode *> &list) {
    list.clear();
    kv::ProjectTree *tree = kv::CurrentProjectTree();
    kv::TreeNode *root = tree ? tree->GetFirstNode() : nullptr;
    if (!root)
        return;
    for (size_t i = 0; i < root->Count(); ++i) {
        kv::TreeNode *n = root->Item(i);
        if (!AsVariantData(NodeElement(n)))
            kv::FatalAssert("pVariant", "SrcApp\\UProject", 137);
        list.push_back(n);
    }
}

namespace {

// A generic opaque element between zones: its references are key lines of its kept block.
class GenericAdjRefs : public IAdjZoneRefs {
public:
    // Only a reference is kept and the setters edit the element's Body in place, so the adapter
    // must not outlive the element.
    explicit GenericAdjRefs(TGenericElement &e) : e_(e) {}
    std::string AdjName() const override {
        std::string n = Value("NAME");
        return n.empty() ? e_.Name : n;
    }
    // A missing or unreadable number comes back as -1, which fails the range check in
    // CheckAdjWallZoneRefs and so counts as a missing zone.
    int Zone1() const override { return Int("ZONE1"); }
    int Zone2() const override { return Int("ZONE2"); }
    std::string IdZone1() const override { return Value("IDZ_1"); }
    std::string IdZone2() const override { return Value("IDZ_2"); }
    void SetZones(int z1, int z2) override {
        Set("ZONE1", std::to_string(z1));
        Set("ZONE2", std::to_string(z2));
    }
    void SetZoneIds(const std::string &id1, const std::string &id2) override {
        Set("IDZ_1", id1);
        Set("IDZ_2", id2);
    }

private:
    // Own key lines only: nested blocks (wall sections, windows) are passed by.
    template <class F> bool Visit(const std::string &key, F f) const {
        // Depth below the element's own level. With "BEGIN X", "ZONE1 = 3", "END X" the count is 1
        // at the key line, which is passed by. Body must therefore not contain the element's own
        // BEGIN line, or its own keys would be passed by too.
        int nested = 0;
        for (std::string &line : e_.Body) {
            const std::string t = kv::Trim(line);
            if (t.rfind("BEGIN ", 0) == 0)
                ++nested;
            else if (t.rfind("END ", 0) == 0)
                --nested;
            else if (nested == 0) {
                // The first "=" splits the line, so a value may contain more of them. The position
                // is taken in the untrimmed line, as the callbacks cut that one.
                size_t eq = line.find('=');
                if (eq != std::string::npos &&
                    kv::Trim(std::string_view(line).substr(0, eq)) == key) {
                    // The callback gets the stored line itself and may rewrite it, which is how
                    // Set works; the first match ends the search.
                    f(line, eq);
                    return true;
                }
            }
        }
        return false;
    }
    std::string Value(const std::string &key) const {
        std::string v;
        Visit(key, [&](std::string &line, size_t eq) {
            v = kv::Trim(std::string_view(line).substr(eq + 1));
        });
        return v;
    }
    int Int(const std::string &key) const {
        auto n = kv::ParseInt(Value(key));
        return n ? static_cast<int>(*n) : -1;
    }
    // Keeps the line up to and including its "=": "  ZONE1 = 3" set to "0" becomes "  ZONE1 = 0".
    // A key without a line is not added.
    void Set(const std::string &key, const std::string &value) {
        Visit(key,
              [&](std::string &line, size_t eq) { line = line.substr(0, eq + 1) + " " + value; });
    }
    TGenericElement &e_;
};

// Null, or an element that carries no zone identity, gives an empty text.
std::string ZoneIdOf(TTreeElement *zone) {
    if (auto *z = dynamic_cast<IZoneIdentity *>(zone))
        return z->ZoneIdText();
    return {};
}

// The unlocked zones of a variant in tree order: the list the zone indexes refer to.
std::vector<TTreeElement *> CollectZones(kv::TreeNode *variantNode) {
    std::vector<TTreeElement *> zones;
    for (size_t i = 0; i < variantNode->Count(); ++i) {
        kv::TreeNode *n = variantNode->Item(i);
        TNodeDescr *d = n->Data();
        // Locked zones are left out and so shift the indexes: with A, B locked and C, zone C has
        // index 1. The pointers are borrowed; the nodes keep the elements.
        if (d && d->NodeType == NT_Zone && d->Element && !d->Element->IsAnyLock())
            zones.push_back(d->Element.get());
    }
    return zones;
}

} // namespace

// Each element gets three chances in turn: it settles its zones by identity, or its indexes are in
// range and the stored identifiers agree, or both sides are put on the first zone with a warning.
// Runs as the loader's hook after a load, when the variants and their folders are in the tree.
void CheckAdjWallZoneRefs() {
    std::vector<kv::TreeNode *> variants;
    CollectVariantNodes(variants);
    for (kv::TreeNode *vn : variants) {
        // A locked variant takes no part: its zones are locked with it, so every reference of
        // its elements would look broken, and setting them to a first zone (or to "NONE") would
        // spoil the variant the user meant to keep as it is.
        if (TTreeElement *v = NodeElement(vn); v && v->IsAnyLock())
            continue;
        std::vector<TTreeElement *> zones = CollectZones(vn);
        kv::TreeNode *folder = nullptr;
        for (size_t i = 0; i < vn->Count() && !folder; ++i) {
            TNodeDescr *d = vn->Item(i)->Data();
            if (d && d->NodeType == NT_AdjFolder)
                folder = vn->Item(i);
        }
        if (!folder)
            kv::FatalAssert("pADJfolder", "SrcApp\\UProject", 189);
        for (size_t i = 0; i < folder->Count(); ++i) {
            TTreeElement *e = NodeElement(folder->Item(i));
            if (!e)
                kv::FatalAssert("adjBT", "SrcApp\\UProject", 206);
            // An open window would go on showing the old zones, so it is closed before the
            // references may change.
            if (e->Editor)
                e->Editor->Close();
            // Holds the adapter for a generic element during this turn of the loop. Being set also
            // marks the kept block further down, where the identifiers have to be written too.
            std::unique_ptr<IAdjZoneRefs> owned;
            IAdjZoneRefs *refs = dynamic_cast<IAdjZoneRefs *>(e);
            if (!refs) {
                auto *g = dynamic_cast<TGenericElement *>(e);
                if (!g || g->NodeType != NT_AdjElement)
                    kv::FatalAssert("adjBT", "SrcApp\\UProject", 206);
                owned = std::make_unique<GenericAdjRefs>(*g);
                refs = owned.get();
            }
            // The adapter does not override this, so generic elements go on to the index check.
            if (refs->ResolveByIdentity())
                continue;
            const int count = static_cast<int>(zones.size());
            const int z1 = refs->Zone1(), z2 = refs->Zone2();
            const std::string first = count > 0 ? ZoneIdOf(zones[0]) : std::string("NONE");
            // With no zones the count is 0 and the other branch is taken, so indexing the list
            // here is within bounds.
            if (z1 >= 0 && z1 < count && z2 >= 0 && z2 < count) {
                // One side that disagrees is enough to reset both, as the indexes no longer point
                // at the zones the element was saved with.
                if (refs->IdZone1() != ZoneIdOf(zones[static_cast<size_t>(z1)]) ||
                    refs->IdZone2() != ZoneIdOf(zones[static_cast<size_t>(z2)])) {
                    refs->SetZones(0, 0);
                    refs->SetZoneIds(first, first);
                    if (kv::ProjectTree *t = kv::CurrentProjectTree())
                        t->SetModified(true);
                    AddMessage(2,
                               "WARNING !\tZone-ID mismatch in ADJ wall (" + refs->AdjName() + ")");
                    AddMessage(2, "\t\tADJ wall is set to first zone");
                }
            } else {
                // With three zones, indexes 1 and 5 give (false, true): only the second side is
                // noted as missing.
                refs->NoteMissingZones(z1 < 0 || z1 >= count, z2 < 0 || z2 >= count);
                refs->SetZones(0, 0);
                // A kept block is written as read, so it gets the identifiers the element's own
                // writer would take from the first zone.
                if (owned)
                    refs->SetZoneIds(first, first);
                if (kv::ProjectTree *t = kv::CurrentProjectTree())
                    t->SetModified(true);
                AddMessage(2, "WARNING !\tADJ wall (" + refs->AdjName() +
                                  ")references non-existent zone");
                AddMessage(2, "\t\tADJ wall is set to first zone");
            }
        }
    }
}

namespace {

// The reader's collecting element for the PROJECT header; one for the whole program.
TProjectData &ProjectCollector() {
    // Built at the first call; its texts then stay until the next header overwrites them.
    static TProjectData collector;
    return collector;
}

// The header lines after NAME and EXPND, at the reader's position, into the root's element.
std::unique_ptr<TTreeElement> ReadProjectHeader(kv::TreeNode *root) {
    // The lines are read one after another, so these calls must keep the order in which
    // WriteToList writes the keys.
    TProjectData &c = ProjectCollector();
    // The NAME line has been consumed by now, and the root node carries its text.
    c.NAME = root->Text();
    c.COMM = ReadKeyValue("COMM");
    c.AUTHOR = ReadKeyValue("AUTHOR");
    c.DATE = ReadKeyValue("DATE");
    c.ORDER = ReadKeyValue("ORDER");
    c.COMPANY = ReadKeyValue("COMPANY");
    c.STREET = ReadKeyValue("STREET");
    c.ZIP = ReadKeyValue("ZIP");
    c.LOCATION = ReadKeyValue("LOCATION");
    c.REMARK = ReadKeyValue("REMARK");
    // The collector outlives a load, so the remarks of an earlier project would otherwise be kept
    // and added to.
    c.Remarks.clear();
    while (NextLineHasKey("ANM"))
        c.Remarks.push_back(ReadKeyValue("ANM"));
    auto project = std::make_unique<TProjectData>(c);
    // The copy constructor took the first node of the current tree, which need not be the root
    // being read here.
    project->ProjectNode = root;
    return project;
}

// The project and the variants are read by every load, whoever starts the program or a test.
[[maybe_unused]] const bool ProjectKindRegistered = (RegisterProjectKind(), true);

} // namespace

// Called while the static objects are initialised, through ProjectKindRegistered, so the hooks are
// in place before main starts.
void RegisterProjectKind() {
    TLoadKindHooks project;
    project.New = [] { return std::unique_ptr<TTreeElement>(std::make_unique<TProjectData>()); };
    project.ReadHeader = &ReadProjectHeader;
    // The variant is a registered kind from the first load on (pasted variants read through it).
    project.BeforeLoad = &RegisterVariantKind;
    project.AfterLoad = &CheckAdjWallZoneRefs;
    SetLoadKindHooks(NT_Project, std::move(project));
    RegisterVariantLoadHooks();
}
