/*
 * Pins down the tables that tie keywords, type numbers, descriptor records and element kinds
 * together. A keyword read from a file yields a number, the number selects a descriptor or a
 * registered kind, and the kind's factory yields a prototype element. The lookup and the
 * descriptors are checked as fixed data. The registry of kinds and the reader's file name and line
 * are shared state, which the tests set for themselves before they rely on it.
 */
#include <gtest/gtest.h>

#include "TreeTestElement.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

using namespace treetest;

TEST(NodeTypes, KeywordLookupIsExactAndCaseSensitive) {
    struct Case {
        const char *keyword;
        int type;
    };
    // The spellings follow no single pattern, and Internal_ELEMENT is stored in mixed case, so the
    // exact text matters.
    const Case cases[] = {
        {"PROJECT", 6},
        {"VARIANT", 7},
        {"NODE_ZONE", 50},
        {"NODE_ERGZONE", 108},
        {"OPAK_FOLDER", 100},
        {"OPAK_ELEMENT", 200},
        {"ADJOPAK_FOLDER", 600},
        {"ADJOPAK_ELEMENT", 601},
        {"ADJTRANS_ELEMENT", 602},
        {"BOUNDARY_FOLDER", 106},
        {"BOUNDARY_ELEMENT", 204},
        {"Internal_ELEMENT", 205},
        {"VERGLAS_FOLDER", 101},
        {"TRANS_ELEMENT", 201},
        {"VARIANT_INTGAIN", 102},
        {"VARIANT_HUMID", 103},
        {"OBJ_WALL", 700},
        {"OBJ_WAND_INNEN", 701},
        {"OBJ_WETTERDATEN", 702},
        {"OBJ_WALL_CONSTRUCT", 703},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NodeTypeFromKeyword(c.keyword), c.type) << c.keyword;
}

TEST(NodeTypes, UnknownKeywordThrowsTheReaderMessage) {
    ReaderFileName = "C:\\p.kvd";
    ReaderLineNumber = 12;
    // Wrong case and a leading blank are enough to miss: the lookup neither folds case nor trims.
    for (const char *keyword : {"project", "NODE_TB", "", "INTERNAL_ELEMENT", " PROJECT"}) {
        try {
            NodeTypeFromKeyword(keyword);
            // Not fatal, so the remaining keywords are still tried.
            ADD_FAILURE() << keyword;
        } catch (const ReaderError &e) {
            EXPECT_EQ(e.Message(), std::string("Unknown node-type in file \r\n\nC:\\p.kvd\r\n\n"
                                               "at line: 12\r\n\n  (") +
                                       keyword + ")");
        }
    }
    ReaderFileName.clear();
}

TEST(NodeTypes, DefaultsGiveTheVariantRecordOnlyForType7) {
    TNodeTypeDescr d{};
    // The function fills the record passed in and returns a reference to that same object, hence
    // the comparison of addresses.
    EXPECT_EQ(&GetNodeTypeDefaults(7, d), &d);
    EXPECT_EQ(d.Type, 7);
    EXPECT_STREQ(d.Keyword, "VARIANT");
    EXPECT_EQ(d.Image, 1);
    // The record still holds the previous result, so these checks also show that it is
    // overwritten. Type 6 has a keyword of its own and yet gets the placeholder of type 5.
    for (int type : {0, 6, 50, 100, 200, 602, 9999}) {
        GetNodeTypeDefaults(static_cast<std::int16_t>(type), d);
        EXPECT_EQ(d.Type, 5) << type;
        EXPECT_STREQ(d.Keyword, "???");
        EXPECT_STREQ(d.ChildKeyword, "###");
        EXPECT_EQ(d.ChildCreate, nullptr);
    }
}

