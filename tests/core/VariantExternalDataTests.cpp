// The External Data page's table and the variant's side of its file commands.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include "ClimateTestFiles.h"
#include "core/base/Text.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataHeader.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"

using namespace climatetest;

TEST(ExternalData, NewSaveAndReadBack) {
    climatetest::ScratchDir dir;
    kv::ExtDataTable t = kv::ExtDataTable::New();
    EXPECT_EQ(t.Rows(), 8762);
    EXPECT_EQ(t.Columns(), 3);
    EXPECT_EQ(t.Cell(0, 2), "Col-Title");
    EXPECT_EQ(t.Cell(1, 2), "[Unit]");
    EXPECT_EQ(t.Cell(2, 0), "1");
    EXPECT_NE(t.Cell(2, 1).find("01.01/01:00"), std::string::npos);
    EXPECT_EQ(t.Cell(8761, 1), "01.01/00:00"); // the last hour has no weekday
    ASSERT_TRUE(t.InsertColumn(1));
    t.SetCell(5, 3, "12.50");
    // A save writes nothing that was neither read nor typed: an empty title, an empty cell or
    // one that is no number is named, and no file is written.
    const std::string notSaved = " The external data file is not saved.";
    const struct {
        int row;
        const char *text;
        std::string fault;
    } faults[] = {
        {0, "", "Column 2 has no title: type one, or delete the column." + notSaved},
        {1, "", "Column 2 (Col-Title) has no unit: type one ([-] for none)." + notSaved},
        {6, "", "Hour 5, column 2 (Col-Title) holds no value: type the hour's value, or delete "
                "the column." + notSaved},
        {6, "abc", "Hour 5, column 2 (Col-Title) holds \"abc\", which is no number: type the "
                   "hour's value." + notSaved},
    };
    for (const auto &f : faults) {
        kv::ExtDataTable bad = t;
        bad.SetCell(f.row, 3, f.text);
        std::string error;
        EXPECT_FALSE(bad.Save(dir / "data.txt", &error));
        EXPECT_EQ(error, f.fault);
        EXPECT_FALSE(fs::exists(dir / "data.txt"));
    }
    t.SetCell(0, 3, "Second");
    ASSERT_TRUE(t.Save(dir / "data.txt"));
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(dir / "data.txt", lines));
    ASSERT_EQ(lines.size(), 5u + 8762u);
    EXPECT_EQ(lines[0], "# NOTES:");
    EXPECT_EQ(lines[5], "Col-Title\tSecond\t");
    EXPECT_EQ(lines[6], "[Unit]\t[Unit]\t");
    EXPECT_EQ(lines[5 + 5], "0\t12.5\t");

    TVariantData v;
    const kv::ExtReadResult r = kv::ReadExtFile(v, dir / "data.txt");
    ASSERT_TRUE(r.Accepted) << r.Message;
    EXPECT_EQ(v.NoExtFile, 0);
    EXPECT_EQ(v.ExtColumnCount, 2);
    EXPECT_EQ(v.ExtHeaderLines, 7);
    EXPECT_EQ(v.ExtColumnTitles[1], "Second");

    // Reading another file empties the table first.
    kv::ExtDataTable back = kv::ExtDataTable::New();
    back.InsertColumn(1);
    back.InsertColumn(1);
    ASSERT_TRUE(back.Read(dir / "data.txt"));
    EXPECT_EQ(back.DataColumns(), 2);
    EXPECT_EQ(back.Cell(2 + 3, 3), "12.5");
    EXPECT_EQ(back.Comments.size(), 5u);
}

TEST(ExternalData, FilesThatAreNotAYearAreRefusedAndLeaveNoPath) {
    climatetest::ScratchDir dir;
    for (int rows : {8759, 8761}) {
        std::vector<std::string> lines = {"# c", "A\tB", "[-]\t[-]"};
        for (int h = 0; h < rows; ++h)
            lines.push_back("1\t2");
        const fs::path file = Write(dir / "short.txt", lines);
        TVariantData v;
        v.NoExtFile = 0;
        v.EXT_FILE = "old.txt";
        const kv::ExtReadResult r = kv::ReadExtFile(v, file);
        EXPECT_FALSE(r.Accepted);
        EXPECT_EQ(r.Message,
                  " More or less than 8760 data-lines in external data file: <short.txt> "
                  "\r\n\n External data file not accepted!");
        EXPECT_EQ(v.NoExtFile, 1);
        EXPECT_EQ(v.EXT_FILE, "");
    }
    TVariantData v;
    EXPECT_FALSE(kv::ReadExtFile(v, dir / "none.txt").Accepted);
    v.NoExtFile = 0;
    v.EXT_FILE = "x.txt";
    kv::RemoveExtFile(v);
    EXPECT_EQ(v.NoExtFile, 1);
    EXPECT_EQ(v.EXT_FILE, "");
}

