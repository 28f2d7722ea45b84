/*
 * Exercises an opaque wall element inside a project tree: its typed texts are converted into the
 * numeric record Data, Calculate prepares that record, and locks, service requests, editors and
 * layer replacement act around it. FakeOpakEditor stands in for the input window and counts the
 * calls it gets, so a test can see what the element asked of it. An element keeps a plain pointer
 * to its editor, and the editors here are locals, so a test that attaches one detaches it before
 * returning. The form count and the replace mode are globals that outlast a test and have to be
 * put back.
 */
#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/base/Text.h"
#include "core/opaque/OpaqueHooks.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/platform/Globals.h"
#include "core/zone/ZoneElement.h"

using namespace opaquetest;

namespace {

double D(Real v) { return static_cast<double>(v); }

class OpaqueElement : public Tree {
protected:
    // Fills a text list from the stored file, builds the folder from it and hands out the folder's
    // first element. The cast gives null if that first item is of another type. The windows used
    // by the tests hang below the element's own node.
    TBTopak *ReadFixture() {
        TTextList lines;
        EXPECT_TRUE(kv::ReadTextLines(Data / "south_wall.kvd", lines));
        kv::TreeNode *folder = ReadFolder(lines);
        return dynamic_cast<TBTopak *>(NodeElement(folder->Item(0)));
    }
    // Layer replacement is global state that two of the tests switch on and do not end themselves.
    // Ending it here, before the tree is torn down, keeps it from reaching the next test.
    void TearDown() override {
        kv::EndLayerReplacement();
        Tree::TearDown();
    }
};

// An editor that stands for the window: modified or not, counts what it is asked.
class FakeOpakEditor : public IOpakEditor {
public:
    std::string ClassName() const override { return OpakEditorClass; }
    std::string Caption() const override { return "Wall editor"; }
    bool IsModified() const override { return Modified; }
    void BringToFront() override {}
    void Close() override { ++Closed; }
    void RefreshData() override {}
    bool TakeOver() override { return true; }
    // The window holds every text of the default element, and its own sky factor.
    void StoreToElement(TBTopak &e) override {
        // The assignment below overwrites the whole element, so its node, editor pointer and flags
        // are carried over first; otherwise the element would lose its place in the tree and its
        // lock state.
        TBTopak texts = DefaultElement();
        texts.OwnNode = e.OwnNode;
        texts.Editor = e.Editor;
        texts.Flags = e.Flags;
        e = texts;
        e.FSKY = Fsky;
    }
    void LoadFromElement(TBTopak &) override { ++Loaded; }
    void UpdateForm() override { ++Updated; }
    void ShowResults() override { ++Shown; }
    void FillWindowGrid() override { ++WindowGrids; }
    // The inputs a test may preset: Modified drives the warning about unconfirmed changes, and
    // Fsky is the sky factor text that the store writes. The default 0.5 passes the element's
    // check.
    bool Modified = false;
    std::string Fsky = "0.5";
    int Closed = 0, Loaded = 0, Updated = 0, Shown = 0, WindowGrids = 0;
};

TEST_F(OpaqueElement, WindowAreaIsTakenFromTheElementOnce) {
    TBTopak *e = ReadFixture();
    e->UpdateNumericData();
    // Sections of 10 and 6 m2 with windows of 1.5 and 0.5 m2: 14 m2 of wall remain, shared
    // in proportion to the sections.
    EXPECT_NEAR(D(e->Data.WindowArea), 2, 1e-15);
    ASSERT_EQ(e->Data.Sections.size(), 2u);
    // Each section gives up window area by its share of the 16 m2: 10 - 1.25 = 8.75 and 6 - 0.75 =
    // 5.25, together the 14 m2 of remaining wall.
    EXPECT_NEAR(D(e->Data.Sections[0].Area), 10 - 2 * 10.0 / 16, 1e-15);
    EXPECT_NEAR(D(e->Data.Sections[1].Area), 6 - 2 * 6.0 / 16, 1e-15);
    EXPECT_EQ(e->Data.CurrentSection, 1);
    EXPECT_EQ(e->Data.Azimuth, 180);
    EXPECT_EQ(e->Data.Sections[1].Layers[1].ndx, 6);

    // A window locked by the user does not count; one locked through its parent does.
    NodeElement(e->OwnNode->Item(0))->Lock();
    NodeElement(e->OwnNode->Item(1))->LockByParent();
    e->UpdateNumericData();
    // Only the 0.5 m2 window is left. The sum is formed anew on each conversion; adding to the
    // earlier 2 m2 would show here.
    EXPECT_NEAR(D(e->Data.WindowArea), 0.5, 1e-15);
}

TEST_F(OpaqueElement, ConversionTruncatesDivisionsAndIsAllOrNothing) {
    TBTopak e = DefaultElement();
    e.Walls[0].Layers[0].ndx = "3.7";
    e.Walls[0].Layers[0].TLay = "2";
    e.UpdateNumericData();
    EXPECT_EQ(e.Data.Sections[0].Layers[0].ndx, 3);
    EXPECT_EQ(e.Data.Sections[0].Layers[0].TLay, 2);
    EXPECT_EQ(e.Data.WindowArea, 0); // no node, no windows
    const Real fsky = e.Data.FSky;
    // Only this text is unreadable. The sky factor and the division count set next are valid and
    // differ from the stored numbers, so a partly written record would be noticed.
    e.HSE = "x";
    e.FSKY = "0.7";
    e.Walls[0].Layers[0].ndx = "5";
    EXPECT_THROW(e.UpdateNumericData(), OpakConversionError);
    // A text that fails leaves the record as it was, the fields before it included.
    EXPECT_EQ(D(e.Data.FSky), D(fsky));
    EXPECT_EQ(e.Data.Sections[0].Layers[0].ndx, 3);
}

TEST_F(OpaqueElement, CalculatePreparesTheRecordAndInvalidatesResults) {
    TBTopak *e = AddElement(DefaultElement());
    // Set beforehand, so that the 0 found after the calculation must come from Calculate.
    variant->VarData.ResultsValid = 1;
    e->Calculate(e->OwnNode);
    EXPECT_EQ(variant->VarData.ResultsValid, 0);
    // The layer's resistance of 0.1 plus films of 0.4 and 0.05 gives 1 / 0.55, about 1.82.
    EXPECT_NEAR(D(e->Data.UValue), 1 / (0.1 + 0.45), 1e-12);
    EXPECT_EQ(e->Data.Sections[0].SubLayerCount, 3);
    EXPECT_TRUE(messages.Lines().empty());
}

TEST_F(OpaqueElement, SublayersStartAtTheZoneStartTemperature) {
    auto zone = std::make_unique<TNodeDescr>();
    zone->NodeType = NT_Zone;
    auto zoneElement = std::make_unique<TData_Zone>();
    zoneElement->ZoneData.T_INIT = 17.5L;
    // Ownership moves in two steps, the zone element into the descriptor and the descriptor into
    // the node. The start temperature is therefore set before, while the local pointer is still
    // valid.
    zone->Element = std::move(zoneElement);
    zoneNode->SetData(std::move(zone));
    TBTopak *e = AddElement(DefaultElement());
    e->Calculate(e->OwnNode);
    ASSERT_EQ(e->Data.Sections[0].SubLayers.size(), 3u);
    // Checks the last sublayer, so the temperature has to reach the far end of the grid. 17.5 is
    // exact in binary, which allows a comparison without tolerance.
    EXPECT_EQ(D(e->Data.Sections[0].SubLayers[2].TStart), 17.5);
}

TEST_F(OpaqueElement, LockedElementIsNotRecalculated) {
    TBTopak *e = AddElement(DefaultElement());
    e->Lock();
    e->Calculate(e->OwnNode);
    EXPECT_EQ(e->Data.Sections[0].Layers.size(), 1u);
    // An unlocked default element would show about 1.82 here; 0 means that no resistance was
    // worked out.
    EXPECT_EQ(D(e->Data.UValue), 0);
    EXPECT_EQ(e->Data.Name, "");
}

TEST_F(OpaqueElement, FailedRecalculationWritesOneWarningAndKeepsNoStaleNumbers) {
    TBTopak element = DefaultElement();
    // A conductivity of 0 converts without error, but Calculate rejects it as invalid input.
    // PrepareOpakRecord called directly is more lenient and treats such a layer as having no
    // resistance.
    element.Walls[0].Layers[0].Conductivity = "0";
    TBTopak *e = AddElement(element, "Bad wall");
    e->NAME = "Bad wall";
    e->Calculate(e->OwnNode);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text,
              "WARNING !\tExternal Element: Bad wall not recalculated (invalid input)");
    // The line is text only: although it begins with WARNING, it raises neither the error count
    // nor the warning count.
    EXPECT_EQ(messages.Errors().count + messages.Warnings().count, 0);
    EXPECT_EQ(D(e->Data.UValue), 0);
}

