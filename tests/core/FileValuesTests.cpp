#include "ProjectTestSupport.h"

#include <functional>

#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"

using namespace projtest;

namespace {

struct FileValues : ProjectEnv {
    void TearDown() override {
        UnregisterAllElementKinds();
        // A load answered "Create all new lines ?" with Yes; later tests ask afresh.
        AskAllPending = true;
        CreateAllMissing = false;
        ProjectEnv::TearDown();
    }
};

void ForEachNode(kv::TreeNode *node, const std::function<void(kv::TreeNode *)> &f) {
    f(node);
    for (std::size_t i = 0; i < node->Count(); ++i)
        ForEachNode(node->Item(i), f);
}

void TypeIntoWalls(std::vector<TWand> &walls, const std::string &text) {
    for (TWand &wall : walls) {
        wall.NAME = text;
        for (TSchicht &layer : wall.Layers)
            layer.Name = text;
    }
}

// Puts `text` into every free text a user can type or paste into the tree: node names, the
// project's and variant's address fields, comments and remarks, zone and opaque element names.
void TypeEverywhere(kv::ProjectTree &tree, const std::string &text) {
    ForEachNode(tree.GetFirstNode(), [&](kv::TreeNode *node) {
        TTreeElement *e = NodeElement(node);
        if (auto *p = dynamic_cast<TProjectData *>(e)) {
            for (std::string *f : {&p->NAME, &p->COMM, &p->AUTHOR, &p->ORDER, &p->COMPANY,
                                   &p->STREET, &p->ZIP, &p->LOCATION, &p->REMARK})
                *f = text;
            p->Remarks.push_back(text);
        } else if (auto *v = dynamic_cast<TVariantData *>(e)) {
            for (std::string *f :
                 {&v->NAME, &v->COMM, &v->OBJECT, &v->STREET, &v->NO, &v->ZIP, &v->LOCATION})
                *f = text;
            v->Remarks.push_back(text);
        } else if (auto *z = dynamic_cast<TData_Zone *>(e)) {
            z->NAME = z->COMM = text;
            z->Remarks.push_back(text);
        } else if (auto *o = dynamic_cast<TBTopak *>(e)) {
            o->NAME = o->COMM = text;
            TypeIntoWalls(o->Walls, text);
        } else if (auto *w = dynamic_cast<TBTWindow *>(e)) {
            w->NAME = w->COMM = w->COMM_FC = text;
        } else if (auto *g = dynamic_cast<TData_ErdBT *>(e)) {
            g->NAME = g->COMM = text;
            TypeIntoWalls(g->Walls, text);
        } else if (auto *i = dynamic_cast<TData_InnenBT *>(e)) {
            i->Name = i->Comment = text;
            TypeIntoWalls(i->Walls, text);
        } else if (auto *gains = dynamic_cast<TData_IGain *>(e)) {
            gains->Lines.push_back({"1", "24", "1", "7", "1", "53", "100", "50", text});
        } else if (auto *humid = dynamic_cast<TData_Humid *>(e)) {
            humid->Lines.push_back({"1", "24", "1", "7", "1", "53", "0.1", "", text});
        } else if (auto *bridges = dynamic_cast<TData_WB *>(e)) {
            bridges->Lines.push_back({text, "2.0", "0.1", "1"});
        }
        node->SetText(text);
    });
}

// The box project with a default window, ground and inner element of the kinds' own writers in
// its first zone.
fs::path BoxWithEveryKind(const fs::path &box, const fs::path &out) {
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::ReadTextLines(box, lines));
    auto insertBefore = [&](const std::string &end, TTreeElement &&element, int depth) {
        TTextList block;
        element.WriteToList(block, depth);
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string &l) { return kv::Trim(l) == end; });
        ASSERT_NE(at, lines.end()) << end;
        lines.insert(at, block.begin(), block.end());
    };
    insertBefore("END OPAK_ELEMENT", TBTWindow(), 5);
    insertBefore("END BOUNDARY_FOLDER", TData_ErdBT(), 4);
    insertBefore("END NODE_SpBT", TData_InnenBT(), 4);
    WriteLines(out, lines);
    return out;
}

