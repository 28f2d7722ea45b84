/*
 * Writes project files into a scratch folder, most of them the default project's lines with one
 * change, and checks what loading makes of them: the tree, the boxes shown and the state left
 * behind. OpenProjectFile and NewProjectTree fill a tree the test owns, while OpenProject and
 * CreateNewProject return a new one that becomes current only on success. The reader works on
 * global lines and a global node stack, which must be empty again after each load. One test drives
 * that reader by hand, and the last two look at the climate year a variant loads.
 */
#include "ProjectTestSupport.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"

using namespace projtest;

namespace {

// The lines below move up by one, so the reader meets the next line where it expected the removed
// one.
void Remove(std::vector<std::string> &l, const std::string &start) {
    l.erase(l.begin() + static_cast<long>(FindLine(l, start)));
}
// The new text replaces the whole line with its indentation, and the number of lines stays the
// same.
void Replace(std::vector<std::string> &l, const std::string &start, const std::string &with) {
    l[FindLine(l, start)] = with;
}

// One way to spoil the default project and the box that must end the load.
struct Damage {
    const char *name;
    std::function<void(std::vector<std::string> &)> change;
    // Answers given in turn to the questions asked on the way; empty where no question is
    // expected.
    std::vector<kv::MsgAnswer> answers;
    const char *title;   // title of the box that ends the load ("" plain box)
    // Only the end is compared because the text before it may hold the file path and the line.
    const char *message; // the box text ends with this
    bool loads;          // the load succeeds (the box is a note)
};

struct Loading : ProjectEnv {
    // Without a name of its own, each call overwrites the same p.kvd, so a test can write one case
    // after another.
    fs::path WriteProject(const std::vector<std::string> &lines,
                          const std::string &name = "p.kvd") {
        fs::path p = scratch / name;
        WriteLines(p, lines);
        return p;
    }
};

TEST_F(Loading, EveryReaderMessageOfADamagedFileIsShownAndTheLoadFails) {
    const std::vector<Damage> cases = {
        {"header key missing",
         [](auto &l) { Remove(l, "COMM     ="); },
         {},
         "ERROR: Open Project",
         "the definition of COMM will be expected !",
         false},
        {"header keys exchanged",
         [](auto &l) { std::swap(l[FindLine(l, "DATE")], l[FindLine(l, "ORDER")]); },
         {},
         "ERROR: Open Project",
         "the definition of DATE will be expected !",
         false},
        {"END PROJECT missing",
         [](auto &l) { Remove(l, "END PROJECT"); },
         {},
         "ERROR: Open Project",
         "END PROJECT expected !",
         false},
        {"text ends inside a block",
         [](auto &l) { l.resize(FindLine(l, "TRYORT") + 1); },
         {},
         "ERROR: Open Project",
         "before the block VARIANT begun at line 14 is complete !",
         false},
        {"variant key without fallback missing",
         [](auto &l) { Remove(l, "STARTD"); },
         {},
         "ERROR: Open Project",
         "the definition of STARTD will be expected !",
         false},
        {"FIX_INC not an integer",
         [](auto &l) { Replace(l, "FIX_INC", "  FIX_INC   = x"); },
         {},
         "ERROR: Open Project",
         "an integer value of FIX_INC will be expected !",
         false},
        {"ITER not an integer",
         [](auto &l) { Replace(l, "ITER ", "  ITER      = 1.5"); },
         {},
         "ERROR: Open Project",
         "an integer value of ITER will be expected !",
         false},
        {"unknown block keyword",
         [](auto &l) { Replace(l, "BEGIN ADJOPAK_FOLDER", "  BEGIN GARAGE"); },
         {},
         "ERROR: Open Project",
         "  (GARAGE)",
         false},
        {"folder END missing",
         [](auto &l) { Remove(l, "END ADJOPAK_FOLDER"); },
         {},
         "ERROR: Open Project",
         "END ADJOPAK_FOLDER expected !",
         false},
        {"zone END missing",
         [](auto &l) { Remove(l, "END NODE_ZONE"); },
         {},
         "ERROR: Open Project",
         "END NODE_ZONE expected !",
         false},
        {"variant NAME missing",
         [](auto &l) { Remove(l, "NAME      = Building"); },
         {},
         "ERROR: Open Project",
         "expected !",
         false},
        {"variant BEGIN missing",
         [](auto &l) { Remove(l, "BEGIN VARIANT"); },
         {},
         "ERROR: Open Project",
         "END PROJECT expected !",
         false},
        {"guarded key missing, new line refused",
         [](auto &l) { Remove(l, "OBJECT"); },
         {kv::MsgAnswer::No},
         "ERROR: Open Project",
         "the definition of OBJECT will be expected !",
         false},
        {"text after the project block",
         [](auto &l) { l.push_back("garbage"); },
         {},
         "",
         "not usable text exist!",
         true},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from undamaged lines, a cleared box list and a new tree, so no damage
        // adds to that of the case before.
        std::vector<std::string> lines = DefaultProjectLines();
        c.change(lines);
        const fs::path p = WriteProject(lines);
        ui.Clear();
        ui.Answers.assign(c.answers.begin(), c.answers.end());
        kv::ProjectTree tree;
        const bool ok = OpenProjectFile(tree, p);
        EXPECT_EQ(ok, c.loads);
        ASSERT_FALSE(ui.Boxes.empty());
        // The last box is the one that ends the load. A question may come before it, as when the
        // new OBJECT line is refused.
        const auto &box = ui.Boxes.back();
        EXPECT_EQ(box.Title, c.title);
        const std::string text = box.Text;
        const std::string tail = c.message;
        // The length is checked first: with a text shorter than the tail, the subtraction would
        // wrap round and compare would throw.
        EXPECT_TRUE(text.size() >= tail.size() &&
                    text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << text;
        if (!c.loads) {
            // A failed load takes away the nodes it had already made instead of leaving half a
            // project.
            EXPECT_EQ(tree.Count(), 0u);
        }
        // Holds after success as well as failure; left-over lines or nodes would reach into the
        // next load.
        EXPECT_TRUE(ReaderNodeStack.empty());
        EXPECT_TRUE(ReaderLines.empty());
    }
}

TEST_F(Loading, AReaderMessageNamesTheFileAndTheLine) {
    std::vector<std::string> lines = DefaultProjectLines();
    Remove(lines, "COMM     =");
    const fs::path p = WriteProject(lines);
    kv::ProjectTree tree;
    EXPECT_FALSE(OpenProjectFile(tree, p));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // Here the whole text is compared, which the table of damages leaves out.
    EXPECT_EQ(ui.Boxes[0].Text, "In File  \r\n\n" + p.string() + "\r\n\n" + "at line: 5\r\n\n" +
                                    "the definition of COMM will be expected !");
    EXPECT_EQ(ui.Boxes[0].Icon, kv::MsgIcon::Error);
}

TEST_F(Loading, TheTrailingTextNoteNamesTheLineIndex) {
    std::vector<std::string> lines = DefaultProjectLines();
    lines.push_back("garbage");
    const fs::path p = WriteProject(lines);
    kv::ProjectTree tree;
    EXPECT_TRUE(OpenProjectFile(tree, p));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    // The index counts from 0: were "garbage" the 30th line, the note would say 29. It is only a
    // note, so the load still succeeds.
    EXPECT_EQ(ui.Boxes[0].Text, "In file \r\n\n" + p.string() + "\r\n\n" +
                                    "at line: " + std::to_string(lines.size() - 1) + "\r\n\n" +
                                    "not usable text exist!");
}

// The file's version is compared with the program's 40904. An equal one loads without a question,
// an older or unreadable one asks whether to refresh, and a newer one is refused without asking.
TEST_F(Loading, VersionQuestions) {
    struct Case {
        const char *versionLine; // nullptr: no VERSION line
        kv::MsgAnswer answer;
        bool loads;
        bool asked;
        // The number split into 4, 08 and 00, so 40800 shows as 4.08.00. A missing or unreadable
        // number shows as 0.00.00.
        std::string shownVersion;
        // Agreeing to the refresh marks the project as modified, since the file on disk is still
        // the old one.
        bool modified;
    };
    const Case cases[] = {
        {"  VERSION  = 40904", kv::MsgAnswer::Yes, true, false, "", false},
        {nullptr, kv::MsgAnswer::Yes, true, true, "0.00.00", true},
        {nullptr, kv::MsgAnswer::No, false, true, "0.00.00", false},
        // The line is given back and read again as the NAME line, which it is not.
        {"  VERSION  = abc", kv::MsgAnswer::Yes, false, true, "0.00.00", false},
        {"  VERSION  = 40800", kv::MsgAnswer::Yes, true, true, "4.08.00", true},
        {"  VERSION  = 40905", kv::MsgAnswer::Yes, false, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.versionLine ? c.versionLine : "no VERSION line");
        std::vector<std::string> lines = DefaultProjectLines();
        if (c.versionLine)
            Replace(lines, "VERSION", c.versionLine);
        else
            Remove(lines, "VERSION");
        const fs::path p = WriteProject(lines);
        ui.Clear();
        // Set for every case, also where no question may come; c.asked decides whether the box is
        // checked.
        ui.Answers = {c.answer};
        kv::ProjectTree tree;
        EXPECT_EQ(OpenProjectFile(tree, p), c.loads);
        if (c.asked) {
            ASSERT_FALSE(ui.Boxes.empty());
            EXPECT_EQ(ui.Boxes[0].Title, "WARNING");
            EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNo);
            EXPECT_EQ(ui.Boxes[0].Text, "Version of project file (V " + c.shownVersion +
                                            ") :\r\n\n" + p.string() + "\r\n\n" +
                                            "older than program-version (V 4.09.04).\r\n\n" +
                                            "Refresh project ?");
        }
        if (c.loads) {
            EXPECT_EQ(tree.Modified(), c.modified);
            EXPECT_EQ(tree.GetFirstNode()->Text(), "Project");
        } else {
            ASSERT_FALSE(ui.Boxes.empty());
            EXPECT_EQ(ui.Boxes.back().Title, "ERROR: Open Project");
            // Three ways to fail, each with its own text: the user said no, the line was not a
            // NAME line after a yes, or the file is newer than the program. For the second only
            // the start of the text is compared, by looking for it at position 0.
            if (c.asked && c.answer == kv::MsgAnswer::No)
                EXPECT_EQ(ui.Boxes.back().Text, "Reading interrupt by user\r\n\n");
            else if (c.asked)
                EXPECT_EQ(ui.Boxes.back().Text.rfind("Node name in file  \r\n\n", 0), 0u);
            else
                EXPECT_EQ(ui.Boxes.back().Text,
                          "Program version (V 4.09.04) older than \r\nproject file (V 4.09.05)."
                          "\r\n\nCan not read procect file\r\n\n");
        }
    }
}

TEST_F(Loading, AFailedLoadLeavesThePreviousStateUntouched) {
    // This project stays open and current while the damaged file is loaded; the values noted below
    // are compared afterwards.
    auto open = CreateNewProject();
    ASSERT_TRUE(open);
    kv::TreeNode *root = open->GetFirstNode();
    const size_t variants = root->Count();
    const std::string templateName = VariantTemplate.NAME;
    const std::string templateTry = VariantTemplate.TRYORT;

    std::vector<std::string> lines = DefaultProjectLines();
    // The new name and climate file would show up in the global VariantTemplate if the failed load
    // left its values there.
    Replace(lines, "NAME      = Building", "  NAME      = Damaged");
    Replace(lines, "TRYORT", "  TRYORT    = other.try");
    Remove(lines, "END NODE_ZONE");
    const fs::path p = WriteProject(lines);
    ui.Clear();
    EXPECT_EQ(OpenProject(p), nullptr);
    // The current tree changes only with a successful load, so the same tree, root and variants
    // must still be there.
    EXPECT_EQ(kv::CurrentProjectTree(), open.get());
    EXPECT_EQ(open->GetFirstNode(), root);
    EXPECT_EQ(root->Count(), variants);
    EXPECT_FALSE(open->Modified());
    EXPECT_EQ(VariantTemplate.NAME, templateName);
    EXPECT_EQ(VariantTemplate.TRYORT, templateTry);
    EXPECT_TRUE(ReaderNodeStack.empty());

    // A file that cannot be read at all.
    ui.Clear();
    EXPECT_EQ(OpenProject(scratch / "missing.kvd"), nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Open Project");
    EXPECT_EQ(ui.Boxes[0].Text, "Can not open chossen file: \r\n\n" +
                                    (scratch / "missing.kvd").string() +
                                    "\r\n\nThe file does not exist.");
    EXPECT_EQ(kv::CurrentProjectTree(), open.get());
}

// The mark is clear again after a successful load and stays set after a failed one, so a caller
// can tell from it that the load did not finish.
TEST_F(Loading, ProjectLoadingMarkStaysSetOnlyAfterAFailure) {
    kv::ProjectTree tree;
    bool loading = false;
    EXPECT_TRUE(NewProjectTree(tree, &loading));
    EXPECT_FALSE(loading);
    std::vector<std::string> lines = DefaultProjectLines();
    Remove(lines, "END PROJECT");
    // Loads into the tree that already holds the new project. Unlike OpenProject, which keeps the
    // open tree, a failure here leaves the given tree with no nodes at all.
    EXPECT_FALSE(OpenProjectFile(tree, WriteProject(lines), &loading));
    EXPECT_TRUE(loading);
    EXPECT_EQ(tree.Count(), 0u);
}

TEST_F(Loading, AProjectWithoutVariantsAndAFolderWithoutElementsLoad) {
    std::vector<std::string> lines = DefaultProjectLines();
    const size_t b = FindLine(lines, "BEGIN VARIANT"), e = FindLine(lines, "END VARIANT");
    // The end of an erased range is not part of it, so the + 1 takes the END VARIANT line along:
    // from index 10 to 40 that is 31 lines.
    lines.erase(lines.begin() + static_cast<long>(b), lines.begin() + static_cast<long>(e) + 1);
    kv::ProjectTree tree;
    ASSERT_TRUE(OpenProjectFile(tree, WriteProject(lines)));
    EXPECT_EQ(tree.GetFirstNode()->Count(), 0u);

    kv::ProjectTree second;
    ASSERT_TRUE(NewProjectTree(second));
    // The last child of the first variant is the folder for adjacent elements, which a new project
    // has without any element in it.
    kv::TreeNode *folder = second.GetFirstNode()->Item(0)->GetLastChild();
    ASSERT_EQ(folder->Data()->NodeType, 600);
    EXPECT_EQ(folder->Count(), 0u);
    EXPECT_EQ(folder->Text(), "ADJACENT");
    EXPECT_EQ(folder->ImageIndex(), 13);
    EXPECT_EQ(folder->Data()->TypeDescr.Type, 600);
}

TEST_F(Loading, ANewProjectHasTheDefaultNameOneVariantAndEmptyHeaderTexts) {
    kv::ProjectTree tree;
    ASSERT_TRUE(NewProjectTree(tree));
    kv::TreeNode *root = tree.GetFirstNode();
    auto *p = dynamic_cast<TProjectData *>(NodeElement(root));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->NAME, "Project");
    EXPECT_EQ(p->COMM, "");
    EXPECT_EQ(p->AUTHOR, "");
    EXPECT_EQ(p->DATE, "");
    EXPECT_TRUE(root->Expanded());
    // The element points back to the node that holds it.
    EXPECT_EQ(p->ProjectNode, root);
    ASSERT_EQ(root->Count(), 1u);
    EXPECT_EQ(root->Item(0)->Text(), "Building / Variant");
    EXPECT_EQ(root->Data()->NodeType, 6);
    // The root's prototype is a variant, the kind of its children, and not another project.
    EXPECT_TRUE(dynamic_cast<TVariantData *>(root->Data()->Prototype.get()));
    EXPECT_FALSE(tree.Modified());
    // A default-constructed project element holds "?" where a new project has empty texts.
    TProjectData fresh;
    EXPECT_EQ(fresh.COMM, "?");
    EXPECT_EQ(fresh.AUTHOR, "?");
    EXPECT_EQ(fresh.DATE, "?");
}

TEST_F(Loading, ElementBlocksInsideAnEnclosingBlockBecomeNodes) {
    kv::ProjectTree tree;
    kv::SetCurrentProjectTree(&tree);
    kv::TreeNode *parent = tree.Add("wall");
    // Gives the reader its lines directly, without a file. The last line belongs to the enclosing
    // block and must be left for that block's own reader.
    ReaderStart({"  BEGIN TRANS_ELEMENT", "    NAME = East", "    EXPND = 1", "    UWERT = 1.1",
                 "  END TRANS_ELEMENT", "  // between", "  BEGIN TRANS_ELEMENT", "    NAME = West",
                 "    EXPND = 0", "  END TRANS_ELEMENT", "END OPAK_ELEMENT"});
    // The top of the stack is the node under which the elements are hung, so it must be pushed
    // before the call.
    ReaderPushNode(parent);
    // Reads one block after another, passes over the comment between them and stops at the first
    // line that begins no element.
    ReadElementNodes(GlazingNodeType);
    // Each element's node has been taken off the stack again, and the next line to read is still
    // index 10, the END of the enclosing block.
    EXPECT_EQ(ReaderTopNode(), parent);
    EXPECT_EQ(kv::Trim(ReaderLines[static_cast<size_t>(ReaderNextLine)]), "END OPAK_ELEMENT");
    // The test pushed the parent itself, so it must also empty the stack and release the lines for
    // the tests that follow.
    ReaderNodeStack.clear();
    ReaderRelease();
    ASSERT_EQ(parent->Count(), 2u);
    kv::TreeNode *east = parent->Item(0);
    EXPECT_EQ(east->Text(), "East");
    EXPECT_TRUE(east->Expanded());
    EXPECT_EQ(east->ImageIndex(), 5);
    EXPECT_EQ(east->Data()->NodeType, 201);
    EXPECT_EQ(east->Data()->ElementMark, 1);
    EXPECT_EQ(east->Data()->TypeDescr.Type, 5);
    // EXPND = 0 leaves West collapsed, while the 1 of East opened it. West also loads without a
    // UWERT line.
    EXPECT_FALSE(parent->Item(1)->Expanded());
    // Written back, the element keeps its own line.
    TTextList out;
    NodeElement(east)->WriteToList(east, out, 2);
    EXPECT_NE(std::find(out.begin(), out.end(), "    UWERT = 1.1"), out.end());
}

// A first-time user creates a project and can simulate it: the variant's default climate file is
// shipped below the start folder and loads.
TEST_F(Loading, ANewProjectFindsItsShippedClimate) {
    kv::ProjectTree tree;
    ASSERT_TRUE(NewProjectTree(tree));
    kv::TreeNode *variantNode = tree.GetFirstNode()->Item(0);
    auto *v = dynamic_cast<TVariantData *>(NodeElement(variantNode));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->TRYORT, "TRY Deutschland.try");
    EXPECT_EQ(v->ClimateMissing, 0);
    // 365 days of 24 hours.
    ASSERT_EQ(v->VarData.Climate.size(), 8760u);
    EXPECT_NEAR(static_cast<double>(v->VarData.Latitude), 48.64, 1e-9);
    // Adds both values of every hour; the sum over 1000 must lie within 1 of 1084.6, so a wrong or
    // shifted column would show.
    Real global = 0;
    for (const auto &h : v->VarData.Climate)
        global += h.IdirH + h.IdifH;
    EXPECT_NEAR(static_cast<double>(global / 1000), 1084.6, 1.0);
}

