#include "ProjectTestSupport.h"

#include "core/adjacent/AdjacentElement.h"
#include "core/airexchange/AirExchangeElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/tree/HeldTexts.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/zoneloads/ZoneLoadElements.h"

using namespace projtest;

namespace {
struct RoundTrip : ProjectEnv {
    // Opens, saves, opens the saved file and saves again; the two saved files must be equal.
    std::string SaveTwice(const fs::path &source) {
        auto first = OpenProject(source);
        EXPECT_TRUE(first) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        if (!first)
            return {};
        const fs::path a = scratch / "a.kvd", b = scratch / "b.kvd";
        EXPECT_TRUE(SaveProject(*first, a, scratch / "Templates"));
        auto second = OpenProject(a);
        EXPECT_TRUE(second);
        if (!second)
            return {};
        EXPECT_TRUE(SaveProject(*second, b, scratch / "Templates"));
        const std::string bytesA = ReadBytes(a), bytesB = ReadBytes(b);
        EXPECT_EQ(bytesA, bytesB);
        return bytesA;
    }
};

TEST_F(RoundTrip, NewProjectSavesReadsAndSavesToTheSameBytes) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    const fs::path p = scratch / "new.kvd";
    ASSERT_TRUE(SaveProject(*tree, p, scratch / "Templates"));
    const std::string bytes = SaveTwice(p);
    EXPECT_EQ(bytes, ReadBytes(p));
    // Every line ends with CR LF; the text ends with the empty line after END PROJECT.
    EXPECT_EQ(bytes.substr(bytes.size() - 15), "END PROJECT\r\n\r\n");
    EXPECT_EQ(bytes.find("\n") - 1, bytes.find("\r\n"));
}

TEST_F(RoundTrip, EveryKindOfBlockRoundTripsUnknownKindsIncluded) {
    const std::string bytes = SaveTwice(DataDir / "allkinds.kvd");
    ASSERT_FALSE(bytes.empty());
    // The unknown nested block and the kinds without their own element keep their text.
    for (const char *text : {"BEGIN FUTURE_BLOCK", "  FUTURE_KEY = 7", "BEGIN TRANS_ELEMENT",
                             "LAYER = Beton,", "BEGIN NODE_Humid", "TTh = 1,   24",
                             "BEGIN ADJTRANS_ELEMENT", "ANM       = second remark"})
        EXPECT_NE(bytes.find(text), std::string::npos) << text;
}

TEST_F(RoundTrip, TheLoadedTreeHasTheVariantsZonesAndFolders) {
    auto tree = OpenProject(DataDir / "allkinds.kvd");
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Text(), "All kinds");
    ASSERT_EQ(root->Count(), 2u);
    kv::TreeNode *variant = root->Item(0);
    EXPECT_EQ(variant->Data()->NodeType, 7);
    EXPECT_EQ(variant->ImageIndex(), 1);
    ASSERT_EQ(variant->Count(), 3u); // two zones and the folder between zones
    EXPECT_EQ(variant->Item(0)->Text(), "Living");
    EXPECT_EQ(variant->Item(0)->Data()->ZoneMark, 1);
    kv::TreeNode *adj = variant->Item(2);
    EXPECT_EQ(adj->Data()->NodeType, 600);
    ASSERT_EQ(adj->Count(), 1u);
    EXPECT_EQ(adj->Item(0)->Data()->NodeType, 601);
    EXPECT_EQ(adj->Item(0)->Text(), "Party wall");
    auto *project = dynamic_cast<TProjectData *>(NodeElement(root));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->AUTHOR, "A. Engineer");
    EXPECT_EQ(project->Remarks, (kv::STRVECTOR_T{"", "second remark"}));
    EXPECT_FALSE(tree->Modified());
    EXPECT_EQ(kv::CurrentProjectTree(), tree.get());
}