TEST_F(OpaqueElement, UnconfirmedEditorChangesAddOneWarningPerCalculation) {
    TBTopak *e = AddElement(DefaultElement());
    FakeOpakEditor editor;
    editor.Modified = true;
    e->Editor = &editor;
    e->Calculate(e->OwnNode);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text, "WARNING !\tChanges from the input-form were not "
                                        "confirmed with <OK>! Check form: Wall editor");
    // The editor is a local that dies at the end of the test, while the element lives on in the
    // tree until TearDown.
    e->Editor = nullptr;
}

TEST_F(OpaqueElement, EditorProtocol) {
    TBTopak *e = AddElement(DefaultElement());
    FakeOpakEditor editor;
    EXPECT_TRUE(e->DialogGood(&editor));
    EXPECT_FALSE(e->DialogGood(nullptr));
    TTextList found;
    EXPECT_TRUE(e->DialogValidData(found, &editor));
    // A factor of 3 lies outside the accepted range, so the check fails with a single finding.
    editor.Fsky = "3";
    EXPECT_FALSE(e->DialogValidData(found, &editor));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(e->FSKY, "0.33"); // the check ran on a temporary element
    editor.Fsky = "0.25";
    // Taking over the window's data also converts it: the number in Data follows without a
    // separate call to UpdateNumericData.
    e->GetData(&editor);
    EXPECT_EQ(D(e->Data.FSky), D(0.25L));
    e->PutData(&editor);
    // Loading the texts, updating the form and showing the results add up to three calls for one
    // PutData.
    EXPECT_EQ(editor.Loaded + editor.Updated + editor.Shown, 3);
    e->Editor = &editor;
    e->CloseForm();
    EXPECT_EQ(editor.Closed, 1);
    EXPECT_EQ(e->Editor, nullptr);

    // The number of open forms is a global. At 4 no further form is opened: the caller gets null
    // and the user one message box. It goes back to 0 at the end, so that later tests can open
    // forms.
    OpakFormCount = 4;
    EXPECT_EQ(e->MakeDialog(nullptr, e->OwnNode), nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text,
              "Can not open further Form !\n\rOpen Forms exceeds the limit. \n\nClose a Form.");
    OpakFormCount = 0;
}

