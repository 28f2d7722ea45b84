#pragma once
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/TreeElement.h"

class TProjectData;

// What the project element asks of the project window beyond the common editor protocol.
class IProjectEditor : public kv::IEditorWindow {
public:
    // Copies the element into the window's working copy and controls.
    virtual void ShowProjectData(const TProjectData &project) = 0;
    virtual void ShowCompareChart() = 0;
    // Copies the window's controls into the element (no trimming; remark lines as in the memo).
    virtual void StoreProjectData(TProjectData &project) = 0;
};

// The element of the root node: the project's header texts and remark lines, the PROJECT block.
class TProjectData : public TTreeElement {
public:
    std::string NAME = "Project";
    std::string COMM = "?";
    std::string AUTHOR = "?";
    std::string DATE = "?";
    std::string ORDER;
    std::string COMPANY;
    std::string STREET;
    std::string ZIP;
    std::string LOCATION;
    std::string REMARK;
    kv::STRVECTOR_T Remarks;
    kv::TreeNode *ProjectNode = nullptr;

    TProjectData() = default;
    // Copies every member, then takes the first node of the current project tree as its node.
    TProjectData(const TProjectData &source);
    TProjectData &operator=(const TProjectData &) = default;
    ~TProjectData() override = default;

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *window) override;
    kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node) override;
    void GetData(kv::IEditorWindow *window) override;
    void PutData(kv::IEditorWindow *window) override;
    std::string GetName() override { return NAME; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    void WriteToList(TTextList &list, int depth) override;
    bool DialogValidData(TTextList &, kv::IEditorWindow *) override { return true; }
    void CloseForm() override;
    void ChildrenChanged() override {}
    void Calculate(kv::TreeNode *node) override;
};

// "0" or "1" for a truth value: the value's decimal digits.
std::string BoolToText(unsigned char value);

// Lock images, recalculation of the whole tree and an update pass of every variant.
void RefreshElementStates();
// An update pass of every variant, in tree order; nothing without a project tree.
void RefreshAllVariants();
// The variant nodes below the tree's first node.
void CollectVariantNodes(std::vector<kv::TreeNode *> &list);
// Repairs the zone references of the opaque elements between zones; warnings go to the message
// list.
void CheckAdjWallZoneRefs();

// Gives the loader the project's hooks (its header lines read into the root's element, the zone
// references repaired after a load) and the variant's. Done as the program starts.
void RegisterProjectKind();

// A zone that knows its stored identifier.
class IZoneIdentity {
public:
    virtual ~IZoneIdentity() = default;
    virtual std::string ZoneIdText() const = 0;
};

// An opaque element between zones as the zone-reference check sees it.
class IAdjZoneRefs {
public:
    virtual ~IAdjZoneRefs() = default;
    virtual std::string AdjName() const = 0;
    virtual int Zone1() const = 0;
    virtual int Zone2() const = 0;
    virtual std::string IdZone1() const = 0;
    virtual std::string IdZone2() const = 0;
    virtual void SetZones(int zone1, int zone2) = 0;
    virtual void SetZoneIds(const std::string &id1, const std::string &id2) = 0;
    // An element that names its zones by identity settles its indexes itself: true when both
    // identifiers now name zones of the variant (the check then leaves it alone).
    virtual bool ResolveByIdentity() { return false; }
    // The zones the element named were not found and the check above put it on the first zone
    // twice: it keeps which, so that a run's check names them rather than the two sides alike.
    virtual void NoteMissingZones(bool /*first*/, bool /*second*/) {}
};