// The page's Load and its table read hold an external data file to the bound and the words of
// the project's open and of the run: a device, a pipe or a file over the bound is not read.
TEST(ExternalData, EveryReaderRefusesAFileOverTheBoundOrNoFileAlikeAndSaysWhy) {
    climatetest::ScratchDir dir;
    std::ofstream(dir / "huge.ext").close(); // sparse: the size alone is over the bound
    fs::resize_file(dir / "huge.ext", kv::DataFileMaxBytes + 1);
    ASSERT_EQ(::mkfifo((dir / "fifo.ext").c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        {dir / "huge.ext", "is larger than 16 MB: not read"},
        {dir / "fifo.ext", "is no regular file (device, pipe or folder): not read"},
        {"/dev/zero", "is no regular file (device, pipe or folder): not read"},
        {dir / "gone.ext", "not found"},
    };
    for (const auto &[file, reason] : cases) {
        SCOPED_TRACE(file.string());
        TVariantData v;
        v.NoExtFile = 0;
        v.EXT_FILE = "old.ext";
        const kv::ExtReadResult r = kv::ReadExtFile(v, file);
        EXPECT_FALSE(r.Accepted);
        EXPECT_EQ(r.Message, " External Data File <" + file.string() + "> " + reason +
                                 (reason == "not found" ? " \r\n\n" : " ! \r\n\n"));
        EXPECT_EQ(v.NoExtFile, 1);
        kv::ExtDataTable table = kv::ExtDataTable::New();
        std::string why;
        EXPECT_FALSE(table.Read(file, &why));
        EXPECT_EQ(why, r.Message);
        EXPECT_EQ(table.Rows(), 0);
    }
    // A file just within the bound is read by the table (and refused by Load for its content);
    // text it must be, as NUL bytes are no text of the expected encoding.
    std::ofstream(dir / "edge.ext") << std::string(kv::DataFileMaxBytes, '1');
    kv::ExtDataTable table;
    EXPECT_TRUE(table.Read(dir / "edge.ext"));
}

// Every row of the table is a line below the comments, an empty one too, up to the last line that
// holds something: a file with more than the titles, the units and a year is refused by the
// table as by the variant's Load, in the same words; comment lines are no rows.
TEST(ExternalData, NoReaderTakesMoreRowsThanAYearHolds) {
    climatetest::ScratchDir dir;
    std::vector<std::string> lines(100, "# note");
    lines.insert(lines.end(), {"A", "[-]"});
    lines.insert(lines.end(), 8760, "1");
    ASSERT_TRUE(kv::WriteTextLinesAtomic(dir / "year.ext", lines));
    kv::ExtDataTable table;
    ASSERT_TRUE(table.Read(dir / "year.ext"));
    EXPECT_EQ(table.Rows(), 8762);
    EXPECT_EQ(table.Comments.size(), 100u);
    TVariantData v;
    EXPECT_TRUE(kv::ReadExtFile(v, dir / "year.ext").Accepted);

    // Empty lines after the last hour hold no hour.
    lines.insert(lines.end(), {"", "   ", ""});
    ASSERT_TRUE(kv::WriteTextLinesAtomic(dir / "year.ext", lines));
    ASSERT_TRUE(table.Read(dir / "year.ext"));
    EXPECT_EQ(table.Rows(), 8762);
    EXPECT_TRUE(kv::ReadExtFile(v, dir / "year.ext").Accepted);

    lines.push_back("1");
    ASSERT_TRUE(kv::WriteTextLinesAtomic(dir / "long.ext", lines));
    std::string why;
    EXPECT_FALSE(table.Read(dir / "long.ext", &why));
    EXPECT_EQ(why, kv::MsgExtLineCount("long.ext"));
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_TRUE(table.Comments.empty());
    const kv::ExtReadResult r = kv::ReadExtFile(v, dir / "long.ext");
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Message, why);
}