// An editor whose user typed only the sky factor: like the window, it stores what was typed
// and leaves every other value of the record it is given as it is.
class TypedSkyOnlyEditor : public FakeOpakEditor {
public:
    void StoreToElement(TBTopak &e) override { e.FSKY = Fsky; }
};

// The check at OK reads what the OK would store, the element's own values beside the typed one;
// a blank record would lack the element's name, areas and layers and refuse every such OK.
TEST_F(OpaqueElement, TheOkCheckReadsTheElementBesideWhatWasTyped) {
    TBTopak *e = ReadFixture();
    const std::string sky = e->FSKY;
    TypedSkyOnlyEditor editor;
    const struct {
        const char *typed;
        bool valid;
    } cases[] = {{"0.5", true}, {"0.25", true}, {"3", false}, {"sky", false}};
    for (const auto &c : cases) {
        editor.Fsky = c.typed;
        TTextList found;
        // The text 3 is a number out of range and the text sky is no number at all; both end as
        // one finding and not as an exception that reaches the caller.
        EXPECT_EQ(e->DialogValidData(found, &editor), c.valid) << c.typed;
        // Only the typed field is named; none of the element's own values is.
        EXPECT_EQ(found.size(), c.valid ? 0u : 1u) << c.typed;
        EXPECT_EQ(e->FSKY, sky) << "the check ran on a copy";
    }
}