// A line break pasted into any field used to split its key line, and the saved project could not
// be opened again. Every block writer, the keeper of kinds without their own class included,
// writes each value on one line.
TEST_F(FileValues, LineBreaksInAnyFieldKeepTheSavedProjectOpenable) {
    // The generic keepers hold every kind of block; the kinds' own readers read the box and the
    // project of every kind.
    const fs::path box = DataDir / ".." / "engine" / "box.kvd";
    const std::pair<bool, fs::path> projects[] = {
        {false, DataDir / "allkinds.kvd"},
        {true, box},
        {true, BoxWithEveryKind(box, scratch / "everykind.kvd")}};
    for (const auto &[kinds, source] : projects) {
        for (const std::string brk : {"\r", "\n", "\r\n"}) {
            SCOPED_TRACE(std::string(kinds ? "with kinds, " : "generic, ") +
                         source.filename().string() + ", " +
                         (brk == "\r"   ? "CR"
                          : brk == "\n" ? "LF"
                                        : "CR LF"));
            if (kinds)
                RegisterAllElementKinds();
            else
                UnregisterAllElementKinds();
            auto tree = OpenProject(source);
            ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
            TypeEverywhere(*tree, "Main" + brk + "Street 7");
            const fs::path file = scratch / "breaks.kvd";
            ASSERT_TRUE(SaveProject(*tree, file, scratch / "Templates"));
            ui.Boxes.clear();
            auto reopened = OpenProject(file);
            ASSERT_TRUE(reopened) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
            EXPECT_TRUE(ui.Boxes.empty());
            auto *project = dynamic_cast<TProjectData *>(NodeElement(reopened->GetFirstNode()));
            ASSERT_TRUE(project);
            EXPECT_EQ(project->STREET, "Main Street 7");
            EXPECT_EQ(project->Remarks.back(), "Main Street 7");
            int named = 0, kindsRead = 0;
            ForEachNode(reopened->GetFirstNode(), [&](kv::TreeNode *node) {
                EXPECT_EQ(node->Text().find_first_of("\r\n"), std::string::npos);
                if (node->Text() == "Main Street 7")
                    ++named;
                TTreeElement *e = NodeElement(node);
                if (auto *o = dynamic_cast<TBTopak *>(e)) {
                    EXPECT_EQ(o->COMM, "Main Street 7");
                    ASSERT_FALSE(o->Walls.empty());
                    EXPECT_EQ(o->Walls[0].NAME, "Main Street 7");
                } else if (auto *w = dynamic_cast<TBTWindow *>(e)) {
                    EXPECT_EQ(w->COMM_FC, "Main Street 7");
                    ++kindsRead;
                } else if (auto *g = dynamic_cast<TData_ErdBT *>(e)) {
                    EXPECT_EQ(g->COMM, "Main Street 7");
                    ASSERT_FALSE(g->Walls.empty());
                    EXPECT_EQ(g->Walls[0].NAME, "Main Street 7");
                    ++kindsRead;
                } else if (auto *i = dynamic_cast<TData_InnenBT *>(e)) {
                    EXPECT_EQ(i->Comment, "Main Street 7");
                    ++kindsRead;
                } else if (auto *gains = dynamic_cast<TData_IGain *>(e)) {
                    ASSERT_FALSE(gains->Lines.empty());
                    EXPECT_EQ(gains->Lines.back().Remark, "Main Street 7");
                    ++kindsRead;
                } else if (auto *humid = dynamic_cast<TData_Humid *>(e)) {
                    ASSERT_FALSE(humid->Lines.empty());
                    EXPECT_EQ(humid->Lines.back().Remark, "Main Street 7");
                    ++kindsRead;
                } else if (auto *bridges = dynamic_cast<TData_WB *>(e)) {
                    ASSERT_FALSE(bridges->Lines.empty());
                    EXPECT_EQ(bridges->Lines.back().Remark, "Main Street 7");
                    ++kindsRead;
                }
            });
            // The project, the variants, zones, opaque and generic elements keep their names.
            EXPECT_GE(named, 8);
            if (source.filename() == "everykind.kvd") {
                EXPECT_GE(kindsRead, 6);
            }
        }
    }
}

// The box project with every key line of `keys` given `value`.
std::vector<std::string> WithValue(std::vector<std::string> lines,
                                   const std::vector<std::string> &keys, const std::string &value) {
    for (std::string &line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = kv::Trim(line.substr(0, eq));
        for (const std::string &k : keys)
            if (key == k)
                line = line.substr(0, eq + 1) + " " + value;
    }
    return lines;
}

// Whatever integer a reader accepts, the writer writes in a form the reader accepts again, and the
// second save equals the first ("-1" in FLAGS was written back as 4294967295, which no reader
// accepted).
TEST_F(FileValues, EveryAcceptedIntegerKeyValueSavesInAFormThatReadsBack) {
    RegisterAllElementKinds();
    std::vector<std::string> box;
    ASSERT_TRUE(kv::ReadTextLines(DataDir / ".." / "engine" / "box.kvd", box));
    // The integer keys of the variant, zone, opaque element and folder blocks.
    const std::vector<std::string> keys = {
        "FLAGS",  "STARTD",   "STOPD",    "STARTM",    "STOPM",     "TSTEP",
        "ITER",   "CALCTSKY", "CALCTAMB", "REGION",    "TE_FILE",   "TSKY_FILE",
        "ORIENT", "SLOPE",    "ROTLAY",   "COLFILE",   "RANGE",     "GL_RG",
        "GL_Tt",  "SELECT",   "TYPE_DIN", "COLFILE_H", "ZONE_TYPE", "CLIMATE_REG"};
    for (const char *value : {"-1", "0", "5", "256", "+7", "007", "2147483647", "-2147483648"}) {
        SCOPED_TRACE(value);
        const fs::path source = scratch / "in.kvd", a = scratch / "a.kvd", b = scratch / "b.kvd";
        WriteLines(source, WithValue(box, keys, value));
        auto first = OpenProject(source);
        ASSERT_TRUE(first) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        ASSERT_TRUE(SaveProject(*first, a, scratch / "Templates"));
        ui.Boxes.clear();
        auto second = OpenProject(a);
        ASSERT_TRUE(second) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        ASSERT_TRUE(SaveProject(*second, b, scratch / "Templates"));
        EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    }
}