TEST(ExternalData, ColumnCommands) {
    kv::ExtDataTable t = kv::ExtDataTable::New();
    while (t.DataColumns() < kv::ExtDataTable::MaxColumns)
        ASSERT_TRUE(t.InsertColumn(t.DataColumns()));
    EXPECT_FALSE(t.InsertColumn(0)); // not more than 50
    ASSERT_TRUE(t.DeleteColumn(49));
    EXPECT_EQ(t.DataColumns(), 49);
    // A paste that starts on the title row starts at the first data row.
    EXPECT_EQ(t.PasteColumn(0, 0, {"1.5", "2.5\tignored"}), 2);
    EXPECT_EQ(t.Cell(0, 2), "Col-Title");
    EXPECT_EQ(t.Cell(2, 2), "1.5");
    EXPECT_EQ(t.Cell(3, 2), "2.5");
    t.FillColumn(1, 0, 4, "7");
    EXPECT_EQ(t.Cell(1, 3), "[Unit]");
    EXPECT_EQ(t.Cell(4, 3), "7");
    EXPECT_EQ(t.Cell(5, 3), "0.0");
}

// The grid's fill, paste and shift commands on a whole year's column.
TEST(ExternalData, FillPasteAndShiftCommands) {
    kv::ExtDataTable t = kv::ExtDataTable::New();
    std::vector<std::string> day;
    for (int h = 0; h < 24; ++h)
        day.push_back(std::to_string(h * 10));
    // 24 lines from the title row: repeated they fill every data row in turn, else 24 rows.
    EXPECT_TRUE(t.PasteCanRepeat(0, 24));
    EXPECT_EQ(t.PasteColumn(0, 0, day, true), 8760);
    EXPECT_EQ(t.Cell(0, 2), "Col-Title");
    EXPECT_EQ(t.Cell(2, 2), "0");
    EXPECT_EQ(t.Cell(2 + 24 * 100 + 5, 2), "50");
    EXPECT_EQ(t.Cell(8761, 2), "230");
    kv::ExtDataTable once = kv::ExtDataTable::New();
    EXPECT_EQ(once.PasteColumn(0, 8750, day), 12); // cut at the last row
    EXPECT_FALSE(once.PasteCanRepeat(8750, 24));

    // Double click on row 26 with Yes to All: rows 2 .. 25 repeat down; with Yes, row 25's
    // text goes down; rows up to 2 fill nothing.
    kv::ExtDataTable f = kv::ExtDataTable::New();
    for (int h = 0; h < 24; ++h)
        f.SetCell(2 + h, 2, day[static_cast<size_t>(h)]);
    EXPECT_EQ(f.FillDown(0, 2, true), 0);
    EXPECT_EQ(f.FillDown(0, 26, true), 8761 - 26 + 1);
    EXPECT_EQ(f.Cell(26, 2), "0");
    EXPECT_EQ(f.Cell(49, 2), "230");
    EXPECT_EQ(f.Cell(8761, 2), "230");
    EXPECT_EQ(f.FillDown(0, 30, false), 8761 - 30 + 1);
    EXPECT_EQ(f.Cell(30, 2), "30");
    EXPECT_EQ(f.Cell(8761, 2), "30");

    // Shifting by +1 hour twice and by -1 hour twice gives the column as it was.
    kv::ExtDataTable s = kv::ExtDataTable::New();
    s.PasteColumn(0, 2, day, true);
    s.ShiftColumn(0, +1);
    EXPECT_EQ(s.Cell(2, 2), "230"); // the last row's value comes first
    EXPECT_EQ(s.Cell(3, 2), "0");
    EXPECT_EQ(s.Cell(1, 2), "[Unit]");
    s.ShiftColumn(0, +1);
    s.ShiftColumn(0, -1);
    s.ShiftColumn(0, -1);
    for (int r = 2; r < s.Rows(); r += 997)
        EXPECT_EQ(s.Cell(r, 2), t.Cell(r, 2)) << r;

    s.EmptyCells();
    EXPECT_EQ(s.Cell(0, 2), "");
    EXPECT_EQ(s.Cell(500, 2), "");
    EXPECT_EQ(s.DataColumns(), 1);
}