TEST_F(OpaqueElement, RefreshKindsAndLockRequests) {
    TBTopak *e = AddElement(DefaultElement());
    FakeOpakEditor editor;
    e->Editor = &editor;
    // The program lock serves as a marker: whether a request clears it tells which kinds release
    // the element. Kind 2 leaves it and kind 1 removes it.
    e->SetFlags(FlagLockedByProgram);
    TServiceRequest request;
    request.Kind = 2;
    request.TargetNode = e->OwnNode;
    e->Service(request);
    EXPECT_TRUE(e->IsLockedByProgram());
    request.Kind = 1;
    e->Service(request);
    EXPECT_FALSE(e->IsLockedByProgram());
    EXPECT_EQ(editor.Updated, 1);
    e->Editor = nullptr;
    // Kind 3 carries an action in Code, and code 6 locks the element. The editor is already
    // detached, so the lock request also has to work without one.
    request.Kind = 3;
    request.Code = 6;
    e->Service(request);
    EXPECT_TRUE(e->IsLocked());
}

TEST_F(OpaqueElement, FolderRecalculatesItsElementsUnlessLocked) {
    TBTopak *e = AddElement(DefaultElement());
    auto *folder = dynamic_cast<TVarFolder_opak *>(NodeElement(folderNode));
    folder->Lock();
    folder->Calculate(folderNode);
    // The element itself is not locked; the folder's own lock is enough to keep the calculation
    // from reaching it.
    EXPECT_EQ(D(e->Data.UValue), 0);
    folder->Unlock();
    folder->Calculate(folderNode);
    EXPECT_GT(D(e->Data.UValue), 0);
    // A refresh of kind 1 is not passed to the elements.
    e->SetFlags(FlagLockedByProgram);
    TServiceRequest request;
    request.Kind = 1;
    request.TargetNode = folderNode;
    folder->Service(request);
    EXPECT_TRUE(e->IsLockedByProgram());
    request.Kind = 0;
    folder->Service(request);
    EXPECT_FALSE(e->IsLockedByProgram());
}

TEST_F(OpaqueElement, ElementChangeRecalculatesTheFolder) {
    TBTopak *e = AddElement(DefaultElement());
    FakeOpakEditor editor;
    e->Editor = &editor;
    // Stands for a change among the element's windows. One call both refills the editor's window
    // grid and recalculates, so the U-value leaves 0 although the test never calls Calculate.
    e->ChildrenChanged();
    EXPECT_EQ(editor.WindowGrids, 1);
    EXPECT_GT(D(e->Data.UValue), 0);
    e->Editor = nullptr;
}

TEST_F(OpaqueElement, CollectTakesUnlockedElementsAndTheirUnlockedWindows) {
    TBTopak *fixture = ReadFixture(); // two windows
    TBTopak *locked = AddElement(DefaultElement(), "Locked");
    locked->Lock();
    NodeElement(fixture->OwnNode->Item(0))->Lock();
    std::vector<S_Var_BT_opak> copies;
    std::vector<S_Var_BT_opak *> pointers;
    std::vector<TTreeElement *> windows;
    CollectOpakElements(copies, pointers, zoneNode, windows);
    ASSERT_EQ(pointers.size(), 1u);
    // The pointer leads to the element's own record, not to an entry of copies, so what is written
    // through it lands in the element.
    EXPECT_EQ(pointers[0], &fixture->Data);
    EXPECT_EQ(copies.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], NodeElement(fixture->OwnNode->Item(1)));

    FakeOpakEditor editor;
    locked->Editor = &editor;
    RefreshOpakResultForms(zoneNode, variant);
    EXPECT_EQ(editor.Shown, 1); // a locked element's editor is refreshed too
    locked->Editor = nullptr;
}

