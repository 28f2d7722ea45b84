/*
 * Checks the basic text helpers against literal values: reading and writing numbers, splitting
 * fields and lines, converting between UTF-8 and Windows-1252, writing text files and making
 * GUIDs. Most tests run a table of cases through one function. Number reading is also compared
 * with strtold over fixed and generated texts, because there the exact bits matter. Only the file
 * test touches the disk, in a folder of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/base/Guid.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"

using namespace kv;

TEST(Numbers, ParseRealIsStrictAndLocaleFree) {
    struct Case { const char *text; bool ok; long double value; };
    // strtold alone would take "inf" and "0x10", so the refusals have to come from ParseReal.
    // Spaces, tabs and line ends around a number are dropped, while a vertical tab or control
    // character is not. "\x01" "5" is split because the hex escape would otherwise take the 5 as
    // one of its digits.
    const Case cases[] = {
        {"1.5", true, 1.5L}, {"  -2.25 ", true, -2.25L}, {"1e3", true, 1000.0L},
        {"1,5", false, 0}, {"", false, 0}, {"abc", false, 0}, {"1.5x", false, 0},
        {"inf", false, 0}, {"0x10", false, 0}, {"2 3", false, 0},
        {"\t7\r\n", true, 7.0L}, {"\x01" "5", false, 0}, {"5\v", false, 0},
    };
    for (const auto &c : cases) {
        auto v = ParseReal(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (c.ok && v) {
            // Comparing as double loses nothing here, since every accepted value in the table is
            // exact in binary.
            EXPECT_DOUBLE_EQ(static_cast<double>(*v), static_cast<double>(c.value));
        }
    }
    EXPECT_EQ(ParseInt(" 42 "), 42);
    // A fraction is refused, not cut down to 4.
    EXPECT_FALSE(ParseInt("4.5").has_value());
    EXPECT_FALSE(ParseInt("-").has_value());
}

// Plain decimals take a short path; every value must be the very one strtold gives, bit for bit,
// and every form the short path does not take must still be read or refused as before.
TEST(Numbers, ParseRealGivesStrtoldsValueToTheLastBit) {
    // Several texts sit around the 64-bit limit: 18446744073709551615 is the largest unsigned
    // value and the next one no longer fits. 1844674407370955161.6 has the same digits as that
    // next one, so it overflows once the point is left out. Others have many decimals, leading
    // zeros, an exponent or a broken form.
    std::vector<std::string> texts = {
        "0", "-0", "+0", "0.0", "-0.000", "5", "+5", "-5.", ".5", "-.5", "0.1", "0.2", "0.3",
        "-12.375", "9999999999999999999", "18446744073709551615", "99999999999999999999",
        "18446744073709551616", "1844674407370955161.6", "36893488147419103232000",
        "0.0000000000000000000000000001", "1.000000000000000000000000001",
        "0.000000000000000000000000001", "1234567890.123456789", "123456789012345678.9",
        "3.14159265358979323846264338327950288", "00000000000000000000000012.5", "1e3", "-2.5E-3",
        ".", "-", "+", "1.2.3", "--1", "1-", "-1e", ".e1",
    };
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        std::string t = random() % 2 ? "-" : "";
        t += std::to_string(random() % 100000);
        // Three in four get a point followed by 0 to 21 digits; with 0 digits the text ends in the
        // point, as in "12.".
        if (random() % 4) {
            t += '.';
            for (int d = static_cast<int>(random() % 22); d > 0; --d)
                t += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        char *end = nullptr;
        const long double expected = std::strtold(t.c_str(), &end);
        // strtold stops at the first character it can't use, so a text counts as a number only if
        // something was read and nothing is left. The list holds no "inf", hex or padded text,
        // where the two would rightly differ.
        const bool whole = end != t.c_str() && *end == '\0';
        const std::optional<Real> v = ParseReal(t);
        ASSERT_EQ(v.has_value(), whole) << t;
        if (v) {
            // An x87 long double has 10 value bytes and the rest is padding with no set content,
            // so only 10 are compared. Unlike ==, this also tells -0 from 0.
            ASSERT_EQ(std::memcmp(&*v, &expected, 10), 0) << t;
        }
    }
}

TEST(Numbers, FormatGeneralHasNoTrailingZeros) {
    struct Case { long double v; const char *text; };
    // At most 15 significant digits are shown, which turns 1/3 into fifteen threes and hides the
    // binary error of 0.1. The exponent has no plus sign and no leading zeros.
    const Case cases[] = {
        {0, "0"}, {1, "1"}, {0.5L, "0.5"}, {-2.25L, "-2.25"}, {20.0L, "20"},
        {0.1L, "0.1"}, {1.0L / 3.0L, "0.333333333333333"}, {1e20L, "1E20"},
        {1.5e-7L, "1.5E-7"}, {123456.789L, "123456.789"}, {0.00001L, "0.00001"},
    };
    for (const auto &c : cases) EXPECT_EQ(FormatGeneral(c.v), c.text);
}

TEST(Numbers, FormatFixedShowsNoSignOnAZero) {
    struct Case {
        long double v;
        int decimals;
        const char *text;
    };
    // The sign depends on the rounded text, not on the value: -0.04 with one decimal becomes 0.0,
    // while -0.05 reaches -0.1 and keeps its minus.
    const Case cases[] = {
        {-0.0L, 1, "0.0"},    {-0.04L, 1, "0.0"},  {-0.0004L, 3, "0.000"},
        {-0.4L, 0, "0"},      {-0.05L, 1, "-0.1"}, {-0.001L, 3, "-0.001"},
        {-10.0L, 1, "-10.0"}, {0.04L, 1, "0.0"},   {-100.004L, 2, "-100.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << static_cast<double>(c.v);
}

TEST(Text, SplitFieldsMergesSeparatorRuns) {
    EXPECT_EQ(SplitFields("  a\t\t b  c "), (STRVECTOR_T{"a", "b", "c"}));
    EXPECT_TRUE(SplitFields(" \t ").empty());
    STRVECTOR_T f{"x"};
    // This form appends to the vector and keeps what it held, here "x".
    SplitFields(f, "y z");
    EXPECT_EQ(f, (STRVECTOR_T{"x", "y", "z"}));
}

TEST(Text, EncodingRoundTripsThroughWindows1252) {
    // The euro sign takes three bytes in UTF-8 and the single byte 0x80 in Windows-1252. The
    // literal is split before "C" because C is a hex digit and would join the escape.
    const std::string utf8 = "W\xC3\xA4rme \xE2\x82\xAC \xC2\xB0" "C";  // "Wärme € °C"
    const std::string cp = Utf8ToCp1252(utf8);
    EXPECT_EQ(cp, std::string("W\xE4rme \x80 \xB0" "C"));
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF" + utf8), utf8); // UTF-8 files carry the mark
    EXPECT_EQ(DecodeFileText(cp), utf8);
    // Without the mark a file is Windows-1252, even where its bytes happen to be valid UTF-8.
    EXPECT_EQ(DecodeFileText("\xD8\xB6"), "\xC3\x98\xC2\xB6"); // "Ø¶", not U+0636
}

TEST(Text, AtomicWriteUsesCrLfAndReadsAnyLineEnd) {
    // The GUID in the name keeps runs going on at the same time apart.
    auto dir = std::filesystem::temp_directory_path() / ("kvtext" + NewGuidText());
    std::filesystem::create_directories(dir);
    auto file = dir / "a.txt";
    ASSERT_TRUE(WriteTextLinesAtomic(file, {"one", "t\xC3\xA4o"}));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Lines go in as UTF-8 and land as Windows-1252, so the two bytes of the umlaut become E4. The
    // last line gets its CR LF too.
    EXPECT_EQ(bytes, std::string("one\r\nt\xE4o\r\n"));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(file, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "t\xC3\xA4o"}));
    { std::ofstream o(file, std::ios::binary); o << "a\nb\r\nc"; }
    ASSERT_TRUE(ReadTextLines(file, lines));
    // The two lines read before are gone, so reading replaces the vector's content. A last line
    // without an end still counts.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    std::string err;
    // The missing folder is not created; the write fails and fills the error text.
    EXPECT_FALSE(WriteTextLinesAtomic(dir / "missing" / "x.txt", {"x"}, &err));
    EXPECT_FALSE(err.empty());
    std::filesystem::remove_all(dir);
}

TEST(Text, SplitLineViewsTakesEveryLineEndWhereverItFalls) {
    // Line ends of each kind before, on and after the sixteenth character of a line, a lone CR,
    // an empty line, a last line without an end, and a text that ends with its line end.
    const std::string a(15, 'a'), b(16, 'b'), c(17, 'c'), e(40, 'e');
    // In "d\r\r\n" the first CR ends "d" and the CR LF after it ends an empty line. A closing line
    // end adds no further line, so "\r\n" is one empty line and an empty text is none.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {a + "\r\n" + b + "\r" + c + "\n\n" + "d\r\r\n" + e, {a, b, c, "", "d", "", e}},
        {b + "\n" + a + "\r\n", {b, a}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto &k : cases) {
        // The views point into k.text, which must outlive them; they are copied to strings for the
        // comparison.
        std::vector<std::string_view> views;
        SplitLineViews(k.text, views);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), k.lines) << k.text;
    }
}

TEST(Guid, IsVersion4InBraces) {
    std::string g = NewGuidText();
    // 36 characters and two braces. Index 15 is the first digit of the third group, after the
    // brace, eight digits, a dash, four digits and a dash; it holds the version.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g[15], '4');
    EXPECT_NE(g, NewGuidText());
}
