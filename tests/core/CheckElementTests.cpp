/*
 * Checks the plausibility messages for building elements and the layer calculations behind them.
 * The first half is table-driven: GoodWall builds a wall that draws no message, a case spoils it
 * through its lambda, CheckExternalElements reports into a CheckTestBench, and the texts and the
 * three counters are compared with the case. The LayerChecks tests then go one level down and call
 * the layer functions directly, with recommendations worked out by hand. Messages are mostly
 * compared as whole lists, so wording, tabs and order are all fixed here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CheckTestSupport.h"
#include "core/check/ExternalElementChecks.h"

using Lines = std::vector<std::string>;

namespace {

// Concrete 0.2 m (rho 2000, c 1000, lambda 2): with h = 7.7 or 25 and one hour, five divisions
// are recommended (see RecommendedDivisionsAndStabilityByHand); F = 60 * 2 / (2e6 * 0.04).
CheckLayer Concrete(int divisions = 5) {
    // Divisions defaults to 5, exactly the recommendation at one hour, so a section made of these
    // layers stays silent until a test lowers the count or changes the time step.
    CheckLayer l;
    l.Thickness = 0.2L;
    l.Density = 2000;
    l.HeatCapacity = 1000;
    l.Lambda = 2;
    l.Divisions = divisions;
    return l;
}

// The baseline of the table below: it has to pass all external element checks, because a message
// it drew by itself would turn up in the cases built on it. GoodWallSaysNothing guards this. When
// a new check is added, give its input an acceptable value here.
OpaqueCheckView GoodWall() {
    OpaqueCheckView e;
    e.Name = "Wall 1";
    e.AreaTotal = 10;
    e.UValue = 0.3L;
    e.RValue = 3;
    e.Hci = 7.7L;
    e.Hce = 25;
    e.Fsi = 0.1L;
    e.AlphaE = 0.6L;
    // LayerCount is kept apart from the Layers vector and has to be set along with it;
    // LayerCountBeyondTheRecordsReadsOnlyTheRecords covers the two disagreeing.
    e.Section0.LayerCount = 2;
    e.Section0.SubLayerCount = 4;
    e.Section0.Layers = {Concrete(), Concrete()};
    return e;
}

// One row of the table, filled by position, so the order of the members matters. extFile comes
// last with a default, which lets rows that need no external file leave it out.
struct ElementCase {
    const char *name;
    std::function<void(OpaqueCheckView &)> breakIt;
    Lines suffixes; // each after the prefix of its kind and "Wall 1"
    int errors, warnings, notes;
    bool extFile = false;
};

class ExternalElementChecks : public ::testing::TestWithParam<ElementCase> {};

// Spoils a fresh copy of the good wall and compares the complete list of texts, so an additional,
// missing or reordered line fails as well as a wrong one. The counters are checked separately,
// since a correct text could still be counted under the wrong kind.
TEST_P(ExternalElementChecks, GiveTheirLineAndCount) {
    const ElementCase &c = GetParam();
    CheckTestBench b;
    OpaqueCheckView e = GoodWall();
    c.breakIt(e);
    CheckReport report(b.variant);
    // The 60 is the time step in minutes, the one hour on which the recommendation of five
    // divisions rests.
    CheckExternalElements({e}, c.extFile, 60, report);
    EXPECT_EQ(b.Texts(), c.suffixes);
    EXPECT_EQ(b.variant.ErrorCount, c.errors);
    EXPECT_EQ(b.variant.WarningCount, c.warnings);
    EXPECT_EQ(b.variant.NoteCount, c.notes);
}

// These three leave the angle bracket open, so a row continues with \"> : \". They must stay above
// ExternalCases: objects in one source file are initialised in order of definition, and the table
// concatenates them while it is being built.
const std::string Err = " ERROR !\tExternal element:\t<Wall 1";
const std::string Warn = " WARNING !\tExternal element:\t<Wall 1";
const std::string Note = " NOTE !\t\tExternal element:\t<Wall 1";

const ElementCase ExternalCases[] = {
    {"GoodWallSaysNothing", [](auto &) {}, {}, 0, 0, 0},
    {"NoArea",
     [](auto &e) { e.AreaTotal = 0; },
     {Err + "> : Facade area <= 0.0 (check window- and facade area)"},
     1,
     0,
     0},
    {"HighUValue",
     [](auto &e) { e.UValue = 6.5L; },
     {Warn + "> : U-Value very high (> 6 W/m²)"},
     0,
     1,
     0},
    {"NoResistance", [](auto &e) { e.RValue = 0; }, {Warn + "> : U/R-Value = 0.0"}, 0, 1, 0},
    {"HundredSublayersPass", [](auto &e) { e.Section0.SubLayerCount = 100; }, {}, 0, 0, 0},
    {"TooManySublayers",
     [](auto &e) { e.Section0.SubLayerCount = 101; },
     {Err + "> : Number of layers or sublayers exceeds maximum of 100"},
     1,
     0,
     0},
    {"TooFewDivisionsOnEachSide",
     [](auto &e) {
         // Both counts lie below the recommended 5, and zero is reported like any other low count
         // instead of being skipped. One note per layer gives the two notes.
         e.Section0.Layers[0].Divisions = 1;
         e.Section0.Layers[1].Divisions = 0;
     },
     {Note + "> : Construction-Layer 1: Number of layer-divisions to low (1). Recommended "
             "layer-divisions = 5 !",
      Note + "> : Construction-Layer 2: Number of layer-divisions to low (0). Recommended "
             "layer-divisions = 5 !"},
     0,
     0,
     2},
    {"MasslessOutsideLayer",
     [](auto &e) { e.Section0.Layers[1].LayerType = 3; },
     {Warn + "> : Construction-Layer 1: Do not use massless layer for first or last layer"},
     0,
     1,
     0},
    {"OneInsulatingLayerUnstable",
     [](auto &e) {
         // lambda 0.035, rho*c 1000, d 0.01: F = 60*0.035/(1000*1e-4) = 21; D = 4.04 m, so
         // no division note.
         CheckLayer l;
         // The only layer is the first inner and the first outer one at once. The row therefore
         // expects the convergence line twice and the insulating-layer warning once for each side,
         // four warnings in all.
         l.Thickness = 0.01L;
         l.Density = 10;
         l.HeatCapacity = 100;
         l.Lambda = 0.035L;
         l.Divisions = 1;
         e.Section0.LayerCount = 1;
         e.Section0.Layers = {l};
     },
     {Warn + "> : Construction-Layer 1: Convergence problems may possible",
      Warn + "> : Construction-Layer 1: Convergence problems may possible",
      Warn + "> : Construction-Layer 1: Do not use an insulating layer as the first inner layer",
      Warn + "> : Construction-Layer 1: Do not use an insulating layer as the first outer layer"},
     0,
     4,
     0},
    {"LayerWithoutMassHasNothingToJudge",
     [](auto &e) {
         // With no density, rho*c is 0, and both the recommendation and F would divide by it. The
         // layer is passed over, so even zero divisions, which draw a note in
         // TooFewDivisionsOnEachSide, stay silent here.
         e.Section0.Layers[0].Density = 0;
         e.Section0.Layers[0].Divisions = 0;
     },
     {},
     0,
     0,
     0},
    {"MetalOutside",
     [](auto &e) { e.Section0.Layers[1].Lambda = 60; },
     {Warn + "> : Construction-Layer 2: Do not use a layer with good thermal conductivity (e.g. "
             "sheet metal, aluminium) as the first outer layer"},
     0,
     1,
     0},
    {"NoSolarShare",
     [](auto &e) { e.Fsi = 0; },
     {Note + "> : Solar distribution factor: fsi = 0.0"},
     0,
     0,
     1},
    {"AbsorptanceAboveOne",
     [](auto &e) { e.AlphaE = 1.01L; },
     {Warn + "> : Solar absorption coefficient: a(e) > 1.0 !!! (solar radiation will be "
             "amplified)"},
     0,
     1,
     0},
    {"NoAbsorptance",
     [](auto &e) { e.AlphaE = 0; },
     {Warn + "> : Solar absorption coefficient: a(e) = 0 !!!"},
     0,
     1,
     0},
    {"GainColumnsWithoutFile",
     [](auto &e) {
         // Two columns are set and no file is loaded: the same line is expected once per column,
         // hence two identical errors.
         e.Section0.Layers[1].LayerType = 1;
         e.Section0.Layers[1].ExtColumn1 = 2;
         e.Section0.Layers[1].ExtColumn2 = 3;
     },
     {Err + "> : Layer Gains: No external file loaded -> Check gains in layer 2",
      Err + "> : Layer Gains: No external file loaded -> Check gains in layer 2"},
     2,
     0,
     0},
    {"GainColumnsWithFile",
     [](auto &e) {
         // The trailing true of this row says that a file is loaded, which is what silences the
         // error of the row before.
         e.Section0.Layers[1].LayerType = 1;
         e.Section0.Layers[1].ExtColumn1 = 2;
     },
     {},
     0,
     0,
     0,
     true},
    {"InvalidFileValue",
     [](auto &e) { e.ExtValuesOk = 0; },
     {Err + "> : Invalid value in external file (check decimal separator)"},
     1,
     0,
     0},
    {"LayerCountBeyondTheRecordsReadsOnlyTheRecords",
     [](auto &e) { e.Section0.LayerCount = 7; },
     {},
     0,
     0,
     0},
    {"NoLayersNothingToJudge",
     [](auto &e) {
         e.Section0.LayerCount = 0;
         e.Section0.Layers.clear();
     },
     {},
     0,
     0,
     0},
};

// The row name becomes part of the test name, so it must be unique within the table and consist of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(External, ExternalElementChecks, ::testing::ValuesIn(ExternalCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LayerChecks, RecommendedDivisionsAndStabilityByHand) {
    // D = (sqrt((0.06*7.7)^2 + 4*0.06*2e6*2*60) + 60*7.7) / (2*0.06*2e6)
    //   = (sqrt(0.213444 + 57600000) + 462) / 240000 = (7589.466 + 462) / 240000 = 0.033548
    const LayerDiscretisation j = JudgeLayer(Concrete(), 7.7L, 60);
    // The quotient is cut, not rounded: 5.96 gives 5 and, below, 48.6 gives 48.
    EXPECT_EQ(j.RecommendedDivisions, 5); // 0.2 / 0.033548 = 5.96
    // F = 120 / 80000 = 0.0015. EXPECT_NEAR works on doubles, hence the cast.
    EXPECT_NEAR(static_cast<double>(j.Stability), 60.0 * 2 / (2e6 * 0.04), 1e-15);
    // One minute: D = (sqrt(0.213444 + 960000) + 7.7) / 240000 = 0.0041146, 0.2 / D = 48.6.
    EXPECT_EQ(JudgeLayer(Concrete(), 7.7L, 1).RecommendedDivisions, 48);
}

// Pins the boundary: 5 divisions against a recommendation of 5 pass, 4 draw the note. Both calls
// write to the same bench, so the final list also shows that the first call added nothing.
TEST(LayerChecks, DivisionsEqualToTheRecommendationPass) {
    CheckTestBench b;
    CheckReport report(b.variant);
    ElementLines lines(report, BoundaryElementPrefixes, "Floor");
    CheckSection s;
    s.LayerCount = 1;
    s.Layers = {Concrete(5)};
    CheckLayerDiscretisation(s, 7.7L, 7.7L, 60, LayerCheckOrder::Others, lines);
    EXPECT_TRUE(b.Texts().empty());
    s.Layers[0].Divisions = 4;
    CheckLayerDiscretisation(s, 7.7L, 7.7L, 60, LayerCheckOrder::Others, lines);
    EXPECT_EQ(b.Texts(), (Lines{" NOTE !\t\tBoundary element:\t<Floor> : Construction-Layer 1: "
                                "Number of layer-divisions to low (4). Recommended "
                                "layer-divisions = 5 !"}));
}

// A recommendation beyond the ten divisions a layer takes cannot be typed in: the note names as
// many layers as the recommendation needs, each thin enough for ten divisions, and one fewer
// would not do.
TEST(LayerChecks, ARecommendationBeyondTheLimitNamesTheThinnerLayers) {
    CheckLayer board; // 0.30 m, lambda 0.08, rho 400, c 1000 at hsi 2.5 and an hour: 17
    board.Thickness = 0.3L;
    board.Lambda = 0.08L;
    board.Density = 400;
    board.HeatCapacity = 1000;
    board.Divisions = 10;
    CheckLayer concrete = Concrete(); // one minute: 48
    const struct {
        CheckLayer layer;
        Real h, minutes;
        std::string note;
        // The same number of layers as in the note text, needed as a number for the counter-check
        // below. It must be at least 2, because the loop divides by parts - 1.
        int parts;
    } cases[] = {
        {board, 2.5L, 60,
         "(10). Recommended layer-divisions = 17 ! A layer takes at most 10 divisions: split this "
         "one into 2 layers of 0.150 m.",
         2},
        {concrete, 7.7L, 1,
         "(5). Recommended layer-divisions = 48 ! A layer takes at most 10 divisions: split this "
         "one into 5 layers of 0.040 m.",
         5},
    };
    for (const auto &c : cases) {
        CheckTestBench b;
        CheckReport report(b.variant);
        ElementLines lines(report, BoundaryElementPrefixes, "Floor");
        CheckSection s;
        s.LayerCount = 1;
        s.Layers = {c.layer};
        CheckLayerDiscretisation(s, c.h, c.h, c.minutes, LayerCheckOrder::Others, lines);
        const Lines texts = b.Texts();
        // Has to abort the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(texts.empty());
        const std::string &note = texts.front();
        EXPECT_NE(note.find(c.note), std::string::npos) << note;
        // Proves that the split is the smallest that works. Concrete at one minute: 0.2 / 5 = 0.04
        // m gives 0.04 / 0.0041146 = 9.7, so 9 divisions, while four layers of 0.05 m would need
        // 12. The board needs 8 in two layers and 17 in one.
        CheckLayer part = c.layer;
        part.Thickness = c.layer.Thickness / c.parts;
        EXPECT_LE(JudgeLayer(part, c.h, c.minutes).RecommendedDivisions, 10);
        part.Thickness = c.layer.Thickness / (c.parts - 1);
        EXPECT_GT(JudgeLayer(part, c.h, c.minutes).RecommendedDivisions, 10);
    }
}

// Fixes the order for LayerCheckOrder::Others: the findings of layer 1, then those of layer 2, and
// the massless warning after both.
TEST(LayerChecks, OtherKindsJudgeLayerByLayerAndMasslessLast) {
    CheckTestBench b;
    CheckReport report(b.variant);
    ElementLines lines(report, InternalElementPrefixes, "I");
    CheckSection s;
    s.LayerCount = 2;
    CheckLayer thin;
    // F = 60 * 1 / (1000 * 1e-6) = 60000, far into the convergence warning, while D is about 4.85
    // m, so one division is plenty and no division note joins in.
    thin.Thickness = 0.001L;
    thin.Density = 10;
    thin.HeatCapacity = 100;
    thin.Lambda = 1;
    thin.Divisions = 1;
    thin.LayerType = 3;
    s.Layers = {Concrete(1), thin};
    CheckLayerDiscretisation(s, 7.7L, 7.7L, 60, LayerCheckOrder::Others, lines);
    const std::string w = " WARNING !\tInternal element:\t<I";
    EXPECT_EQ(b.Texts(),
              (Lines{" NOTE !\t\tInternal element:\t<I> : Construction-Layer 1: Number of "
                     "layer-divisions to low (1). Recommended layer-divisions = 5 !",
                     w + "> : Construction-Layer 2: Convergence problems may possible",
                     w + "> : Construction-Layer 1: Do not use massless layer for first or last "
                         "layer"}));
}

// Three calls on one section, collected in one bench. The first has a column but no file, the
// second a file but no column (-1); each gives a single error. The third repeats the second's
// input with the inner-element flag off.
TEST(LayerChecks, ForcedTemperatureLayersOfInnerElements) {
    CheckTestBench b;
    CheckReport report(b.variant);
    ElementLines lines(report, InternalElementPrefixes, "I");
    CheckSection s;
    s.LayerCount = 2;
    s.Layers = {Concrete(), Concrete()};
    s.Layers[1].LayerType = 4;
    s.Layers[1].ExtColumn1 = 5; // a column, but no file
    CheckLayerGains(s, false, true, lines);
    s.Layers[1].ExtColumn1 = -1;
    CheckLayerGains(s, true, true, lines);
    CheckLayerGains(s, true, false, lines); // not an inner element: nothing
    const std::string e = " ERROR !\tInternal element:\t<I";
    EXPECT_EQ(b.Texts(),
              (Lines{e + "> : Layer Temperature: No external file loaded -> Check "
                         "temperature-setting in layer 2",
                     e + "> : Layer Temperature: External file: No column selected -> Check "
                         "temperature-setting in layer 2"}));
    EXPECT_EQ(b.variant.ErrorCount, 2);
}

// The argument is the step in seconds; the result is the minutes figure that JudgeLayer and
// CheckLayerDiscretisation take, such as the 60 and the 1 used above.
TEST(LayerChecks, MinutesOfTheTimeSteps) {
    EXPECT_EQ(MinutesPerStep(3600), 60);
    EXPECT_EQ(MinutesPerStep(1800), 30);
    EXPECT_EQ(MinutesPerStep(900), 15);
    EXPECT_EQ(MinutesPerStep(300), 5);
    EXPECT_EQ(MinutesPerStep(60), 1);
}

} // namespace
