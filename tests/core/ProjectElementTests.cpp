/*
 * Runs the opening, repairing and saving of whole projects against real files in a scratch folder.
 * The loading tests alter lines of a sample project, open it, and compare the messages, the
 * modified mark and the lines the tree would write back. The saving tests check which targets are
 * refused, that a failed write leaves the old file and the tree's knowledge of it alone, and that
 * the global save mark is set only during a save. Boxes and messages gather in the shared test
 * environment, so loops clear the boxes before each case.
 */
#include "ProjectTestSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <functional>

#include "TreeTestElement.h"
#include "core/base/FileIdentity.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

// Fixture hands out the sample's lines for a test to change in memory, and OpenLines writes them
// to the scratch folder and opens that copy. The sample itself is never touched, and the changed
// text still goes through the real file reader.
struct ProjectElement : ProjectEnv {
    std::vector<std::string> Fixture() {
        std::vector<std::string> lines;
        EXPECT_TRUE(kv::ReadTextLines(DataDir / "allkinds.kvd", lines));
        return lines;
    }
    std::unique_ptr<kv::ProjectTree> OpenLines(const std::vector<std::string> &lines) {
        const fs::path p = scratch / "p.kvd";
        WriteLines(p, lines);
        return OpenProject(p);
    }
    // Finds the first line that, once trimmed, starts with the given text. With no match it
    // returns the number of lines; callers use the result as an index at once, so the text they
    // ask for must be present.
    static size_t Find(const std::vector<std::string> &lines, const std::string &start) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (kv::Trim(lines[i]).rfind(start, 0) == 0)
                return i;
        return lines.size();
    }
};

// Plays the project's editor window and notes what the element asks of it. Modified starts as
// true, so the element finds input that has not been taken over yet, which the Calculate step of
// the window test relies on.
class ProjectWindow : public IProjectEditor {
public:
    std::string ClassName() const override { return "TFormProject"; }
    std::string Caption() const override { return "Project: House"; }
    bool IsModified() const override { return Modified; }
    void BringToFront() override {}
    void Close() override { ++Closed; }
    void RefreshData() override {}
    bool TakeOver() override { return true; }
    void ShowProjectData(const TProjectData &p) override { Shown = p.NAME; }
    void ShowCompareChart() override { ++Charts; }
    void StoreProjectData(TProjectData &p) override {
        // The blanks around the name and the empty first remark would show up any trimming or
        // dropping on the way into the element.
        p.NAME = " New name ";
        p.Remarks = {"", "line"};
    }
    bool Modified = true;
    int Closed = 0, Charts = 0;
    std::string Shown;
};

// Records whether the whole-project save was under way while it wrote.
class SaveProbe : public treetest::TestElement {
public:
    void WriteToList(kv::TreeNode *, TTextList &list, int) override {
        // Overwritten by each write, so the flag tells about the latest one only; a write outside
        // a save sets it back to false.
        SawSave = ProjectSaveInProgress;
        list.push_back("  // probe");
    }
    using TTreeElement::WriteToList;
    bool SawSave = false;
};

TEST_F(ProjectElement, ZoneReferenceMismatchIsSetToTheFirstZone) {
    std::vector<std::string> lines = Fixture();
    // The ID no longer fits the zone that ZONE1 names, so the wall's reference contradicts itself.
    lines[Find(lines, "IDZ_1")] = "        IDZ_1 = {22222222-2222-4222-8222-222222222222}";
    auto tree = OpenLines(lines);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->Modified());
    const auto texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "WARNING !\tZone-ID mismatch in ADJ wall (Party wall)");
    EXPECT_EQ(texts[1], "\t\tADJ wall is set to first zone");
    EXPECT_EQ(messages.Lines()[0].kind, 2);
    const std::vector<std::string> saved = ProjectFileLines(*tree);
    EXPECT_EQ(kv::Trim(saved[Find(saved, "ZONE1")]), "ZONE1 = 0");
    // Only IDZ_1 was changed, yet the repair resets both sides: ZONE2 goes to 0 as well, and IDZ_2
    // follows with the ID of that first zone.
    EXPECT_EQ(kv::Trim(saved[Find(saved, "ZONE2")]), "ZONE2 = 0");
    EXPECT_EQ(kv::Trim(saved[Find(saved, "IDZ_2")]),
              "IDZ_2 = {11111111-1111-4111-8111-111111111111}");
}