// A free text written inside a comma-separated line reads back as the one field it was, however
// the program set it (a take-over, a paste of data): the writer turns its commas as every way in
// does, so no line of the saved project is lost on reopening.
TEST_F(RoundTrip, AFreeTextWithACommaSetByTheProgramReadsBackInItsLine) {
    RegisterAllElementKinds();
    auto tree = OpenProject(fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd");
    ASSERT_TRUE(tree);
    const std::string set = "corner, north", kept = "corner; north";
    kv::TreeNode *variant = tree->GetFirstNode()->Item(0);
    kv::TreeNode *zone = variant->Item(0);
    auto *bridges = FindZoneChild<TData_WB>(zone);
    auto *gains = FindZoneChild<TData_IGain>(zone);
    auto *humidity = FindZoneChild<TData_Humid>(zone);
    TData_Luftw *air = FindLuftwData(zone);
    kv::TreeNode *adjacentFolder = variant->Item(variant->Count() - 1);
    auto *partition = dynamic_cast<TBTadj *>(NodeElement(adjacentFolder->Item(0)));
    ASSERT_TRUE(bridges && gains && humidity && air && partition);
    const TScheduleLine line{"1", "24", "1", "7", "1", "53", "0.5", "0.5", set};
    bridges->Lines.push_back({set, "2.0", "0.1", "1"});
    gains->Lines.push_back(line);
    humidity->Lines.push_back(line);
    air->AirLineTexts.push_back(line);
    air->VentLineTexts.push_back(line);
    partition->Lines.push_back(line);
    partition->Walls[0].Layers[0].Name = set;
    const std::size_t counts[] = {bridges->Lines.size(),     gains->Lines.size(),
                                  humidity->Lines.size(),    air->AirLineTexts.size(),
                                  air->VentLineTexts.size(), partition->Lines.size()};

    const fs::path saved = scratch / "remarks.kvd";
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    ui.Clear();
    messages.ClearMessages();
    auto again = OpenProject(saved);
    ASSERT_TRUE(again) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_TRUE(messages.Texts().empty()) << ::testing::PrintToString(messages.Texts());
    variant = again->GetFirstNode()->Item(0);
    zone = variant->Item(0);
    bridges = FindZoneChild<TData_WB>(zone);
    gains = FindZoneChild<TData_IGain>(zone);
    humidity = FindZoneChild<TData_Humid>(zone);
    air = FindLuftwData(zone);
    adjacentFolder = variant->Item(variant->Count() - 1);
    partition = dynamic_cast<TBTadj *>(NodeElement(adjacentFolder->Item(0)));
    ASSERT_TRUE(bridges && gains && humidity && air && partition);
    auto last = [](const auto &lines) {
        return lines.empty() ? std::string("no line") : std::string(lines.back().Remark);
    };
    const struct {
        const char *kind;
        std::size_t count;
        std::string last;
    } found[] = {
        {"thermal bridges", bridges->Lines.size(), last(bridges->Lines)},
        {"gains", gains->Lines.size(), last(gains->Lines)},
        {"humidity", humidity->Lines.size(), last(humidity->Lines)},
        {"air change", air->AirLineTexts.size(), last(air->AirLineTexts)},
        {"ventilation", air->VentLineTexts.size(), last(air->VentLineTexts)},
        {"coupling", partition->Lines.size(), last(partition->Lines)},
    };
    for (std::size_t i = 0; i < std::size(found); ++i) {
        EXPECT_EQ(found[i].count, counts[i]) << found[i].kind;
        EXPECT_EQ(found[i].last, kept) << found[i].kind;
    }
    // The layer writer turns a comma in a name into a blank.
    EXPECT_EQ(partition->Walls[0].Layers[0].Name, "corner  north");
}

// A name or remark of a file far longer than the field that edits it is cut to that field's
// length as the project is read, whole characters only, with a note for each and the project
// marked changed; the rest of the file reads as it stands.
TEST_F(RoundTrip, ALongNameOrRemarkReadFromAFileIsHeldToItsFieldWithANote) {
    RegisterAllElementKinds();
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd", lines));
    // The first line starting with `start` after the first line starting with `begin`.
    auto after = [&](const std::string &begin, const std::string &start) {
        const std::size_t b = FindLine(lines, begin);
        const std::vector<std::string> rest(lines.begin() + static_cast<long>(b), lines.end());
        return b + FindLine(rest, start);
    };
    // The element between zones gets a coupling line.
    lines.insert(lines.begin() + static_cast<long>(after("BEGIN ADJOPAK_ELEMENT", "CFILE21")) + 1,
                 "TT = 1, 24, 1, 7, 1, 53, 0.0, 0.0, x");
    std::string umlauts;
    for (int i = 0; i < 70; ++i)
        umlauts += "\xc3\xa4";
    // In the order of the file.
    const struct {
        const char *key;
        std::size_t line;
        std::string text;
        std::size_t length;
    } cases[] = {
        {"NAME", FindLine(lines, "NAME"), "  NAME     = " + std::string(1000000, 'p'),
         FreeTextLength},
        {"NAME", after("BEGIN NODE_ZONE", "NAME"), "      NAME = " + umlauts, 60},
        {"TT", after("BEGIN ADJOPAK_ELEMENT", "TT"),
         "        TT    =      1,   24,   1,   7,   1,   53,   0.0,   0.0,   " +
             std::string(200, 'r'),
         101},
        {"LAYER", FindLine(lines, "LAYER = Brick"),
         "          LAYER = " + std::string(80, 'b') +
             ",   0.24,   1800,   0.8,   1000,   5,   10,   255,   3,   2,   0,   0,   0,   20,  "
             " 26,   0,   0,   0,   0,   0",
         51},
        {"NAME", after("BEGIN ADJTRANS_ELEMENT", "NAME"),
         "          NAME  = " + std::string(50, 'w'), 35},
    };
    for (const auto &c : cases)
        lines[c.line] = c.text;
    const fs::path file = scratch / "long.kvd";
    WriteLines(file, lines);

    auto tree = OpenProject(file);
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_TRUE(tree->Modified());
    kv::TreeNode *root = tree->GetFirstNode();
    kv::TreeNode *variant = root->Item(0);
    kv::TreeNode *partitionNode = variant->Item(variant->Count() - 1)->Item(0);
    auto *partition = dynamic_cast<TBTadj *>(NodeElement(partitionNode));
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(root->Text(), std::string(FreeTextLength, 'p'));
    EXPECT_EQ(variant->Item(0)->Text(), umlauts.substr(0, 120));
    EXPECT_EQ(partitionNode->Item(0)->Text(), std::string(35, 'w'));
    EXPECT_EQ(partition->Walls[0].Layers[0].Name, std::string(51, 'b'));
    ASSERT_EQ(partition->Lines.size(), 1u);
    EXPECT_EQ(partition->Lines[0].Remark, std::string(101, 'r'));
    // One note for each text, naming its key, its field's length and its line.
    const std::vector<std::string> notes = messages.Texts();
    ASSERT_EQ(notes.size(), std::size(cases)) << ::testing::PrintToString(notes);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(notes[i].find(std::string("> : ") + cases[i].key + " cut to " +
                                std::to_string(cases[i].length) + " characters (line " +
                                std::to_string(cases[i].line + 1) + ")"),
                  std::string::npos)
            << notes[i].substr(0, 200);
}

} // namespace