TEST_F(OpaqueElement, LayerReplacementActsOnEverySectionAndKeepsThicknessesEqual) {
    TBTopak element = DefaultElement();
    // The thickness is typed as 0.240 while the material searched for has 0.24. The layer is still
    // replaced, so thicknesses are compared as numbers and not as texts.
    element.Walls = {Wall("6", {Layer("Brick", "0.240", "0.8", "1800", "1000"),
                                Layer("Plaster", "0.015", "0.7", "1400", "1000")}),
                     Wall("4", {Layer("Concrete", "0.24", "2.1", "2400", "1000"),
                                Layer("Brick", "0.015", "0.8", "1800", "1000")})};
    TBTopak *e = AddElement(element);
    e->Calculate(e->OwnNode);
    // The first set of values is the material to find, the second the one to put in its place,
    // both in the order name, thickness, conductivity, density, capacity.
    kv::PrepareLayerReplacement(FindVariantNode(e->OwnNode),
                                {"Brick", "0.24", "0.8", "1800", "1000"},
                                {"Lime brick", "0.3", "0.99", "1900", "880"});
    e->SaveSchichtTemp = 1;
    e->SetFlags(FlagLockedByProgram);
    e->ReplaceLayerMaterial(variant, OpakParentKind);
    EXPECT_FALSE(e->IsLockedByProgram());
    const TSchicht &replaced = e->Walls[0].Layers[0];
    EXPECT_EQ(replaced.Name, "Lime brick");
    EXPECT_EQ(replaced.Conductivity, "0.99");
    EXPECT_EQ(replaced.Capacity, "880");
    // Layer index 0 keeps one thickness in both sections; the brick of section 2 has another
    // thickness and stays.
    EXPECT_EQ(e->Walls[1].Layers[0].d, "0.3");
    EXPECT_EQ(e->Walls[1].Layers[0].Name, "Concrete");
    EXPECT_EQ(e->Walls[1].Layers[1].Name, "Brick");
    // The numbers follow at once.
    EXPECT_NEAR(D(e->Data.Sections[0].Layers[0].R), 0.3 / 0.99, 1e-12);
    EXPECT_EQ(e->Data.SaveLayerTemps, 1);

    // The same name with another case is not the old material.
    e->Walls[0].Layers[0] = Layer("brick", "0.24", "0.8", "1800", "1000");
    // The replacement prepared above is still active, so the changed name is the only reason why
    // this layer is left alone.
    e->ReplaceLayerMaterial(variant, OpakParentKind);
    EXPECT_EQ(e->Walls[0].Layers[0].Name, "brick");
}

TEST_F(OpaqueElement, WithoutReplaceModeOnlyLockAndLayerTemperaturesFollow) {
    TBTopak *e = AddElement(DefaultElement());
    kv::PrepareLayerReplacement(FindVariantNode(e->OwnNode),
                                {"Layer 1", "0.1", "1.0", "1000", "1000"},
                                {"X", "1", "1", "1", "1"});
    // Only the mode is switched off; the prepared material still bears the layer's name. The layer
    // must stay as it is because of the mode alone, and the null variant passed below is accepted
    // in this case.
    LayerReplaceMode = false;
    e->SetFlags(FlagLockedByProgram);
    e->SaveSchichtTemp = 0;
    // The text side holds 0 and the record 1, so the 0 found at the end must have been carried
    // over by the call.
    e->Data.SaveLayerTemps = 1;
    e->ReplaceLayerMaterial(nullptr, OpakParentKind);
    EXPECT_EQ(e->Walls[0].Layers[0].Name, "Layer 1");
    EXPECT_FALSE(e->IsLockedByProgram());
    EXPECT_EQ(e->Data.SaveLayerTemps, 0);
}

TEST_F(OpaqueElement, CopyLayerThicknessesFollowsTheFirstSection) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("6", {Layer("A", "0.2", "1"), Layer("B", "0.1", "1")}),
               Wall("4", {Layer("C", "0.3", "1"), Layer("D", "0.05", "1")})};
    // Copies by layer position: C goes from 0.3 to 0.2 and D from 0.05 to 0.1, while the materials
    // of the second section keep their names.
    e.CopyLayerThicknesses();
    EXPECT_EQ(e.Walls[1].Layers[0].d, "0.2");
    EXPECT_EQ(e.Walls[1].Layers[1].d, "0.1");
    EXPECT_EQ(e.Walls[1].Layers[1].Name, "D");
}

} // namespace