TEST_F(ProjectElement, AReferenceToANonExistentZoneIsSetToTheFirstZone) {
    std::vector<std::string> lines = Fixture();
    // Zones count from 0 and the wall's variant has two, so 5 names none.
    lines[Find(lines, "ZONE2")] = "        ZONE2 = 5";
    auto tree = OpenLines(lines);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->Modified());
    const auto texts = messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "WARNING !\tADJ wall (Party wall)references non-existent zone");
    const std::vector<std::string> saved = ProjectFileLines(*tree);
    EXPECT_EQ(kv::Trim(saved[Find(saved, "ZONE2")]), "ZONE2 = 0");
}

// The sample as it stands needs no repair, which shows that the warnings in the two tests above
// come from the altered lines.
TEST_F(ProjectElement, MatchingReferencesChangeNothing) {
    auto tree = OpenLines(Fixture());
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->Modified());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ProjectElement, HeaderValuesAreTrimmedAndEmptyRemarksKept) {
    std::vector<std::string> lines = Fixture();
    lines[Find(lines, "AUTHOR")] = "  AUTHOR   =   spaced   ";
    auto tree = OpenLines(lines);
    ASSERT_TRUE(tree);
    auto *p = dynamic_cast<TProjectData *>(NodeElement(tree->GetFirstNode()));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->AUTHOR, "spaced");
    const std::vector<std::string> saved = ProjectFileLines(*tree);
    // Compared untrimmed: an empty remark keeps its own line, with the blank after the equals
    // sign, and the second remark follows directly, so the order holds too.
    EXPECT_EQ(saved[Find(saved, "ANM")], "  ANM       = ");
    EXPECT_EQ(saved[Find(saved, "ANM") + 1], "  ANM       = second remark");
}

TEST_F(ProjectElement, TheProjectWindowProtocol) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    auto *p = dynamic_cast<TProjectData *>(NodeElement(root));
    ASSERT_TRUE(p);
    ProjectWindow w;
    EXPECT_TRUE(p->DialogGood(&w));
    EXPECT_FALSE(p->DialogGood(nullptr));
    p->PutData(&w);
    EXPECT_EQ(w.Shown, "Project");
    EXPECT_EQ(w.Charts, 1);
    p->GetData(&w);
    // GetData copies the name without trimming it.
    EXPECT_EQ(p->NAME, " New name "); // as typed
    EXPECT_EQ(p->Remarks, (kv::STRVECTOR_T{"", "line"}));
    TTextList msgs;
    EXPECT_TRUE(p->DialogValidData(msgs, &w));
    p->Editor = &w;
    // The window still reports unsaved input and its data is not taken over, so Calculate warns
    // and quotes the window's caption as the second line of the message.
    p->Calculate(root);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "WARNING !\tProject: Data from form not accepted:\r\nProject: House\r\n");
    p->CloseForm();
    EXPECT_EQ(w.Closed, 1);
    // The window is declared after the tree and dies first; the element must not keep a pointer to
    // it.
    p->Editor = nullptr;
    EXPECT_EQ(BoolToText(0), "0");
    EXPECT_EQ(BoolToText(1), "1");
}

