/*
 * Checks the input rules of an opaque element by changing a default element and comparing the
 * messages CheckData gives. Each entry of Cases runs as a test of its own, and its expected
 * messages are compared as a whole list, so a missing, additional or reordered message fails. The
 * small helpers rebuild the message texts from a label and a limit. Tests outside the table cover
 * a layer of zeros, carried on into the numeric preparation, and the order in which several
 * findings appear.
 */
#include <gtest/gtest.h>

#include <functional>

#include "OpaqueTestSupport.h"
#include "core/opaque/OpaquePreparation.h"

#include <cctype>
#include <cmath>

using namespace opaquetest;

namespace {

// Change is applied to a new default element, so a case names just the inputs that differ from a
// valid one.
struct CheckCase {
    const char *Name;
    std::function<void(TBTopak &)> Change;
    // The messages expected in order; empty: the element passes.
    std::vector<std::string> Messages;
};

std::string Head(const std::string &label) { return "*  " + label + "  :  \r\n"; }
// The limit is passed as the text the message prints, so a bound of one is written 1 and not 1.0.
std::string Max(const std::string &label, const std::string &max) {
    return Head(label) + "Invalid input! (Maximum = " + max + ")\r\n";
}
std::string Min(const std::string &label, const std::string &min) {
    return Head(label) + "Invalid input! (Minimum = " + min + ")\r\n";
}
// A text that is no number is named with its key line as typed.
std::string NoNumber(const std::string &label, const std::string &keyLine) {
    // Unlike the limit messages, this one has an additional line break after the label and none at
    // its end.
    return Head(label) + "\r\n" + "Unacceptable input: " + keyLine + " is no number";
}

// The same text serves an azimuth outside the range and a missing choice, so the cases for 361 and
// for ORIENT = -1 both expect it.
const std::string Orientation =
    "*  General Settings - Orientation:   Invalid input! (Minimum = 0° / Maximum 360°)";
const std::string Slope =
    "*  General Settings - Slope:   Invalid input! (Minimum = 0° / Maximum 120°)";
const std::string Empty =
    "*  General Settings - Element orientation or slope  :  Unacceptable input";

// Objects in one source file are initialised in the order they stand, so the text constants used
// here must stay above this table.
const std::vector<CheckCase> Cases = {
    {"defaults", [](TBTopak &) {}, {}},
    {"no section chosen",
     [](TBTopak &e) { e.iBereich = -1; },
     {"*  General  Section:   Invalid choice."}},
    {"empty slope skips both angle rules",
     [](TBTopak &e) {
         e.DEG_SLOPE = "";
         // An azimuth of 400 alone would break the angle rule. With the slope empty, just the one
         // message about the empty input comes.
         e.DEG_ORIENT = "400";
     },
     {Empty}},
    {"azimuth 360 and slope 120 pass",
     [](TBTopak &e) {
         // Both upper limits are inclusive; the cases for 361 and 121 show the first whole numbers
         // that fail.
         e.DEG_ORIENT = "360";
         e.DEG_SLOPE = "120";
     },
     {}},
    {"slope 0 passes", [](TBTopak &e) { e.DEG_SLOPE = "0"; }, {}},
    {"azimuth 361", [](TBTopak &e) { e.DEG_ORIENT = "361"; }, {Orientation}},
    {"azimuth no choice", [](TBTopak &e) { e.ORIENT = -1; }, {Orientation}},
    {"azimuth not a whole number",
     [](TBTopak &e) { e.DEG_ORIENT = "9x"; },
     {Head("General Settings - Orientation") +
      "Invalid input (Integer value expected): DEG_ORIENT = 9x\r\n"}},
    {"slope not a whole number",
     [](TBTopak &e) { e.DEG_SLOPE = "90.5"; },
     {Head("General Settings - Slope") +
      "Invalid input (Integer value expected): DEG_SLOPE = 90.5\r\n"}},
    {"slope 121", [](TBTopak &e) { e.DEG_SLOPE = "121"; }, {Slope}},
    {"slope no choice", [](TBTopak &e) { e.SLOPE = -1; }, {Slope}},
    {"sky factor bounds inclusive", [](TBTopak &e) { e.FSKY = "1.0"; }, {}},
    {"sky factor 0 passes", [](TBTopak &e) { e.FSKY = "0.0"; }, {}},
    {"sky factor 1.01",
     [](TBTopak &e) { e.FSKY = "1.01"; },
     {Max("General Settings - View factor to sky <Fsky>", "1")}},
    {"inside coefficient 0",
     [](TBTopak &e) { e.HSI = "0"; },
     {Min("General Settings - Inside heat transfer coefficient <hci>", "0.0001")}},
    {"outside coefficient empty",
     [](TBTopak &e) { e.HSE = ""; },
     {NoNumber("General Settings - Outside heat transfer coefficient <hce>", "HSE = ")}},
    {"absorption 5 passes", [](TBTopak &e) { e.AE = "5.0"; }, {}},
    {"inside distribution above 1",
     [](TBTopak &e) { e.AI = "1.5"; },
     {Max("General Settings - Inside solar distribution coefficient <fs(i)>", "1")}},
    {"emission below 0.001",
     [](TBTopak &e) {
         e.EPSI = "0";
         e.EPSE = "2";
     },
     {Min("General Settings - Inside longwave emission coefficient <e(i)>", "0.001"),
      Max("General Settings - Outside longwave emission coefficient <e(e)>", "1")}},
    {"width and height",
     [](TBTopak &e) {
         e.L = "0.05";
         e.H = "20000";
     },
     {Min("Shading - Element width <B>", "0.1"), Max("Shading - Element height <H>", "10000")}},
    {"horizon distance -1 with horizon off",
     [](TBTopak &e) { e.FS_Dh[0] = "-1"; },
     {Min("Horizontal shading - Distance <d1>", "0")}},
    {"horizon height of sector 8",
     [](TBTopak &e) { e.FS_Hh[7] = "abc"; },
     {NoNumber("Horizontal shading - Shading-Height <h8>", "FS_Hh8 = abc")}},
    {"ground distance",
     [](TBTopak &e) { e.FS_DH = "-0.1"; },
     {Min("Horizontal Shading - Ground-Distance <g>", "0")}},
    {"overhang",
     [](TBTopak &e) {
         e.FS_OP = "-1";
         e.FS_Oa = "101";
         e.FS_Ob1 = "-101";
         // Exactly on the limit and therefore accepted: four values are set but three messages are
         // expected.
         e.FS_Ob2 = "-100";
     },
     {Min("Overhang shading - Width overhang  <P>", "0"),
      Max("Overhang shading - Distance overhang <a>", "100"),
      Min("Overhang shading - Left distance <b1>", "-100")}},
    {"fins",
     [](TBTopak &e) {
         e.FS_SP1 = "101";
         e.FS_Sa1 = "-101";
         e.FS_Sa11 = "x";
         e.FS_Sb1 = "-1";
         e.FS_SP2 = "-1";
         e.FS_Sa2 = "101";
         // The one value of the eight that lies on its limit, which is why seven messages follow.
         e.FS_Sa22 = "-100";
         // Fractions are compared as they are, so half a unit above 100 is already too much.
         e.FS_Sb2 = "100.5";
     },
     {Max("Sidewing shading - Length <P1>", "100"), Min("Sidewing shading - Distance <a1>", "-100"),
      NoNumber("Sidewing shading - Distance <a1'>", "FS_Sa11 = x"),
      Min("Sidewing shading - Distance <b1>", "0"), Min("Sidewing shading - Length <P2>", "0"),
      Max("Sidewing shading - Distance <a2>", "100"),
      Max("Sidewing shading - Distance <b2>", "100")}},
    {"dew period 8760 passes", [](TBTopak &e) { e.GL_Tt = "8760"; }, {}},
    // The moisture check's own settings: the check judges its values.
    {"dew period 8761",
     [](TBTopak &e) {
         // The default element uses the standard settings, under which the typed period is not
         // judged, so they are switched off first.
         e.GL_NORM = 0;
         e.GL_Tt = "8761";
     },
     {Head("Moisture Calculation - Time, Dew Periode") + "Invalid Input! (Maximum = 8760)\r\n"}},
    {"evaporation period not whole",
     [](TBTopak &e) {
         e.GL_NORM = 0;
         e.GL_Vt = "12.5";
     },
     {Head("Moisture Calculation - Time, Evaporation Periode") +
      "Invalid input (Integer value expected): GL_Vt = 12.5\r\n"}},
    {"moisture climate",
     [](TBTopak &e) {
         // With its own settings in force, each of the nine values below lies just outside its
         // range and gives one message, in the order of the rules.
         e.GL_NORM = 0;
         e.GL_T_Ti = "51";
         e.GL_T_Phii = "-1";
         e.GL_T_Ta = "-21";
         e.GL_T_Phia = "101";
         e.GL_V_Phi = "101";
         e.GL_V_To = "61";
         e.GL_V_T = "-1";
         e.GL_HSI = "0";
         e.GL_HSE = "1001";
     },
     {Max("Moisture Calculation - Inside, air temperature", "50"),
      Min("Moisture Calculation - Inside, humidity", "0"),
      Min("Moisture Calculation - Outside, air temperature", "-20"),
      Max("Moisture Calculation - Outside, humidity", "100"),
      Max("Moisture Calculation - Inside=Outside, humidity", "100"),
      Max("Moisture Calculation - Roof, surface temperature", "60"),
      Min("Moisture Calculation - Inside=Outside, air temperature", "0"),
      Min("Moisture Calculation - Inside heat transfer coefficient <hsi>", "0.0001"),
      Max("Moisture Calculation - Outside heat transfer coefficient <hse>", "1000")}},
    // Its standard settings replace all but the roof's temperature, which is then all it judges.
    {"moisture climate of the standard settings",
     [](TBTopak &e) {
         e.GL_NORM = 1;
         // The same -21 gives a message in the case above; here the standard value takes its place
         // before the check.
         e.GL_T_Ta = "-21";
         e.GL_HSE = "abc";
         e.GL_V_To = "61";
     },
     {Max("Moisture Calculation - Roof, surface temperature", "60")}},
    {"101 sublayers refused before any run",
     [](TBTopak &e) {
         // The last argument is the number of divisions. Two layers of 10 and nine of 9 add up to
         // 20 + 81 = 101, one more than allowed, though there are only eleven layers.
         e.Walls[0].Layers = {Layer("A", "0.1", "1", "1000", "1000", "10"),
                              Layer("B", "0.1", "1", "1000", "1000", "10")};
         for (int i = 0; i < 9; ++i)
             e.Walls[0].Layers.push_back(Layer("C", "0.1", "1", "1000", "1000", "9"));
     },
     {" Number of layers or sublayers exceeds maximum of 100 !"}},
    {"100 sublayers pass",
     [](TBTopak &e) {
         // The default layer has to go first, as its divisions would be added to the 10 times 10
         // that just reach the limit of 100.
         e.Walls[0].Layers.clear();
         for (int i = 0; i < 10; ++i)
             e.Walls[0].Layers.push_back(Layer("C", "0.1", "1", "1000", "1000", "10"));
     },
     {}},
};

class OpaqueCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OpaqueCheck, RuleGivesItsMessagesInOrder) {
    const CheckCase &c = GetParam();
    TBTopak e = DefaultElement();
    c.Change(e);
    // The caller sets valid to true, and the check is expected to turn it false when it finds
    // something.
    bool valid = true;
    TTextList messages;
    e.CheckData(valid, messages);
    EXPECT_EQ(messages, c.Messages);
    // The flag and the list must agree: valid stays true exactly when there is no message.
    EXPECT_EQ(valid, c.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, OpaqueCheck, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CheckCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "slope 121" becomes slope_121. Names must still differ after this
                             // replacement. The cast is needed because isalnum is undefined for
                             // negative character values.
                             std::string name;
                             for (const char *p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(OpaqueCheckSections, LayerWithZeroValuesGetsTheSectionMessages) {
    TBTopak e = DefaultElement();
    e.Walls[0].Layers = {Layer("Bad", "0", "0", "1000", "1000", "0")};
    bool valid = true;
    TTextList messages;
    e.CheckData(valid, messages);
    EXPECT_FALSE(valid);
    EXPECT_GE(messages.size(), 3u); // thickness, conductivity and divisions
    // The preparation of such an element divides nothing by zero.
    e.UpdateNumericData();
    // The preparation is given the numeric record, not the typed texts, so UpdateNumericData has
    // to run before it.
    PrepareOpakRecord(e.Data, {});
    // Rules out both infinity and NaN, the two results a floating-point division by zero can leave
    // behind.
    EXPECT_TRUE(std::isfinite(static_cast<double>(e.Data.UValue)));
}

TEST(OpaqueCheckSections, ThreeViolationsGiveThreeMessagesInRuleOrder) {
    TBTopak e = DefaultElement();
    e.GL_NORM = 0; // the moisture check's own settings, which the check judges
    // The inputs are spoiled in the reverse of the expected order, so the messages can only be
    // sorted by the rules, not by the assignments.
    e.GL_HSE = "0";
    e.FSKY = "2";
    e.iBereich = -1;
    bool valid = true;
    TTextList messages;
    e.CheckData(valid, messages);
    // Stops the test on a wrong count, as the lines below index all three messages.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "*  General  Section:   Invalid choice.");
    EXPECT_NE(messages[1].find("<Fsky>"), std::string::npos);
    EXPECT_NE(messages[2].find("<hse>"), std::string::npos);
    EXPECT_FALSE(valid);
}

} // namespace
