/*
 * Checks the text form of a wall in both directions, written by WriteToList and read by
 * ReadWallBlock, and the messages ValidateDialog gives for bad values. The reader works on shared
 * state: the fixture sets the file name its messages quote, Read starts it on a fresh list of
 * lines, and TearDown releases it. Most messages are compared to the letter or by their ending,
 * line breaks included, so a reworded text has to be changed here too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/tree/Reader.h"
#include "core/tree/Walls.h"

namespace {

// These values pass validation as they stand, so a test that changes one field gets messages for
// that field alone. "007" and "+2" are valid integers in an unusual spelling, which shows where
// text is kept and where it is converted.
TSchicht Layer(const std::string &name, const std::string &d = "0.2") {
    TSchicht l;
    l.Name = name;
    l.d = d;
    l.Density = "2400";
    l.Conductivity = "2.1";
    l.Capacity = "1000";
    l.umin = "80";
    l.umax = "130";
    l.color = 16777215;
    l.pattern = 12;
    l.ndx = "2";
    l.TLay = "007";
    l.ColExtFile_H = "+2";
    l.ColExtFile_C = "0";
    l.Tset_H = "20";
    l.Tset_C = "26";
    l.Gain_H = "0";
    l.Gain_C = "-5";
    l.PCM_L = "0";
    l.PCM_dT = "0";
    l.PCM_Tm = "0";
    return l;
}

struct Walls : ::testing::Test {
    void SetUp() override { ReaderFileName = "w.kvd"; }
    void TearDown() override { ReaderRelease(); }
    // Reads the wall block in `lines`; the thrown message, or "" on success.
    std::string Read(const std::vector<std::string> &lines, TWand &wall) {
        ReaderStart(lines);
        // Turning the reader's exception into a string lets success and failure be compared alike;
        // an exception of another type passes through and fails the test.
        try {
            ReadWallBlock(wall);
        } catch (const ReaderError &e) {
            return e.Message();
        }
        return "";
    }
    std::vector<std::string> Block(const std::vector<std::string> &layerLines) {
        std::vector<std::string> l = {"BEGIN OBJ_WALL", "  NAME = W", "  AREA = 2*3.5"};
        l.insert(l.end(), layerLines.begin(), layerLines.end());
        l.push_back("END OBJ_WALL");
        l.push_back("");
        return l;
    }
};

// A name and exactly 19 numbers, the shape the reader accepts.
const std::string GoodLayer =
    "  LAYER = Brick,   0.24,   1800,   0.8,   1000,   5,   10,   255,   3,   2,   0,   0,   0,   "
    "20,   26,   0,   0,   0,   0,   0";

TEST_F(Walls, WriteListsTheBlockLineForLine) {
    TWand w;
    w.NAME = "North";
    w.AREA = "2*3";
    w.Layers = {Layer("Con,cr=ete")};
    std::vector<std::string> list;
    w.WriteToList(list, 1);
    // Level 1 indents BEGIN by two blanks and the fields by four. The separating lines are not
    // empty but hold the two blanks of the level.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0], "  ");
    EXPECT_EQ(list[1], "  BEGIN OBJ_WALL");
    EXPECT_EQ(list[2], "    NAME = North");
    EXPECT_EQ(list[3], "    AREA = 2*3");
    EXPECT_EQ(list[4], "  ");
    EXPECT_EQ(list[5],
              "      // Par:   Name, d, Density, Conductivity, Capacity, umin, umax, color, "
              "pattern, ndx, TLay, ColExtFile_H, ColExtFile_C, Tset_H, Tset_C, Gain_H, "
              "Gain_C, PCM_L, PCM_dT, PCM_Tm ");
    // A comma separates fields and an equals sign ends the key, so both become blanks in the name.
    // The numbers go out as typed, 007 and +2 included.
    EXPECT_EQ(list[6],
              "    LAYER = Con cr ete,   0.2,   2400,   2.1,   1000,   80,   130,   "
              "16777215,   12,   2,   007,   +2,   0,   20,   26,   0,   -5,   0,   0,   0");
    EXPECT_EQ(list[7], "  END OBJ_WALL");
    EXPECT_EQ(list[8], "  ");
}

TEST_F(Walls, WrittenWallsReadBackWithPlainIntegersAndCleanNames) {
    TWand w;
    w.NAME = "North";
    w.AREA = "2*3";
    w.Layers = {Layer("Con,cr=ete"), Layer("Insulation", "0.12")};
    std::vector<std::string> list;
    w.WriteToList(list, 0);
    TWand back;
    // The target already holds a layer: reading must replace the list, and appending would give
    // three layers.
    back.Layers = {Layer("old")};
    ASSERT_EQ(Read(list, back), "");
    EXPECT_EQ(back.NAME, "North");
    EXPECT_EQ(back.AREA, "2*3");
    ASSERT_EQ(back.Layers.size(), 2u);
    EXPECT_EQ(back.Layers[0].Name, "Con cr ete");
    // Integer fields are converted on reading and kept as plain text, so "007" becomes "7" and
    // "+2" becomes "2". A field such as d keeps its spelling.
    EXPECT_EQ(back.Layers[0].TLay, "7");
    EXPECT_EQ(back.Layers[0].ColExtFile_H, "2");
    EXPECT_EQ(back.Layers[0].color, 16777215);
    EXPECT_EQ(back.Layers[0].pattern, 12);
    EXPECT_EQ(back.Layers[1].d, "0.12");
    EXPECT_EQ(back.Layers[1].Gain_C, "-5");
    EXPECT_EQ(back.Layers[1].PCM_Tm, "0");
}

TEST_F(Walls, DamagedBlocksAreRejectedWithTheReaderMessages) {
    const std::string nineteen = "  LAYER = Brick,   0.24,   1800,   0.8,   1000,   5,   10,   "
                                 "255,   3,   2,   0,   0,   0,   "
                                 "20,   26,   0,   0,   0,   0";
    struct Case {
        std::vector<std::string> lines;
        // Only the end of the message is compared, since the file name and line number come before
        // it.
        std::string tail;
    };
    // Fields are taken from the right. One comma too many therefore ends up in the name (Bri,ck)
    // after 19 good numbers, while a line of eight values runs out among the integer fields, which
    // then get an empty text. Positions count the name as 1, so the x in Density is reported at
    // pos. 3. An integer field refuses "1.0" although its value is whole.
    const Case cases[] = {
        // Read from the right, the name of a 19-field line stands where a number is expected.
        {Block({nineteen}), "for LAYER at pos. 2 !"},
        {Block(
             {"  LAYER = Bri,ck,   0.24,   1800,   0.8,   1000,   5,   10,   255,   3,   2,   0,   "
              "0,   0,   20,   26,   0,   0,   0,   0,   0"}),
         "for LAYER text with 19 float-values expected !"},
        {Block({"  LAYER = 1, 2, 3, 4, 5, 6, 7, 8"}), "'' is not a valid integer value"},
        {Block({"  LAYER = Brick,   0.24,   1800,   0.8,   1000,   5,   10,   255,   3,   2,   "
                "1.0,   "
                "0,   0,   20,   26,   0,   0,   0,   0,   0"}),
         "'1.0' is not a valid integer value"},
        {Block({"  LAYER = Brick,   0.24,   x,   0.8,   1000,   5,   10,   255,   3,   2,   0,   "
                "0,   "
                "0,   20,   26,   0,   0,   0,   0,   0"}),
         "for LAYER at pos. 3 !"},
        {Block({}), "at line: 4\r\n\na definition of a layer will be expected !"},
        {{"BEGIN OBJ_WALL", "  AREA = 1", GoodLayer, "END OBJ_WALL", ""},
         "the definition of NAME will be expected !"},
        {{"BEGIN OBJ_WALL", "  NAME = W", "  AREA = 1", GoodLayer, "  OTHER = 1", "END OBJ_WALL",
          ""},
         "END OBJ_WALL expected !"},
        {{"BEGIN OPAK_ELEMENT", "END OPAK_ELEMENT", ""}, "BEGIN OBJ_WALL expected !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail);
        TWand w;
        const std::string m = Read(c.lines, w);
        // A message shorter than the tail would make the unsigned difference below wrap round, and
        // substr would throw.
        ASSERT_GE(m.size(), c.tail.size()) << m;
        EXPECT_EQ(m.substr(m.size() - c.tail.size()), c.tail) << m;
    }
    // The message of a block without layers names the file with one blank after "File".
    TWand w;
    EXPECT_EQ(Read(Block({}), w), "In File \r\n\nw.kvd\r\n\nat line: 4\r\n\n"
                                  "a definition of a layer will be expected !");
}

TEST_F(Walls, CommentsBetweenLayersAreSkippedAndAnotherKeyEndsTheList) {
    TWand w;
    EXPECT_EQ(Read(Block({GoodLayer, "", "   // note", GoodLayer}), w), "");
    EXPECT_EQ(w.Layers.size(), 2u);
    // The area stays the typed expression and is not worked out to 7.
    EXPECT_EQ(w.AREA, "2*3.5");
}

TEST_F(Walls, ValidationReportsEveryViolatedValue) {
    struct Case {
        std::string area;
        std::function<void(TSchicht &)> change;
        std::vector<std::string> msgs;
    };
    // Limits belong to the valid range: a thickness of 10 passes and 10.001 does not. The limit
    // messages for divisions write "Invalid Input!" with a capital I, the others "Invalid input!",
    // and the comparison is exact.
    const Case cases[] = {
        {"2*3.5", [](TSchicht &) {}, {}},
        {"-1", [](TSchicht &) {}, {"*  Area  :  \r\nInvalid input! (Minimum = 0)\r\n"}},
        {"1", [](TSchicht &l) { l.d = "10"; }, {}},
        {"1",
         [](TSchicht &l) { l.d = "10.001"; },
         {"*  Layer 1 : Thickness  :  \r\nInvalid input! (Maximum = 10)\r\n"}},
        {"1",
         [](TSchicht &l) { l.ndx = "0"; },
         {"*  Layer 1 : Divisions  :  \r\nInvalid Input! (Minimum = 1)\r\n"}},
        // Above the limit the message names the way to a finer grid.
        {"1",
         [](TSchicht &l) { l.ndx = "11"; },
         {"*  Layer 1 : Divisions  :  \r\nInvalid Input! (Maximum = 10)\r\nA layer takes at "
          "most 10 divisions: split a thicker layer into thinner layers.\r\n"}},
        {"1",
         [](TSchicht &l) { l.ndx = "2.5"; },
         {"*  Layer 1 : Divisions  :  \r\nInvalid input (Integer value expected): LAYER \"L\" "
          ": ndx = 2.5\r\n"}},
        {"1",
         [](TSchicht &l) { l.umax = "x"; },
         {"*  Layer 1 : u max  :  \r\n\r\nUnacceptable input: LAYER \"L\" : umax = x is no "
          "number"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area);
        TWand w;
        w.AREA = c.area;
        TSchicht l = Layer("L");
        c.change(l);
        w.Layers = {l};
        std::vector<std::string> msgs;
        // The result is true exactly when there is no message.
        EXPECT_EQ(w.ValidateDialog(msgs, 0), c.msgs.empty());
        EXPECT_EQ(msgs, c.msgs);
    }
    // An empty area: the evaluator's message behind the area label.
    TWand w;
    std::vector<std::string> msgs;
    EXPECT_FALSE(w.ValidateDialog(msgs, 0));
    // This wall has no layers either, yet the area's is the only message: validation does not
    // report a missing layer.
    ASSERT_EQ(msgs.size(), 1u);
    // Position 0 means the message starts with this text; what the evaluator adds behind it is
    // left open.
    EXPECT_EQ(msgs[0].rfind("*  Area-Calculation: INPUT-ERROR in equation:", 0), 0u);
    // Three layers with a bad density: three messages in layer order.
    w.AREA = "1";
    for (int i = 0; i < 3; ++i) {
        TSchicht l = Layer("L");
        // Zero lies below the minimum of 0.1, and the other values are good, so each layer yields
        // one message.
        l.Density = "0";
        w.Layers.push_back(l);
    }
    // The list still holds the message about the empty area.
    msgs.clear();
    // The second argument is 2 here and 0 above; layers are numbered from 1 in both cases.
    EXPECT_FALSE(w.ValidateDialog(msgs, 2));
    ASSERT_EQ(msgs.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(msgs[static_cast<size_t>(i)],
                  "*  Layer " + std::to_string(i + 1) +
                      " : Density  :  \r\nInvalid input! (Minimum = 0.1)\r\n");
}

TEST_F(Walls, TheDefaultWallBlock) {
    TWand w;
    std::vector<std::string> list;
    w.WriteDefault(list, 0);
    const std::vector<std::string> expected = {
        "",
        "BEGIN OBJ_WALL",
        "  NAME = New external Element",
        "  ID   = 1",
        "  AREA = 1.0",
        "",
        "  // Par:   Name,    d,   Density,   Conductivity,    Capacity",
        "  LAYER = Neue Schicht,   0.01,   1.0,    1.0,    1.0,    1.0,    1.0,    0,      0,     "
        " ",
        "END OBJ_WALL",
        ""};
    EXPECT_EQ(list, expected);
    // The reader does not accept it.
    TWand back;
    // The layer line carries eight numbers where the reader wants 19. Only the fact that a message
    // comes back is checked, not which one.
    EXPECT_NE(Read(list, back), "");
}

} // namespace
