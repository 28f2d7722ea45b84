// The air-exchange editor's decisions apart from any window.
#include <gtest/gtest.h>

#include "core/airexchange/AirExchangeEditing.h"

// Checks the editor's decisions as plain functions of numbers and texts, each against a table of
// cases. The pressure coefficient is looked up by two proportions, H/W and L/W, and has no value
// outside its range: with W = 10, L = 10 and L = 40 give none, nor does H = 60. The other test
// covers when infiltration and ventilation count as on.
TEST(AirExchangeEditing, PressureCoefficientOfTheProportions) {
    struct Case {
        double H, L, W;
        bool AB, WindA;
        const char *Dcp; // nullptr: none defined
    } cases[] = {
        {10, 15, 10, true, true, "1.1"},   {10, 15, 10, true, false, "0.0"},
        {10, 15, 10, false, false, "0.9"}, {4, 15, 10, true, true, "0.9"},
        {4, 15, 10, false, false, "0.8"},  {5, 15, 10, true, true, "1.0"},
        {10, 10, 10, true, true, nullptr}, {10, 40, 10, true, true, nullptr},
        {60, 15, 10, true, true, nullptr},
    };
    for (const Case &c : cases) {
        const auto dcp = kv::LuftwDcpValue(c.H / c.W, c.L / c.W, c.AB, c.WindA);
        if (c.Dcp)
            EXPECT_EQ(dcp.value_or("none"), c.Dcp) << c.H << " " << c.L;
        else
            EXPECT_FALSE(dcp) << c.H << " " << c.L;
    }
}

TEST(AirExchangeEditing, InformationTextsOfTheChoices) {
    struct Case {
        int Choice;
        const char *N, *NStar;
        bool On;
    } infiltration[] = {{0, "", "", false},  {0, "0", "", false},   {0, "0.5", "", true},
                        {1, "0", "2", true}, {1, "0.5", "", false}, {2, "", "", true},
                        {3, "", "", false},  {4, "", "", true},     {5, "", "", true}};
    // Choice 0 goes by N and choice 1 by NStar alone, so N = 0.5 does not switch choice 1 on.
    for (const Case &c : infiltration)
        EXPECT_EQ(kv::InfiltrationOn(c.Choice, c.N, c.NStar, false), c.On) << c.Choice << c.N;
    // Choice 3 follows the last argument; the table passes false for it.
    EXPECT_TRUE(kv::InfiltrationOn(3, "", "", true));
    // A ventilation text of "0" counts as on and only an empty one as off, unlike N for
    // infiltration.
    EXPECT_TRUE(kv::VentilationOn(1, "0", false));
    EXPECT_FALSE(kv::VentilationOn(1, "", false));
    EXPECT_FALSE(kv::VentilationOn(3, "", false));
    EXPECT_EQ(kv::LuftwInfoName(false, false), "Infiltration = OFF / Ventilation = OFF");
}
