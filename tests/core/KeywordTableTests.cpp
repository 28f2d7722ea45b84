/*
 * Tests a keyword table, in which each row ties a key line of a project block to a text field, a
 * number field and optionally a control. The fixture builds a table over two mirror structures;
 * the reader fills the first with texts as typed, and the conversion fills the second with
 * numbers. Other tests write the rows back, check ranges, recover from spoilt lines and move
 * values to and from controls. The reader's position, file name and two flags are global, as are
 * the current tree and message list, so the fixture sets and resets them around each test. A test
 * calls ReaderStart with its lines before it reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/tree/KeywordTable.h"
#include "core/tree/Reader.h"

namespace {

// The mirror element and mirror record of a small table kind.
struct Mirror {
    std::string NAME;
    int SELECT = 0;
    unsigned char FLAG = 0;
    int CHOICE = 0;
    int OPTION = 0;
    // The numeric rows keep their text, so an expression such as 2*3 or a wrong input survives
    // reading and can be written back unchanged.
    std::string COUNT;
    std::string T_INIT;
    std::string AREA;
    std::string NOTE;
    // The three elements must match the count given for the list rows in SetUp, which fill these
    // arrays through a pointer to the first one.
    std::string IDX[3];
    std::string VALS[3];
    std::string TAGS[3];
};
// The number side, filled by ConvertTableRows. NAME, NOTE and TAGS are missing because their rows
// have an empty number target.
struct MirrorRecord {
    unsigned char FLAG = 0;
    int CHOICE = 0, OPTION = 0, SELECT = 0, COUNT = 0;
    Real T_INIT = 0, AREA = 0;
    int IDX[3] = {0, 0, 0};
    Real VALS[3] = {0, 0, 0};
};

// The rows point into m and r, so these members must stay at their addresses while the table is in
// use; tests may overwrite their contents.
struct KeywordTable : ::testing::Test {
    Mirror m;
    MirrorRecord r;
    TDataIO io;
    std::vector<TKeywordDescr> table;
    kv::ProjectTree tree;
    kv::MessageList messages;
    kv::ScriptedUiPort ui;

    void SetUp() override {
        // Builds one row and appends it. The index is the table's size before the append, so it
        // equals the row's position.
        auto row = [&](const char *key, const char *label, unsigned char type, int count,
                       const char *def, const char *mn, const char *mx, KwTextTarget t,
                       KwNumTarget n, int expr = 0) {
            TKeywordDescr d;
            d.index = static_cast<int>(table.size());
            d.key = key;
            d.label = label;
            d.type = type;
            d.count = count;
            d.defaultText = def;
            d.minimum = mn;
            d.maximum = mx;
            d.textTarget = t;
            d.numTarget = n;
            d.expression = expr;
            table.push_back(d);
        };
        // The rows must be added in the order of the key lines in Block, because the reader
        // expects them one after the other. Kinds without a range get a question mark as both
        // bounds.
        row("NAME", "Name", KW_TEXT, 1, "Zone", "?", "?", &m.NAME, {});
        row("SELECT", "Select", KW_SELECTINDEX, 1, "0", "0", "5", &m.SELECT, &r.SELECT);
        row("FLAG", "Flag", KW_BOOL, 1, "1", "?", "?", &m.FLAG, &r.FLAG);
        row("CHOICE", "Choice", KW_LISTINDEX, 1, "2", "0", "5", &m.CHOICE, &r.CHOICE);
        row("OPTION", "Option", KW_OPTIONINDEX, 1, "0", "0", "2", &m.OPTION, &r.OPTION);
        row("COUNT", "Count", KW_INT, 1, "4", "1", "50", &m.COUNT, &r.COUNT);
        row("T_INIT", "Initial temperature", KW_REAL, 1, "19.0", "-50", "100", &m.T_INIT,
            &r.T_INIT);
        // The closing 1 marks this row as an expression, so 2*3 is evaluated for checks and
        // conversion while the field keeps the text.
        row("AREA", "Area", KW_REAL, 1, "1.0", "0", "9", &m.AREA, &r.AREA, 1);
        row("NOTE", "Note", KW_MEMO, 1, "-", "?", "?", &m.NOTE, {});
        row("IDX", "Indexes", KW_INTLIST, 3, "0", "0", "50", m.IDX, r.IDX);
        row("VALS", "Values", KW_REALLIST, 3, "0.5", "0", "1.0", m.VALS, r.VALS);
        row("TAGS", "Tags", KW_TEXTLIST, 3, "NONE", "?", "?", m.TAGS, {});
        table.push_back(TKeywordDescr{}); // the row without a key ends the table
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        // This name appears in the expected reader messages.
        ReaderFileName = "f.kvd";
        CreateAllMissing = false;
        AskAllPending = true;
    }
    void TearDown() override {
        // The reader lets go of the test's lines before the globals are reset.
        ReaderRelease();
        kv::SetCurrentProjectTree(nullptr);
        kv::SetTreeMessageList(nullptr);
        CreateAllMissing = false;
        AskAllPending = true;
    }
    // Returns a reference into the table, so a test can change a row's default or control in
    // place. An unknown key throws, so a typing error in a test cannot pass unnoticed.
    TKeywordDescr &Row(const std::string &key) {
        for (auto &d : table)
            if (d.key == key)
                return d;
        throw std::logic_error("no row " + key);
    }
    // One line per row in table order, then the END line. Tests spoil lines by position, for
    // example 3 for CHOICE and 5 for COUNT. The doubled backslashes put a literal \r\n into the
    // text, as a memo is stored on one line.
    std::vector<std::string> Block() {
        return {"  NAME = Kitchen",
                "  SELECT = 1",
                "  FLAG = 0",
                "  CHOICE = 3",
                "  OPTION = 1",
                "  COUNT = 7",
                "  T_INIT = 21.5",
                "  AREA = 2*3",
                "  NOTE = a\\r\\nb",
                "  IDX = 1, 2, 3",
                "  VALS = 0.1, 0.2, 1e-1",
                "  TAGS = x, y, z",
                "END NODE_TEST"};
    }
};

// Headless controls.
struct Check : KwCheckBox {
    bool v = false;
    bool Checked() const override { return v; }
    void SetChecked(bool c) override { v = c; }
};
struct Combo : KwComboBox {
    // Starts at -1, no selection, so a test can tell an untouched control from one that was set to
    // 0.
    int i = -1;
    int ItemIndex() const override { return i; }
    void SetItemIndex(int x) override { i = x; }
};
struct Radio : KwRadioGroup {
    int i = -1;
    int ItemIndex() const override { return i; }
    void SetItemIndex(int x) override { i = x; }
};
struct Edit : KwEdit {
    std::string t;
    std::string Text() const override { return t; }
    void SetText(const std::string &x) override { t = x; }
};
struct Memo : KwMemo {
    std::string t;
    std::string Text() const override { return t; }
    void SetText(const std::string &x) override { t = x; }
};
struct Grid : KwStringGrid {
    std::map<std::pair<int, int>, std::string> cells;
    // The column comes before the row. An unset cell reads as empty text and is not created by the
    // lookup.
    std::string Cell(int c, int r) const override {
        auto it = cells.find({c, r});
        return it == cells.end() ? "" : it->second;
    }
    void SetCell(int c, int r, const std::string &x) override { cells[{c, r}] = x; }
};

TEST_F(KeywordTable, EveryReaderMessageInItsFrame) {
    // The two German frames differ only in the line break after the opening words; the long one
    // also has a carriage return and an empty line.
    const std::string de = "In der Datei  \r\n\nf.kvd\nwird in Zeile: 1\n";
    const std::string deShort = "In der Datei  \nf.kvd\nwird in Zeile: 1\n";
    const std::string replaced = "\n\nValue will be replaced by standard-value !";
    struct Case {
        const char *row;
        const char *line;
        std::string message;
    };
    // Key names are case-sensitive, and a key without a value is treated like a wrong key. Lists
    // distinguish a wrong number of values from one malformed value, which is named by its
    // position counted from 1.
    const Case cases[] = {
        {"NAME", "  NAMES = x", de + "ein Eintrag für NAME erwartet !"},
        {"NAME", "  NAME =", de + "ein Eintrag für NAME erwartet !"},
        {"NAME", "  name = x", de + "ein Eintrag für NAME erwartet !"},
        {"CHOICE", "  CHOICE = 2.5", de + "für CHOICE eine Ganzzahl erwartet !"},
        {"COUNT", "  COUNT = x", de + "für COUNT eine Ganzzahl erwartet !"},
        {"FLAG", "  FLAG = 2", de + "für FLAG  '0' oder '1' erwartet !"},
        {"FLAG", "  FLAG = true", de + "für FLAG  '0' oder '1' erwartet !"},
        {"T_INIT", "  T_INIT = 1,5",
         "In Filef.kvdat line1\na decimal-number was expected for T_INIT !" + replaced},
        {"VALS", "  VALS = 1.0, 2.0", de + "für VALS ein Text mit 3 Float-Werten erwartet !"},
        {"VALS", "  VALS = 1.0, 2.0, 3.0, 4.0",
         de + "für VALS ein Text mit 3 Float-Werten erwartet !"},
        {"VALS", "  VALS = ", de + "für VALS ein Text mit 3 Float-Werten erwartet !"},
        {"VALS", "  VALS = 1.0,,3.0",
         "In der Datei  \r\n\nf.kvd\nhat in Zeile: 1\nfür VALS die Dezimalzahl auf Pos. 2 ein "
         "falsches Format !"},
        {"IDX", "  IDX = 1, x, 3",
         "In der Datei  \nf.kvd\nhat in Zeile: 1\nfür IDX die Ganzzahl auf Pos. 2 ein falsches "
         "Format !"},
        {"IDX", "  IDX = 1, 2", deShort + "für IDX ein Text mit 3 ganzzahligen Werten erwartet !"},
        {"TAGS", "  TAGS = a, b, c, d",
         deShort + "für TAGS eine Textzeile mit 3 Strings erwartet !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ReaderStart({c.line});
        try {
            io.ReadParameter(Row(c.row));
            ADD_FAILURE() << "no failure";
        } catch (const ReaderError &e) {
            // The same text must be in the exception and in the reader object, so a caller can use
            // either.
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(io.ErrorText(), c.message);
        }
    }
    // An expression that does not evaluate: the evaluator's message, then the replacement note;
    // the project counts as modified.
    tree.SetModified(false);
    ReaderStart({"  AREA = 2*"});
    try {
        io.ReadParameter(Row("AREA"));
        ADD_FAILURE();
    } catch (const ReaderError &e) {
        EXPECT_EQ(e.Message().rfind("INPUT-ERROR in equation:", 0), 0u);
        // The evaluator's own wording is left open; only the beginning and the appended
        // replacement note are fixed.
        EXPECT_EQ(e.Message().substr(e.Message().size() - replaced.size()), replaced);
    }
    EXPECT_TRUE(tree.Modified());
    // The frame of the block lines and of the node name.
    const std::pair<std::string, std::string> frames[] = {
        {"BEGIN NODE_IGain", de + "BEGIN NODE_TB erwartet !"},
        {"END NODE_IGain", de + "END NODE_TB erwartet !"},
        {"  NAM = x", de + "die Bezeichnung des Knotens erwartet !"}};
    for (int i = 0; i < 3; ++i) {
        ReaderStart({frames[i].first});
        try {
            if (i == 0)
                io.ExpectBegin("NODE_TB");
            else if (i == 1)
                io.ExpectEnd("NODE_TB");
            else
                io.ReadNodeName();
            ADD_FAILURE();
        } catch (const ReaderError &e) {
            EXPECT_EQ(e.Message(), frames[i].second);
        }
    }
}

TEST_F(KeywordTable, ACompleteBlockReadsEveryRowAndWritesBackTheSameValues) {
    ReaderStart(Block());
    // The empty result means that no row fell back to its default.
    EXPECT_EQ(ReadTableRowsWithRecovery(io, table, 0, "NODE_TEST", "Kitchen"), "");
    EXPECT_EQ(m.NAME, "Kitchen");
    EXPECT_EQ(m.SELECT, 1);
    EXPECT_EQ(m.FLAG, 0);
    EXPECT_EQ(m.CHOICE, 3);
    EXPECT_EQ(m.COUNT, "7");
    EXPECT_EQ(m.AREA, "2*3");
    // The escaped break in the text becomes a real one in memory, and writing turns it back, so
    // the comparison below still holds.
    EXPECT_EQ(m.NOTE, "a\r\nb");
    EXPECT_EQ(m.VALS[2], "1e-1");
    EXPECT_FALSE(tree.Modified());
    TTextList out;
    WriteTableRows(io, table, out, 0);
    std::vector<std::string> block = Block();
    // WriteTableRows writes only the rows; the END line is not part of its output.
    block.pop_back();
    EXPECT_EQ(out, TTextList(block.begin(), block.end()));
}

TEST_F(KeywordTable, RecoveryOfMissingAndMisplacedKeyLines) {
    // One key line left out: that row takes its default, the others read as written.
    std::vector<std::string> lines = Block();
    lines.erase(lines.begin() + 3); // CHOICE
    ReaderStart(lines);
    // The result names the key that fell back. The row after the gap still matches its own line,
    // so the missing line does not shift the others.
    EXPECT_EQ(ReadTableRowsWithRecovery(io, table, 0, "NODE_TEST", "Kitchen"), "CHOICE");
    EXPECT_EQ(m.CHOICE, 2);
    EXPECT_EQ(m.OPTION, 1);
    EXPECT_EQ(m.TAGS[2], "z");
    EXPECT_TRUE(tree.Modified());
    // Recovery itself sets this global, which is why the fixture resets it for each test.
    EXPECT_TRUE(CreateAllMissing);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].kind, 2);
    EXPECT_EQ(messages.Lines()[0].text.rfind("WARNING !\tNODE_TEST (Kitchen): key line CHOICE", 0),
              0u);
    EXPECT_TRUE(ui.Boxes.empty()); // nothing is asked

    // Each fault costs only its own line: every other row reads what is written, the reader
    // stands after the block's rows, and each fault is named in one warning line.
    struct Fault {
        const char *what;
        std::function<void(std::vector<std::string> &)> spoil;
        // What the recovery is expected to return: the faulty key, or nothing when the value could
        // still be read from its misplaced line.
        const char *fellBack;
        std::string warning;
    };
    // Exchanging OPTION and COUNT loses no value. A text that is no number is reported as a fault
    // yet kept as typed, whereas a bad choice and a misspelt key are returned as fallen back.
    const Fault faults[] = {
        {"exchanged", [](auto &l) { std::swap(l[4], l[5]); }, "",
         "WARNING !\tNODE_TEST (Kitchen): key line COUNT out of order (line 5)"},
        {"no number", [](auto &l) { l[6] = "  T_INIT = 19,5"; }, "T_INIT",
         " WARNING !\tNODE_TEST:\t<Kitchen> : T_INIT = 19,5 is no number (line 7, kept as typed)"},
        {"bad choice", [](auto &l) { l[3] = "  CHOICE = x"; }, "CHOICE",
         "WARNING !\tNODE_TEST (Kitchen): CHOICE = x is not valid (line 4)"},
        {"misspelt", [](auto &l) { l[5] = "  CUONT = 7"; }, "COUNT",
         "WARNING !\tNODE_TEST (Kitchen): key line COUNT missing"},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.what);
        messages.ClearMessages();
        lines = Block();
        f.spoil(lines);
        // Clears the values of the previous fault, so a row that is not read cannot pass by a
        // leftover. Assigning in place keeps the addresses the rows point to.
        m = Mirror{};
        ReaderStart(lines);
        EXPECT_EQ(ReadTableRowsWithRecovery(io, table, 0, "NODE_TEST", "Kitchen"), f.fellBack);
        EXPECT_EQ(m.OPTION, 1);
        EXPECT_EQ(m.COUNT, std::string(f.what) == "misspelt" ? "4" : "7"); // its default
        EXPECT_EQ(m.T_INIT, std::string(f.what) == "no number" ? "19,5" : "21.5");
        EXPECT_EQ(m.TAGS[0], "x");
        EXPECT_EQ(m.TAGS[2], "z");
        // The reader stands on the END line and has not consumed it, so the caller can still read
        // the end of the block.
        EXPECT_EQ(kv::Trim(ReaderLines[static_cast<size_t>(ReaderNextLine)]), "END NODE_TEST");
        bool named = false;
        for (const auto &line : messages.Lines())
            named = named || line.text.rfind(f.warning, 0) == 0;
        EXPECT_TRUE(named) << (messages.Lines().empty() ? "" : messages.Lines()[0].text);
        // A misspelt key line is named too: it is left out of the saved block.
        EXPECT_EQ(messages.Lines().size(), std::string(f.what) == "misspelt" ? 2u : 1u);
    }

    // A text that ends inside the block is no missing line.
    lines = Block();
    // Keeps NAME to CHOICE, so the text ends where OPTION is due. That is thrown to the caller
    // instead of being filled with defaults.
    lines.resize(4);
    ReaderStart(lines);
    EXPECT_THROW(ReadTableRowsWithRecovery(io, table, 0, "NODE_TEST", "K"), ReaderError);
}

TEST_F(KeywordTable, BlanksCommentsAndCaseOfKeyLines) {
    // Blanks around the equals sign, tabs, empty lines and comment lines do not matter. The key's
    // case does: Choice is not accepted for CHOICE.
    std::vector<std::string> lines = {
        "NAME=Kitchen", "",   "   // a comment", "\tSELECT   =    2  ", "  FLAG = 1",
        "  Choice = 1", "END"};
    ReaderStart(lines);
    io.ReadParameter(Row("NAME"));
    io.ReadParameter(Row("SELECT"));
    io.ReadParameter(Row("FLAG"));
    EXPECT_EQ(m.NAME, "Kitchen");
    EXPECT_EQ(m.SELECT, 2);
    EXPECT_EQ(m.FLAG, 1);
    EXPECT_THROW(io.ReadParameter(Row("CHOICE")), ReaderError);
    // The last line of the text is never skipped as a comment.
    ReaderStart({"// only"});
    io.SkipCommentLines();
    EXPECT_EQ(ReaderNextLine, 0);
}

TEST_F(KeywordTable, ListsValuesAndLineBreaks) {
    ReaderStart({"  TAGS = a, b"});
    io.ReadParameter(Row("TAGS"));
    // A text list may be one value short. The values then fill the last places and the first stays
    // empty, while number lists with two values are refused.
    EXPECT_EQ(m.TAGS[0], "");
    EXPECT_EQ(m.TAGS[1], "a");
    EXPECT_EQ(m.TAGS[2], "b");
    ReaderStart({"  VALS = 1.0, 2.0, 3.0"});
    io.ReadParameter(Row("VALS"));
    EXPECT_EQ(io.ValueToText(Row("VALS")), "1.0, 2.0, 3.0");
    // The row holds a single default, which is repeated for each of the three elements.
    EXPECT_EQ(io.DefaultToText(Row("IDX")), "0, 0, 0");
    m.NOTE = "first\r\nsecond\\x";
    const std::string escaped = io.ValueToText(Row("NOTE"));
    // Only the line break is escaped; the lone backslash before the x stays as it is, and the way
    // back restores the same text.
    EXPECT_EQ(escaped, "first\\r\\nsecond\\x");
    EXPECT_EQ(TDataIO::UnescapeLineBreaks(escaped), m.NOTE);
}

TEST_F(KeywordTable, DefaultsChecksAndConversions) {
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.SetDefault(row); });
    EXPECT_EQ(m.FLAG, 1);
    EXPECT_EQ(m.CHOICE, 2);
    EXPECT_EQ(m.IDX[1], "0");
    // The default is taken from the row at the time of the call, so changing it in the table takes
    // effect at once.
    Row("FLAG").defaultText = "0";
    io.SetDefault(Row("FLAG"));
    EXPECT_EQ(m.FLAG, 0);

    struct Case {
        const char *row;
        std::function<void()> set;
        std::vector<std::string> msgs;
    };
    // Each case spoils one field. The Par-Nr. counts from 1, so element 0 is number 1. AREA is
    // evaluated first: 2*5 = 10 exceeds 9. An empty NAME passes, as text rows have no range.
    const Case cases[] = {
        {"IDX",
         [&] { m.IDX[0] = "51"; },
         {"*  Indexes (Par-Nr. 1)  :  \r\nInvalid Input! (Maximum = 50)\r\n"}},
        {"VALS",
         [&] { m.VALS[1] = "1.5"; },
         {"*  Values (Par-Nr. 2)  :  \r\nInvalid input! (Maximum = 1)\r\n"}},
        {"T_INIT",
         [&] { m.T_INIT = "abc"; },
         {"*  Initial temperature  :  \r\n\r\nUnacceptable input: T_INIT = abc is no number"}},
        {"AREA", [&] { m.AREA = "2*5"; }, {"*  Area  :  \r\nInvalid input! (Maximum = 9)\r\n"}},
        {"COUNT",
         [&] { m.COUNT = "4.5"; },
         {"*  Count  :  \r\nInvalid input (Integer value expected): COUNT = 4.5\r\n"}},
        {"CHOICE", [&] { m.CHOICE = 6; }, {"*  Choice  :  \r\nInvalid Input! (Maximum = 5)\r\n"}},
        {"NAME", [&] { m.NAME = ""; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Restores valid defaults before each case, so the value spoilt in the case before does
        // not carry over.
        ForEachRow(table, 0, [&](TKeywordDescr &row) { io.SetDefault(row); });
        c.set();
        bool valid = true;
        TTextList msgs;
        io.CheckRange(Row(c.row), valid, 0, msgs);
        EXPECT_EQ(msgs, c.msgs);
        EXPECT_EQ(valid, c.msgs.empty());
    }
    // An expression that does not evaluate: its message alone, no range message.
    m.AREA = "2*";
    bool valid = true;
    TTextList msgs;
    io.CheckRange(Row("AREA"), valid, 0, msgs);
    ASSERT_EQ(msgs.size(), 1u);
    // Under its field's label: the evaluator's message alone does not say which field holds it.
    EXPECT_EQ(msgs[0].rfind("*  ", 0), 0u) << msgs[0];
    EXPECT_NE(msgs[0].find("  :  \r\nINPUT-ERROR in equation:"), std::string::npos) << msgs[0];
    EXPECT_FALSE(valid);

    // Conversion: a text that does not convert keeps the previous number; a failing expression
    // is shown at once and keeps it too.
    ForEachRow(table, 0, [&](TKeywordDescr &row) { io.SetDefault(row); });
    m.AREA = "2*3";
    m.COUNT = "12";
    m.VALS[2] = "0.75";
    // AREA becomes 2*3 = 6, and T_INIT takes 19 from its default text 19.0. These numbers are what
    // the failing conversion below has to leave in place.
    ConvertTableRows(io, table);
    EXPECT_EQ(r.AREA, 6);
    EXPECT_EQ(r.COUNT, 12);
    EXPECT_EQ(r.T_INIT, 19);
    EXPECT_EQ(r.VALS[2], 0.75L);
    EXPECT_EQ(r.CHOICE, 2);
    m.COUNT = "4.5";
    m.AREA = "2*";
    ConvertTableRows(io, table);
    EXPECT_EQ(r.COUNT, 12);
    EXPECT_EQ(r.AREA, 6);
    // One box for two failures: the failing expression is shown, while COUNT = 4.5 just keeps its
    // 12 silently.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find(":\nINPUT-ERROR in equation:"), std::string::npos);
}

TEST_F(KeywordTable, ControlsShowAndTakeEveryKind) {
    Check check;
    Combo combo;
    Radio radio;
    Edit name, count, one;
    Memo memo;
    Grid grid;
    Combo selectControl;
    // The rows hold plain pointers to the local controls, so they can be used only while this test
    // runs.
    Row("NAME").control = &name;
    Row("FLAG").control = &check;
    Row("CHOICE").control = &combo;
    Row("OPTION").control = &radio;
    Row("COUNT").control = &count;
    Row("NOTE").control = &memo;
    Row("T_INIT").control = &grid;
    Row("T_INIT").gridCol = 1;
    Row("T_INIT").gridRow = 2;
    Row("VALS").control = &grid;
    Row("VALS").gridCol = 3;
    Row("VALS").gridRow = 0;
    // Direction 1 runs down the column, so VALS fills the cells (3,0), (3,1) and (3,2). IDX keeps
    // the default and runs along its row from (0,5) to (2,5).
    Row("VALS").gridDirection = 1;
    Row("IDX").control = &grid;
    Row("IDX").gridCol = 0;
    Row("IDX").gridRow = 5;
    // A list tied to a single edit field shows only one element, here the first, as no other index
    // is passed.
    Row("TAGS").control = &one;
    Row("SELECT").control = &selectControl; // a selection row is never shown
    ReaderStart(Block());
    ReadTableRows(io, table, 0);
    TableToControls(io, table);
    EXPECT_EQ(name.t, "Kitchen");
    EXPECT_FALSE(check.v);
    EXPECT_EQ(combo.i, 3);
    EXPECT_EQ(radio.i, 1);
    EXPECT_EQ(count.t, "7");
    EXPECT_EQ(memo.t, "a\r\nb");
    EXPECT_EQ(grid.Cell(1, 2), "21.5");
    EXPECT_EQ(grid.Cell(3, 2), "1e-1"); // down the column
    EXPECT_EQ(grid.Cell(2, 5), "3");    // along the row
    EXPECT_EQ(one.t, "x");              // the element at the caller's index
    // The control still has its starting value, although SELECT was read as 1.
    EXPECT_EQ(selectControl.i, -1);

    check.v = true;
    combo.i = 4;
    // Row 1 of column 3 is the second value of VALS, so VALS[1] must change when the controls are
    // read back.
    grid.SetCell(3, 1, "0.9");
    one.t = "w";
    TableFromControls(io, table);
    EXPECT_EQ(m.FLAG, 1);
    EXPECT_EQ(m.CHOICE, 4);
    EXPECT_EQ(m.VALS[1], "0.9");
    EXPECT_EQ(m.TAGS[0], "w");
    // SELECT keeps the value from the block: the control's -1 is not taken over.
    EXPECT_EQ(m.SELECT, 1);
}

TEST_F(KeywordTable, AControlOfTheWrongClassStopsWithTheAssertion) {
    // While this guard lives, a failed assertion throws, so the test can catch it.
    kv::ThrowingFatalAssert guard;
    Edit edit;
    // A yes/no row needs a check box; an edit field does not cast to one, and the assertion
    // reports the null pointer.
    Row("FLAG").control = &edit;
    try {
        io.PutToControls(Row("FLAG"));
        ADD_FAILURE();
    } catch (const kv::FatalAssertError &e) {
        EXPECT_NE(std::string(e.what()).find("Assertion failed: pCheck"), std::string::npos);
    }
    Check check;
    Row("TAGS").control = &check;
    // The same rule holds in the other direction: a text list cannot be read from a check box.
    EXPECT_THROW(io.GetFromControls(Row("TAGS")), kv::FatalAssertError);
    ASSERT_FALSE(ui.Boxes.empty());
    // The text about the unsuitable control stands third from the end of the recorded box texts.
    EXPECT_NE(ui.Texts()[ui.Texts().size() - 3].find("unzulässiges Eingabeelement"),
              std::string::npos);
}

TEST_F(KeywordTable, NoProjectTreeWhenTheStateIsSetStopsWithTheAssertion) {
    kv::ThrowingFatalAssert guard;
    // The modified flag belongs to the current tree, so setting it without one is an assertion
    // failure, not a silent loss.
    kv::SetCurrentProjectTree(nullptr);
    EXPECT_THROW(io.SetProjectModified(true), kv::FatalAssertError);
}

} // namespace
