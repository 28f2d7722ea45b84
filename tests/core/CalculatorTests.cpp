/*
 * Drives the calculator as a user would, key by key, and reads the equation, result, caret and
 * enabled flags after each step. The memory places live in a global array outside the calculator's
 * state, so they outlast one calculator and must be emptied around each test. Message boxes are
 * collected by the scripted port. The last test needs none of this: it checks the geometry
 * formulas, which depend on their arguments alone.
 */
#include <gtest/gtest.h>

#include "core/libraries/Calculator.h"
#include "core/platform/ScriptedUiPort.h"

using kv::CalcKey;
using kv::GeoLibrary;

namespace {

// Memory is emptied both before and after, so neither an earlier test nor a later one sees stored
// values.
struct Calculator : ::testing::Test {
    kv::ScriptedUiPort Ui;
    kv::CalculatorState C;
    void SetUp() override { kv::CalculatorMemory.fill(""); }
    void TearDown() override { kv::CalculatorMemory.fill(""); }
    void Keys(std::initializer_list<CalcKey> keys) {
        for (CalcKey k : keys)
            C.Press(k);
    }
};

TEST_F(Calculator, EvaluationAndTheDegreeKeys) {
    // An empty equation is no error: the result stays empty and there is nothing to transfer.
    C.Evaluate();
    EXPECT_EQ(C.Result, "");
    EXPECT_FALSE(C.TransferEnabled);
    // The Asin key writes "deg(asin(", opening two brackets, so two closing ones are needed. Sin
    // likewise writes "sin(rad(" to take degrees.
    Keys({CalcKey::Asin, CalcKey::D0, CalcKey::Point, CalcKey::D5, CalcKey::BracketR,
          CalcKey::BracketR});
    EXPECT_EQ(C.Equation, "deg(asin(0.5))");
    C.Evaluate();
    EXPECT_EQ(C.Result, "30.00");
    EXPECT_TRUE(C.TransferEnabled);
    EXPECT_TRUE(C.StoEnabled);
    Keys({CalcKey::Clr, CalcKey::Sin, CalcKey::D3, CalcKey::D0, CalcKey::BracketR,
          CalcKey::BracketR, CalcKey::Mult});
    EXPECT_EQ(C.Equation, "sin(rad(30)) * ");
    // The equation ends in an operator and can't be evaluated. The old result gives way to the
    // mark, and storing is disabled with it.
    C.Evaluate();
    EXPECT_EQ(C.Result, " ???");
    EXPECT_TRUE(C.ErrorVisible);
    EXPECT_FALSE(C.Error.empty());
    EXPECT_FALSE(C.StoEnabled);
    // A key appends at the end wherever the caret is; "<--" deletes before the caret.
    C.Typed("12+34", 2);
    EXPECT_EQ(C.Caret, 2);
    // The caret stands after "12", so the 2 is deleted.
    C.Press(CalcKey::Back);
    EXPECT_EQ(C.Equation, "1+34");
    C.Caret = 1;
    C.Press(CalcKey::D5);
    EXPECT_EQ(C.Equation, "1+345");
    // A faulty equation is reported in the state's own fields and opens no message box.
    EXPECT_TRUE(Ui.Boxes.empty());
}

TEST_F(Calculator, MemorySequences) {
    // STO without a result: an error and nothing pending.
    C.Press(CalcKey::Sto);
    ASSERT_EQ(Ui.Texts(), std::vector<std::string>{"No equation-result available!"});
    EXPECT_EQ(Ui.Boxes[0].Title, "ERROR");
    EXPECT_FALSE(C.StorePending);

    // STO then 3 stores the result.
    Ui.Clear();
    Keys({CalcKey::D2, CalcKey::Mult, CalcKey::D4});
    C.Evaluate();
    C.Press(CalcKey::Sto);
    // From here the next digit picks a memory place instead of joining the equation, which is why
    // the other keys are disabled.
    EXPECT_TRUE(C.StorePending);
    EXPECT_FALSE(C.KeysEnabled);
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Title, "NOTE");
    C.Press(CalcKey::D3);
    EXPECT_EQ(kv::CalculatorMemory[3], "8.00");
    EXPECT_FALSE(C.StorePending);
    EXPECT_TRUE(C.KeysEnabled);
    EXPECT_TRUE(C.RclEnabled);
    // A completed store also clears the equation and the result, so the next keys start afresh.
    EXPECT_EQ(C.Equation, "");
    EXPECT_EQ(C.Result, "");
    EXPECT_EQ(C.MemoryLines, std::vector<std::string>{"MEM 3: 8.00"});