TEST(NodeTypes, TheNineDescriptorRecords) {
    struct Row {
        // A reference, so the program's own record is looked at and not a copy.
        const TNodeTypeDescr &d;
        int type;
        const char *keyword;
        // For the two create functions just their presence is compared.
        bool create;
        int hasChildren, optional, image, selected, childType;
        const char *childKeyword;
        bool childCreate;
        int childImage, childSelected;
    };
    // Type and keyword together do not identify a record: both glazing rows are 101 with
    // VERGLAS_FOLDER and differ in the child, 201 against 602. The project record carries type 1,
    // whereas the keyword PROJECT maps to 6.
    const Row rows[] = {
        {PlaceholderNodeType, 5, "???", false, 0, 0, 0, 0, 0, "###", false, 0, 0},
        {ProjectNodeType, 1, "???", false, 0, 0, 0, 0, 7, "VARIANT", true, 0, 0},
        {VariantNodeType, 7, "VARIANT", false, 1, 0, 1, 1, 1, "###", false, 0, 0},
        {OpakFolderNodeType, 100, "OPAK_FOLDER", true, 1, 1, 3, 3, 200, "OPAK_ELEMENT", true, 4, 4},
        {GlazingNodeType, 101, "VERGLAS_FOLDER", false, 1, 1, 0, 0, 201, "TRANS_ELEMENT", true, 5,
         5},
        {AdjGlazingNodeType, 101, "VERGLAS_FOLDER", false, 1, 1, 0, 0, 602, "ADJTRANS_ELEMENT",
         true, 5, 5},
        {BoundaryFolderNodeType, 106, "BOUNDARY_FOLDER", true, 1, 1, 6, 6, 204, "BOUNDARY_ELEMENT",
         true, 7, 7},
        {SpBTFolderNodeType, 107, "SpBT_FOLDER", false, 1, 1, 8, 8, 205, "Internal_ELEMENT", true,
         9, 9},
        {AdjFolderNodeType, 600, "ADJOPAK_FOLDER", true, 1, 1, 13, 13, 601, "ADJOPAK_ELEMENT", true,
         14, 14},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(r.d.Type, r.type);
        EXPECT_STREQ(r.d.Keyword, r.keyword);
        EXPECT_EQ(r.d.Create != nullptr, r.create);
        EXPECT_EQ(r.d.HasChildren, r.hasChildren);
        EXPECT_EQ(r.d.ChildrenOptional, r.optional);
        EXPECT_EQ(r.d.Image, r.image);
        EXPECT_EQ(r.d.SelectedImage, r.selected);
        EXPECT_EQ(r.d.ChildType, r.childType);
        EXPECT_STREQ(r.d.ChildKeyword, r.childKeyword);
        EXPECT_EQ(r.d.ChildCreate != nullptr, r.childCreate);
        EXPECT_EQ(r.d.ChildImage, r.childImage);
        EXPECT_EQ(r.d.ChildSelectedImage, r.childSelected);
    }
}

TEST(NodeTypes, PrototypesComeFromTheRegisteredKinds) {
    // First the folder type asked for, then the kind whose factory answers. Kind 201 serves both
    // 101 and 200, so the loops below handle it twice.
    const std::pair<int, int> map[] = {{100, 200}, {101, 201}, {200, 201}, {106, 204},
                                       {107, 205}, {600, 601}, {601, 602}};
    // Nothing registered: no prototype.
    for (auto [folder, kind] : map) {
        UnregisterElementKind(static_cast<std::int16_t>(kind));
        EXPECT_EQ(CreateElementForFolderType(static_cast<std::int16_t>(folder)), nullptr);
    }
    for (auto [folder, kind] : map) {
        // The init-capture copies the number, because C++17 does not let a lambda capture a
        // structured binding by name. The empty last argument leaves out the function that reads a
        // block for a node.
        RegisterElementKind(
            static_cast<std::int16_t>(kind),
            [kind = kind] { return std::make_unique<TestElement>(std::to_string(kind)); }, {});
    }
    for (auto [folder, kind] : map) {
        auto proto = CreateElementForFolderType(static_cast<std::int16_t>(folder));
        ASSERT_NE(proto, nullptr) << folder;
        EXPECT_EQ(proto->GetName(), std::to_string(kind));
    }
    // 201, 204, 205 and 602 are registered at this point, but as kinds; asked for as folder types
    // they give nothing.
    for (int other : {6, 7, 50, 102, 201, 204, 205, 602})
        EXPECT_EQ(CreateElementForFolderType(static_cast<std::int16_t>(other)), nullptr) << other;
    // The registry outlives the test, so the kinds are taken out again for the tests that follow.
    for (auto [folder, kind] : map)
        UnregisterElementKind(static_cast<std::int16_t>(kind));
}

TEST(NodeDescr, ConstructedRecordAndDestructionOrder) {
    TNodeDescr d;
    EXPECT_EQ(d.Expanded, 0);
    // A fresh record has type 4, which none of the descriptor rows above uses.
    EXPECT_EQ(d.NodeType, 4);
    EXPECT_EQ(d.ElementMark, 0);
    EXPECT_EQ(d.Popup, nullptr);
    EXPECT_EQ(d.Element, nullptr);
    EXPECT_EQ(d.Prototype, nullptr);

    // Declared outside the block, because the elements count into it while they are being
    // destroyed.
    Counters counters;
    {
        TNodeDescr owner;
        owner.Element = std::make_unique<TestElement>("e", &counters);
        owner.Prototype = std::make_unique<TestElement>("p", &counters);
    }
    // The record owns both elements, so leaving the block destroys the element and the prototype,
    // which makes 2.
    EXPECT_EQ(counters.Destroyed, 2);
}

TEST(NodeTypes, KeywordsWrittenForNodeTypes) {
    EXPECT_STREQ(KeywordOfNodeType(200), "OPAK_ELEMENT");
    // The keyword written need not be the one read: 102 is found under VARIANT_INTGAIN but written
    // as NODE_IGain.
    EXPECT_STREQ(KeywordOfNodeType(102), "NODE_IGain");
    EXPECT_STREQ(KeywordOfNodeType(107), "NODE_SpBT");
    EXPECT_STREQ(KeywordOfNodeType(9999), "");
}
