// The help buttons open the manual at fixed pages; these tests read the typeset manual the way a
// viewer shows it, so that a page that overflows (and pushes every later topic one page on) is
// caught here rather than by a user who lands in the wrong chapter.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Schedule.h"

namespace fs = std::filesystem;

namespace {

bool HaveProgram(const char *name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The text pdftotext finds on one page (or the whole document for page 0), empty when it fails.
std::string PdfText(const fs::path &pdf, int page, int *status) {
    std::string command = "pdftotext -q";
    if (page > 0)
        command += " -f " + std::to_string(page) + " -l " + std::to_string(page);
    command += " '" + pdf.string() + "' - 2>/dev/null";
    std::string text;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return text;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), n);
    *status = pclose(pipe);
    return text;
}

// Typeset by the build beside the program.
fs::path HelpFolder() { return fs::path(KV_BUILD_DIR) / "Help"; }

} // namespace

TEST(Manual, EveryHelpPageHoldsItsTopicHeading) {
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    const fs::path manual = HelpFolder() / "Manual.pdf";
    ASSERT_TRUE(fs::is_regular_file(manual)) << manual << " was not built";
    struct Page {
        int page;
        const char *heading;
    };
    // The pages the windows' help buttons open, with the heading of the topic each must show.
    const Page pages[] = {
        {1, "Getting Started"},
        {18, "Variant: General and Simulation"},
        {21, "Variant: Climate Data"},
        {27, "Variant: External Data"},
        {29, "Variant: Results"},
        {30, "Variant: Simulation Summary"},
        {32, "Zone: General Settings"},
        {34, "Zone: Heating and Cooling"},
        {36, "Zone: Thermal Comfort"},
        {37, "Zone: Results"},
        {38, "Zone: Monthly Summary"},
        {42, "External Wall: General Settings"},
        {44, "External Wall: Construction"},
        {46, "External Wall: Shading"},
        {47, "External Wall: Results"},
        {48, "External Wall: Moisture Calculation"},
        {51, "Window: General Settings"},
        {54, "Window: Shading"},
        {59, "Window: Results"},
        {60, "Ground Element: General Settings"},
        {65, "Ground Element: Results"},
        {66, "Inner Element: General Settings"},
        {67, "Inner Element: Construction and Results"},
        {68, "Elements Between Zones: General Settings"},
        {70, "Elements Between Zones: Construction and Results"},
        {71, "Thermal Bridges: General Settings"},
        {72, "Thermal Bridges: Results"},
        {73, "Air Exchange: Infiltration"},
        {77, "Air Exchange: Ventilation"},
        {79, "Air Exchange: Results"},
        {80, "Internal Gains: General Settings"},
        {81, "Internal Gains: Results"},
        {82, "Humidity Sources: General Settings"},
        {83, "Humidity Sources: Results"},
        {84, "Material Library"},
        {86, "Wall Library"},
        {90, "Calculator"},
    };
    for (const Page &p : pages) {
        int status = 0;
        const std::string text = PdfText(manual, p.page, &status);
        ASSERT_EQ(status, 0) << "pdftotext could not read page " << p.page;
        EXPECT_NE(text.find(p.heading), std::string::npos)
            << "page " << p.page << " does not hold \"" << p.heading << "\":\n"
            << text.substr(0, 300);
    }
    // The pages between the help pages hold chapters of their own, not blank fill.
    for (int page : {2, 22, 39, 55, 75, 88}) {
        int status = 0;
        const std::string text = PdfText(manual, page, &status);
        EXPECT_GT(text.size(), 300u) << "page " << page << " is nearly empty";
    }
}