// Comments and column titles with characters outside Windows-1252 are saved and read back as
// typed.
TEST(ExternalData, TextsOutsideWindows1252ComeBackAsTyped) {
    climatetest::ScratchDir dir;
    kv::ExtDataTable t = kv::ExtDataTable::New();
    t.Comments.push_back("# Wall λ=0.035 ≥ U");
    t.SetCell(0, 2, "q≥0");
    ASSERT_TRUE(t.Save(dir / "data.txt"));
    kv::ExtDataTable back;
    ASSERT_TRUE(back.Read(dir / "data.txt"));
    EXPECT_EQ(back.Comments.back(), "# Wall λ=0.035 ≥ U");
    EXPECT_EQ(back.Cell(0, 2), "q≥0");
}

// A save of the table keeps each line it did not edit as the file held it, byte for byte: its
// separators and the blanks and tabs at its end, its line end (CR LF, LF or CR, none after the
// last line), the blank lines after the last hour, the UTF-8 mark or the Windows-1252 bytes. A
// line edited is written in the program's form, the lines around it as they were.
TEST(ExternalData, AnUneditedSaveKeepsEveryLineAsItWasRead) {
    climatetest::ScratchDir dir;
    struct Line {
        std::string text, end;
    };
    const auto bytesOf = [](const std::string &start, const std::vector<Line> &lines,
                            const std::string &tail) {
        std::string bytes = start;
        for (const Line &l : lines)
            bytes += l.text + l.end;
        return bytes + tail;
    };
    // Where the file differs from `bytes` (its first byte that does, or its end), and the bytes
    // from there: a year of lines is too long for a message.
    const auto differs = [](const fs::path &file, const std::string &bytes) {
        std::ifstream in(file, std::ios::binary);
        const std::string got(std::istreambuf_iterator<char>(in), {});
        if (got == bytes)
            return std::string();
        std::size_t at = 0;
        while (at < got.size() && at < bytes.size() && got[at] == bytes[at])
            ++at;
        return "at byte " + std::to_string(at) + ": " +
               ::testing::PrintToString(got.substr(at, 24)) + " for " +
               ::testing::PrintToString(bytes.substr(at, 24));
    };
    const struct {
        const char *what;
        std::string mark, degree; // the file's first bytes, the bytes of a degree sign
        std::string lastEnd, tail;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF", "\xC2\xB0", "\r\n", "\r\n   \n\t\r\n"},
        {"Windows-1252, no end after the last line", "", "\xB0", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Line> lines = {{"# T in " + c.degree + "C", "\n"},
                                   {"Te\tHot\t", "\r\n"},
                                   {"[C]  [C]", "\r\n"}};
        const Line hours[] = {
            {"0.5\t65.0\t", "\r\n"}, {"0.50   65", "\n"}, {"  1e0\t6.50E1\t \t", "\r"},
            {"0.5\t65.0", "\r\n"}};
        for (int h = 0; h < 8760; ++h)
            lines.push_back(hours[h % 4]);
        lines.back().end = c.lastEnd;
        const std::string bytes = bytesOf(c.mark, lines, c.tail);
        std::ofstream(dir / "read.ext", std::ios::binary) << bytes;
        kv::ExtDataTable table;
        std::string why;
        ASSERT_TRUE(table.Read(dir / "read.ext", &why));
        EXPECT_EQ(why, "");
        ASSERT_TRUE(table.Save(dir / "saved.ext"));
        EXPECT_EQ(differs(dir / "saved.ext", bytes), "");

        // Hour 6 ("0.50   65", LF) edited: its line in the program's form, the value not
        // edited as it was read.
        table.SetCell(2 + 5, 3, "7");
        ASSERT_TRUE(table.Save(dir / "saved.ext"));
        lines[3 + 5] = {"0.50\t7\t", "\r\n"};
        EXPECT_EQ(differs(dir / "saved.ext", bytesOf(c.mark, lines, c.tail)), "");
    }
}

// A file of 60 columns is taken with the note that only its first 50 are shown and used; the
// table shows those 50, and a save after any edit writes every line with every column it held:
// the columns past 50 of an edited line as they were read, so the Load takes the saved file again.
TEST(ExternalData, AWideFileKeepsEveryColumnThroughAnEditAndASave) {
    climatetest::ScratchDir dir;
    const auto line = [](const std::string &first, const std::function<std::string(int)> &field) {
        std::string text = first;
        for (int c = 1; c < 60; ++c)
            text += "\t" + field(c);
        return text;
    };
    std::vector<std::string> lines = {"# 60 columns",
                                      line("T1", [](int c) { return "T" + std::to_string(c + 1); }),
                                      line("[C]", [](int) { return "[-]"; })};
    for (int h = 0; h < 8760; ++h)
        lines.push_back(line(std::to_string(h % 24), [h](int c) {
            return std::to_string(c) + "." + std::to_string(h % 97);
        }));
    const fs::path wide = Write(dir / "wide60.ext", lines);
    const auto fieldsOf = [](const fs::path &file) {
        std::vector<std::string> read;
        EXPECT_TRUE(kv::ReadTextLines(file, read));
        std::vector<kv::STRVECTOR_T> fields;
        for (const std::string &l : read)
            fields.push_back(kv::SplitExtFields(l));
        return fields;
    };
    const std::vector<kv::STRVECTOR_T> original = fieldsOf(wide);

    TVariantData v;
    const kv::ExtReadResult load = kv::ReadExtFile(v, wide);
    ASSERT_TRUE(load.Accepted) << load.Message;
    EXPECT_EQ(load.Note, "External data file <wide60.ext> holds 60 columns: only the first 50 "
                         "columns are shown and used. A save keeps columns 51 to 60 of every line "
                         "as they were read.");
    EXPECT_EQ(v.ExtColumnCount, 50);
    EXPECT_EQ(v.ExtColumnTitles[49], "T50");

    // Each edit, and what it makes of the fields of a line (the file's line `at`).
    const struct {
        const char *what;
        std::function<void(kv::ExtDataTable &)> edit;
        std::function<void(kv::STRVECTOR_T &, std::size_t at)> expect;
    } edits[] = {
        {"one value edited", [](kv::ExtDataTable &t) { t.SetCell(2 + 101, 2 + 7, "7.5"); },
         [](kv::STRVECTOR_T &f, std::size_t at) {
             if (at == 1 + 2 + 101)
                 f[7] = "7.5";
         }},
        {"a column deleted", [](kv::ExtDataTable &t) { t.DeleteColumn(3); },
         [](kv::STRVECTOR_T &f, std::size_t at) {
             if (at > 0)
                 f.erase(f.begin() + 3);
         }},
        {"a column shifted by an hour",
         [](kv::ExtDataTable &t) {
             t.ShiftColumn(0, +1);
             t.ShiftColumn(0, -1);
         },
         [](kv::STRVECTOR_T &, std::size_t) {}},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.what);
        kv::ExtDataTable table;
        std::string why;
        ASSERT_TRUE(table.Read(wide, &why));
        EXPECT_EQ(why, "");
        EXPECT_EQ(table.DataColumns(), 50);
        e.edit(table);
        const fs::path saved = dir / "wide60.saved.ext";
        std::string error;
        ASSERT_TRUE(table.Save(saved, &error)) << error;

        TVariantData again;
        const kv::ExtReadResult reload = kv::ReadExtFile(again, saved);
        EXPECT_TRUE(reload.Accepted) << reload.Message;
        kv::ExtDataTable back;
        EXPECT_TRUE(back.Read(saved, &why));
        EXPECT_EQ(why, "");
        const std::vector<kv::STRVECTOR_T> got = fieldsOf(saved);
        ASSERT_EQ(got.size(), original.size());
        for (std::size_t at = 0; at < got.size(); ++at) {
            kv::STRVECTOR_T expected = original[at];
            e.expect(expected, at);
            ASSERT_EQ(got[at], expected) << "line " << at + 1;
        }
    }
}

// A save that cannot be written names the file it was to write, once, and why.
TEST(ExternalData, AFailedSaveNamesItsFileOnce) {
    climatetest::ScratchDir dir;
    kv::ExtDataTable t = kv::ExtDataTable::New();
    const fs::path target = dir / "gone" / "data.ext";
    std::string error;
    ASSERT_FALSE(t.Save(target, &error));
    const std::string named =
        "The external data file could not be saved:\r\n\n" + target.string() + "\r\n\n";
    ASSERT_GT(error.size(), named.size()) << "no reason: " << error;
    EXPECT_EQ(error.substr(0, named.size()), named);
    EXPECT_EQ(error.find(target.string(), named.size()), std::string::npos) << error;
}