TEST_F(ProjectElement, RefreshElementStatesRebuildsLockImagesAndRecalculates) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *variant = tree->GetFirstNode()->Item(0);
    auto *v = AsVariantData(NodeElement(variant));
    v->Lock();
    // An end hour of 0 is a value the refresh converts to 8760. Setting it after Lock shows that
    // the lock does not hold the conversion back.
    v->VarData.EndHour = 0;
    RefreshElementStates();
    EXPECT_EQ(variant->ImageIndex(), 15);
    kv::TreeNode *zone = variant->Item(0);
    // The zone was not locked itself; it takes the state from its variant, and its image differs
    // from the variant's.
    EXPECT_TRUE(NodeElement(zone)->IsLockedByParent());
    EXPECT_EQ(zone->ImageIndex(), 16);
    EXPECT_EQ(v->VarData.EndHour, 8760); // settings converted though locked
    // Without a project tree it does nothing.
    kv::SetCurrentProjectTree(nullptr);
    RefreshElementStates();
    RefreshAllVariants();
}

TEST_F(ProjectElement, SavingIntoTheTemplatesFolderIsRefused) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    const fs::path templates = scratch / "Templates";
    fs::create_directories(templates / "sub");
    // Begins with the same letters as the templates folder but is a different one, so comparing
    // the paths as plain text would refuse too much.
    fs::create_directories(scratch / "Templates2");
    // A second way into the templates folder, whose path does not mention it; the check has to
    // follow links.
    fs::create_directory_symlink(templates, scratch / "link");
    struct Case {
        fs::path target;
        bool refused;
    };
    const Case cases[] = {
        {templates / "template1.kvd", true},
        {templates / "sub" / "x.kvd", true},
        {scratch / "other" / ".." / "Templates" / "x.kvd", true},
        {scratch / "link" / "x.kvd", true},
        {scratch / "Templates2" / "x.kvd", false},
        {scratch / "x.kvd", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.string());
        ui.Clear();
        EXPECT_EQ(SaveProject(*tree, c.target, templates), !c.refused);
        // For a refused target this also shows that nothing was created before the refusal.
        EXPECT_EQ(fs::exists(c.target), !c.refused);
        EXPECT_EQ(ui.Boxes.size(), c.refused ? 1u : 0u);
        EXPECT_FALSE(ProjectSaveInProgress);
    }
    // A folder that does not exist: the save fails with a box and nothing is written.
    ui.Clear();
    EXPECT_FALSE(SaveProject(*tree, scratch / "none" / "x.kvd", templates));
    EXPECT_EQ(ui.Boxes.size(), 1u);
}