// The help pages name the controls by the captions the windows show and say when the windows
// compute what they show.
TEST(Manual, HelpPagesSayWhatTheWindowsShow) {
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    const fs::path manual = HelpFolder() / "Manual.pdf";
    ASSERT_TRUE(fs::is_regular_file(manual)) << manual << " was not built";
    const struct {
        int page;
        const char *says, *saysNot;
    } cases[] = {{51, "Change orientation:", "Orientation different to superordinate"},
                 {36, "computed anew when OK takes the inputs over", "PMV and PPD at once"}};
    for (const auto &c : cases) {
        int status = 0;
        std::string text = PdfText(manual, c.page, &status);
        ASSERT_EQ(status, 0) << "pdftotext could not read page " << c.page;
        // Lines broken where the typesetting breaks them read as one.
        for (char &ch : text)
            if (ch == '\n')
                ch = ' ';
        EXPECT_NE(text.find(c.says), std::string::npos) << "page " << c.page << ": " << c.says;
        EXPECT_EQ(text.find(c.saysNot), std::string::npos)
            << "page " << c.page << ": " << c.saysNot;
    }
}

TEST(Manual, UpdateNotesOpenAndNameTheVersion) {
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    const fs::path notes = HelpFolder() / "UpdateInfo.pdf";
    ASSERT_TRUE(fs::is_regular_file(notes)) << notes << " was not built";
    int status = 0;
    const std::string text = PdfText(notes, 0, &status);
    ASSERT_EQ(status, 0) << "pdftotext could not open " << notes;
    EXPECT_NE(text.find("4.09.04"), std::string::npos);
}

// Tables are set by tbl: the source's table markup never reaches the reader, and the cells of
// the units table and of the index stand as cells.
TEST(Manual, TablesAreTypeset) {
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    const fs::path manual = HelpFolder() / "Manual.pdf";
    ASSERT_TRUE(fs::is_regular_file(manual)) << manual << " was not built";
    int status = 0;
    const std::string text = PdfText(manual, 0, &status);
    ASSERT_EQ(status, 0);
    for (const char *markup : {"tab(", ".TS", ".TE", "Heat transfer coefficient;", "Calculator;90"})
        EXPECT_EQ(text.find(markup), std::string::npos) << "\"" << markup << "\" is printed";
    EXPECT_NE(text.find("W/(m\u00b2K)"), std::string::npos);
}

// The window-between-zones editor opens its own help document; it describes the editor's three
// pages.
TEST(Manual, WindowBetweenZonesHelpDescribesItsPages) {
    if (!HaveProgram("gropdf") || !HaveProgram("pdftotext"))
        GTEST_SKIP() << "groff's PDF output or pdftotext is not installed";
    const fs::path help = HelpFolder() / "window.pdf";
    ASSERT_TRUE(fs::is_regular_file(help)) << help << " was not built";
    int status = 0;
    const std::string text = PdfText(help, 0, &status);
    ASSERT_EQ(status, 0);
    for (const char *heading : {"Window Between Zones", "General Settings", "Optical Properties",
                                "Results"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
}

// The manual's set-back example: a line of 16 °C for every hour and one of 4 °C for hours 7 to
// 22 give 20 °C in the daytime and 16 °C at night, as overlapping lines add up.
TEST(Manual, ScheduleExampleOfOverlappingLinesAddsUp) {
    const TScheduleLine all{"1", "24", "1", "7", "1", "53", "16", "", ""};
    const TScheduleLine day{"7", "22", "1", "7", "1", "53", "4", "", ""};
    std::vector<TScheduleNumLine> lines;
    for (const TScheduleLine &l : {all, day})
        lines.push_back(*kv::ToScheduleNumLine(l, ScheduleOneValue));
    std::vector<Real> setPoint(HoursPerYear, 0);
    kv::AddScheduleLines(lines, setPoint, {}, false);
    const struct {
        int hour;
        Real value;
    } cases[] = {{0, 16}, {5, 16}, {6, 20}, {12, 20}, {21, 20}, {22, 16}, {24 * 200 + 10, 20}};
    for (const auto &c : cases)
        EXPECT_EQ(setPoint[static_cast<std::size_t>(c.hour)], c.value) << "hour " << c.hour;
}