// Variants that name the same climate with the same modifications hold one year between them
// until one is changed; a variant with other modifications gets its own year, made by the same
// arithmetic as a load of its own.
TEST_F(Loading, VariantsShareTheirClimateYearUntilOneChangesIt) {
    std::vector<std::string> lines = DefaultProjectLines();
    const size_t b = FindLine(lines, "BEGIN VARIANT"), e = FindLine(lines, "END VARIANT");
    // Copied out before anything is inserted, since inserting may move the lines and make
    // iterators into them invalid.
    std::vector<std::string> variant(lines.begin() + static_cast<long>(b),
                                     lines.begin() + static_cast<long>(e) + 1);
    std::vector<std::string> warmer = variant;
    Replace(warmer, "TEMULT", "    TEMULT    = 1.1");
    lines.insert(lines.begin() + static_cast<long>(e) + 1, variant.begin(), variant.end());
    // Goes in at the same place as the plain copy before it and pushes that one down. The order is
    // then original, warmer, copy, which is why v[1] is the scaled variant and v[2] the one that
    // shares.
    lines.insert(lines.begin() + static_cast<long>(e) + 1, warmer.begin(), warmer.end());
    kv::ProjectTree tree;
    ASSERT_TRUE(OpenProjectFile(tree, WriteProject(lines)));
    ASSERT_EQ(tree.GetFirstNode()->Count(), 3u);
    std::vector<TVariantData *> v;
    for (std::size_t i = 0; i < 3; ++i) {
        v.push_back(dynamic_cast<TVariantData *>(NodeElement(tree.GetFirstNode()->Item(i))));
        ASSERT_TRUE(v.back());
        ASSERT_EQ(v.back()->VarData.Climate.size(), 8760u);
    }
    // References to the tables inside the variants, so they show later changes. A copy of a table
    // would itself share the year.
    const SharedClimateTable &plain = v[0]->VarData.Climate, &other = v[2]->VarData.Climate;
    const SharedClimateTable &scaled = v[1]->VarData.Climate;
    EXPECT_TRUE(plain.SharesWith(other));
    EXPECT_FALSE(plain.SharesWith(scaled));
    // With a value of 0 the scaled one would be 0 too, and the comparison would prove nothing
    // about the factor.
    ASSERT_NE(plain[4000].Te, 0);
    // The results are compared exactly, so the factor is a long double; 1.1 rounded to double
    // first would be a slightly different number.
    const Real factor = 1.1L;
    // The first hour, one in the middle and the last of the year.
    for (std::size_t h : {0u, 4000u, 8759u})
        EXPECT_EQ(scaled[h].Te, plain[h].Te * factor + 0) << h;

    // A copy of the record shares the year as well; changing one variant's year leaves the others'.
    const S_Variant_Data copy = v[0]->VarData;
    EXPECT_TRUE(copy.Climate.SharesWith(plain));
    const Real before = plain[4000].Te;
    // Mutable gives this variant a year of its own before the write, because the year is shared at
    // this moment. Writing to the shared one would change the first variant and the copy as well.
    v[2]->VarData.Climate.Mutable()[4000].Te = before + 5;
    EXPECT_EQ(std::as_const(v[2]->VarData).Climate[4000].Te, before + 5);
    EXPECT_EQ(plain[4000].Te, before);
    EXPECT_EQ(copy.Climate[4000].Te, before);
    // Only the changed variant has left; the first variant and the copied record still hold the
    // same year.
    EXPECT_TRUE(plain.SharesWith(copy.Climate));
    EXPECT_FALSE(plain.SharesWith(v[2]->VarData.Climate));
}

} // namespace