// The write of a save that fails, whether before its first byte or half way, says which file and
// why in the save's box, and leaves what the project knows of its file (the file it holds, its
// encoding) and that file as they were; a save that succeeds after it takes the new text's.
TEST_F(ProjectElement, AFailedWriteSaysWhyAndLeavesTheProjectsFileAsItWas) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    const fs::path templates = scratch / "Templates";
    const fs::path kept = scratch / "kept.kvd";
    ASSERT_TRUE(SaveProject(*tree, kept, templates));
    const std::string keptBytes = ReadBytes(kept);
    // The size limit case below allows 1024 bytes; a file larger than that makes the write break
    // off half way instead of succeeding.
    ASSERT_GT(keptBytes.size(), 1024u);
    // A copy, as the tree's own value is what each failed save might change.
    const kv::FileIdentity known = tree->FileOnDisk;
    ASSERT_TRUE(known.Known);
    ASSERT_EQ(tree->FileEncoding, kv::TextEncoding::Cp1252);
    // A letter outside Windows-1252: a save that succeeds makes the file UTF-8.
    static_cast<TProjectData *>(NodeElement(tree->GetFirstNode()))->NAME = "Haus \xCE\xA9";
    fs::create_directory(scratch / "folder");

    const auto setMode = [&kept](fs::perms mode) { fs::permissions(kept, mode); };
    const struct {
        const char *name;
        fs::path target;
        const char *reason;
        // Either may be left empty; an empty std::function tests as false and is skipped.
        std::function<void()> before, after;
        // The file size limit, 0 for none.
        rlim_t sizeLimit = 0;
    } cases[] = {
        {"a read-only file", kept, "The file is read-only.",
         [&] { setMode(fs::perms::owner_read | fs::perms::group_read); },
         [&] { setMode(fs::perms::owner_read | fs::perms::owner_write); }, 0},
        {"a folder that does not exist", scratch / "none" / "x.kvd", "The folder does not exist.",
         {}, {}, 0},
        {"the name of a folder", scratch / "folder", "The name belongs to a folder.", {}, {}, 0},
        {"a file larger than the system allows", kept,
         "The file is larger than the system allows.", {}, {}, 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.Clear();
        if (c.before)
            c.before();
        bool saved = true;
        {
            // Nothing is asserted while a limit holds: a test log written to a file would be cut.
            rlimit before{};
            ::getrlimit(RLIMIT_FSIZE, &before);
            if (c.sizeLimit) {
                rlimit limit = before;
                // Only the soft limit is lowered, and it may not exceed the hard one, hence the
                // minimum. With the hard limit untouched, the old value can be set back without
                // special rights.
                limit.rlim_cur = std::min(c.sizeLimit, before.rlim_max);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // The result is only stored here and checked once the limit is lifted.
            saved = SaveProject(*tree, c.target, templates);
            ::setrlimit(RLIMIT_FSIZE, &before);
        }
        // Runs before the checks, so the file is writable again for the next case whatever they
        // find.
        if (c.after)
            c.after();
        EXPECT_FALSE(saved);
        // Comparing the whole list shows there was exactly one box, holding the path and the
        // reason.
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Can not save project file: \r\n\n" +
                                                       c.target.string() + "\r\n\n" + c.reason});
        EXPECT_EQ(tree->FileOnDisk.File, known.File);
        EXPECT_EQ(tree->FileOnDisk.Size, known.Size);
        EXPECT_EQ(tree->FileOnDisk.Hash, known.Hash);
        EXPECT_EQ(tree->FileEncoding, kv::TextEncoding::Cp1252);
        // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
        EXPECT_TRUE(ReadBytes(kept) == keptBytes);
        EXPECT_FALSE(ProjectSaveInProgress);
        // No temporary file may be left in the scratch folder or below it.
        for (const auto &entry : fs::recursive_directory_iterator(scratch))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    ui.Clear();
    ASSERT_TRUE(SaveProject(*tree, kept, templates));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
    // The new name holds a letter Windows-1252 lacks, so the encoding changes now, with the first
    // save that succeeds, and not with the failed ones before it.
    EXPECT_EQ(tree->FileEncoding, kv::TextEncoding::Utf8Bom);
    const std::string written = ReadBytes(kept);
    // Size and hash are checked against the bytes read back from disk, so the tree knows the file
    // as it really is and not as it was before.
    EXPECT_EQ(tree->FileOnDisk.Size, written.size());
    EXPECT_EQ(tree->FileOnDisk.Hash, kv::IdentityOfBytes(kept, written).Hash);
}

TEST_F(ProjectElement, TheWholeProjectIsWrittenWhileTheSaveMarkIsSet) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *probeNode = tree->AddChild(tree->GetFirstNode(), "probe");
    auto record = std::make_unique<TNodeDescr>();
    auto probe = std::make_unique<SaveProbe>();
    // Ownership moves to the record and then to the node; this plain pointer stays valid as long
    // as the tree keeps the node.
    SaveProbe *pr = probe.get();
    record->Element = std::move(probe);
    probeNode->SetData(std::move(record));
    ASSERT_TRUE(SaveProject(*tree, scratch / "x.kvd", scratch / "Templates"));
    EXPECT_TRUE(pr->SawSave);
    EXPECT_FALSE(ProjectSaveInProgress);
    // Produces the same lines without a save, so the probe is written again and this time finds
    // the mark unset.
    ProjectFileLines(*tree);
    EXPECT_FALSE(pr->SawSave);
}

} // namespace