    // CLR while a store is pending stores nothing.
    Keys({CalcKey::D7});
    C.Evaluate();
    Keys({CalcKey::Sto, CalcKey::Clr});
    EXPECT_FALSE(C.StorePending);
    EXPECT_TRUE(C.KeysEnabled);
    EXPECT_EQ(C.Equation, "");
    EXPECT_EQ(C.Result, "");
    // The elements not listed are empty strings, so place 3 still holds the earlier 8.00 and the 7
    // went nowhere.
    EXPECT_EQ(kv::CalculatorMemory, (std::array<std::string, 10>{"", "", "", "8.00"}));

    // RCL of an empty place appends nothing; of a full one its text.
    Keys({CalcKey::D1, CalcKey::Rcl, CalcKey::D5});
    EXPECT_EQ(C.Equation, "1");
    EXPECT_FALSE(C.RecallPending);
    EXPECT_TRUE(C.KeysEnabled);
    Keys({CalcKey::Plus, CalcKey::Rcl, CalcKey::D3});
    // The stored text is appended as it stands, decimals included, and takes part in the next
    // evaluation: 1 + 8.00 gives 9.00.
    EXPECT_EQ(C.Equation, "1 + 8.00");
    C.Evaluate();
    EXPECT_EQ(C.Result, "9.00");

    C.Press(CalcKey::Clrm);
    EXPECT_TRUE(C.MemoryLines.empty());
    EXPECT_EQ(kv::CalculatorMemory[3], "");
    // With every place empty there is nothing to recall or clear, so both keys go off.
    EXPECT_FALSE(C.RclEnabled);
    EXPECT_FALSE(C.ClrmEnabled);
}

TEST(GeometryCalculator, ShapesFormulasAndResults) {
    struct Case {
        GeoLibrary lib;
        int pos;
        const char *a, *b, *c;
        const char *formula;
        const char *result;
    };
    // The inputs are put into the formula as text and the result is rounded to two decimals. For
    // the spherical zone, 1/6*3.1416*2*(3+3+4) is 10.472, shown as 10.47. The cases starting with
    // 1/3 and 1/6 need real division, as whole numbers would give 0. An empty input leaves
    // "0.5**3", which can't be evaluated.
    const Case cases[] = {
        {GeoLibrary::Distance, 1, "2", "90", "", "3.1416*2*90/180", "3.14"},
        {GeoLibrary::Distance, 4, "3", "4", "", "sqrt(3*3+4*4)", "5.00"},
        {GeoLibrary::Distance, 5, "30", "2", "", "2*sin(rad(30))", "1.00"},
        {GeoLibrary::Area, 3, "2", "3", "4", "0.5*(2+4)*3", "9.00"},
        {GeoLibrary::Area, 4, "1", "", "", "3.1416*1*1", "3.14"},
        {GeoLibrary::Area, 5, "90", "2", "", "3.1416/360 *2*2*90", "3.14"},
        {GeoLibrary::Volume, 1, "3", "4", "4", "1/3*3*(4+4+sqrt(4*4))", "12.00"},
        {GeoLibrary::Volume, 2, "2", "1", "", "3.1416*1*1*2", "6.28"},
        {GeoLibrary::Volume, 6, "2", "1", "1", "1/6*3.1416*2*(3*1*1+3*1*1+2*2)", "10.47"},
        {GeoLibrary::Area, 1, "", "3", "", "0.5**3", " ??? "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(kv::GeoFormula(c.lib, c.pos, c.a, c.b, c.c), c.formula);
        EXPECT_EQ(kv::GeoResult(c.lib, c.pos, c.a, c.b, c.c), c.result);
    }
    EXPECT_STREQ(kv::GeoShapeOf(GeoLibrary::Volume, 6).Title, "spherical zone");
    EXPECT_STREQ(kv::GeoShapeOf(GeoLibrary::Distance, 1).LabelB, "a\xC2\xB0 = ");
    EXPECT_FALSE(kv::GeoShapeOf(GeoLibrary::Distance, 1).EditC);
    // The plus sign is put in front even when the equation is empty.
    EXPECT_EQ(kv::GeoAddToEquation("", "3.14"), " + 3.14");
    EXPECT_EQ(kv::GeoAddToEquation("1", " ??? "), "1");
    EXPECT_EQ(kv::GeoAddToEquation("1", ""), "1");
}

} // namespace