// An external data file that is a device, a pipe or too large is refused with its reason when the
// project is opened; the project opens, the name stays in the variant and is saved again.
TEST_F(FileValues, AnExternalDataFileThatIsNoRegularFileIsNamedAndNotRead) {
    RegisterAllElementKinds();
    std::vector<std::string> box;
    ASSERT_TRUE(kv::ReadTextLines(DataDir / ".." / "engine" / "box.kvd", box));
    const fs::path source = scratch / "in.kvd", saved = scratch / "saved.kvd";
    WriteLines(source, WithValue(box, {"EXT_FILE"}, "/dev/zero"));
    ui.Boxes.clear();
    auto tree = OpenProject(source);
    ASSERT_TRUE(tree);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes[0].Text, "Building/Variant: <Box>\r\n\nExternal data file </dev/zero> is no "
                                "regular file (device, pipe or folder): not read !\r\n\n");
    auto *variant = dynamic_cast<TVariantData *>(NodeElement(tree->GetFirstNode()->Item(0)));
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant->EXT_FILE, "/dev/zero");
    EXPECT_EQ(variant->NoExtFile, 1);
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    EXPECT_NE(ReadBytes(saved).find("EXT_FILE  = /dev/zero\r\n"), std::string::npos);
}

// The file's encoding is decided once per file: Windows-1252 unless it starts with the UTF-8 mark.
// A text with a character outside Windows-1252 makes the saved file UTF-8 with the mark instead
// of losing the character to "?", and the writer keeps the mark from then on; in every case save,
// open, save gives the same bytes and the text as typed.
TEST_F(FileValues, EncodingIsDecidedOncePerFileAndSaveOpenSaveKeepsTheBytes) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char *what;
        std::string name; // typed as the project's name (UTF-8 inside the program)
        bool marked;      // the file it is opened from starts with the mark
        bool savedMarked; // the saved file starts with the mark
    };
    const Case cases[] = {
        // "Box Ø¶" in Windows-1252 is D8 B6, valid UTF-8 for U+0636: it must stay "Box Ø¶".
        {"Windows-1252 bytes that look like UTF-8", "Box \xC3\x98\xC2\xB6", false, false},
        {"outside Windows-1252", "Box \xE2\x98\x83 \xE2\x82\xBD \xCE\xA9", false, true},
        {"a marked file stays marked", "Box", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto tree = CreateNewProject();
        ASSERT_TRUE(tree);
        auto *project = dynamic_cast<TProjectData *>(NodeElement(tree->GetFirstNode()));
        ASSERT_TRUE(project);
        project->NAME = c.name;
        tree->GetFirstNode()->SetText(c.name);
        const fs::path source = scratch / "source.kvd", a = scratch / "a.kvd",
                       b = scratch / "b.kvd";
        ASSERT_TRUE(SaveProject(*tree, source, scratch / "Templates"));
        const std::string text = ReadBytes(source);
        EXPECT_EQ(text.rfind(bom, 0) == 0, c.savedMarked && !c.marked);
        if (c.marked)
            std::ofstream(source, std::ios::binary | std::ios::trunc) << bom << text;
        auto opened = OpenProject(source);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->GetFirstNode()->Text(), c.name);
        ASSERT_TRUE(SaveProject(*opened, a, scratch / "Templates"));
        auto reopened = OpenProject(a);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetFirstNode()->Text(), c.name);
        ASSERT_TRUE(SaveProject(*reopened, b, scratch / "Templates"));
        const std::string bytesA = ReadBytes(a);
        EXPECT_EQ(bytesA, ReadBytes(b));
        EXPECT_EQ(bytesA.rfind(bom, 0) == 0, c.savedMarked);
        EXPECT_EQ(bytesA.find('?'), std::string::npos);
    }
}

// The warnings of a load (here a schedule line dropped) stay in the message list when the
// program selects the root after Open, so the user sees why the project is modified.
TEST_F(FileValues, LoadWarningsStayAfterTheRootIsSelected) {
    RegisterAllElementKinds();
    kv::TreeCommands cmd;
    ASSERT_TRUE(OpenProjectFile(cmd.Tree(),
                                fs::path(KV_TEST_DATA) / "zone" / "unreadable_schedule_line.kvd"));
    const auto hasWarning = [&] {
        for (const std::string &t : kv::TreeMessageList()->Texts())
            if (t.rfind("WARNING !", 0) == 0)
                return true;
        return false;
    };
    ASSERT_TRUE(hasWarning());
    cmd.SelectNode(cmd.Tree().GetFirstNode());
    EXPECT_TRUE(hasWarning());
    // Whatever empties the list afterwards ends the hold.
    ClearMessages();
    AddMessage(1, "a later line");
    cmd.SelectNode(cmd.Tree().GetFirstNode());
    EXPECT_TRUE(kv::TreeMessageList()->Texts().empty());
}

} // namespace
