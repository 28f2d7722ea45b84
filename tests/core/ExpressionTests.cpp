/*
 * Pins down the arithmetic expression evaluator from the outside: which texts it accepts, the
 * value each gives, and the code, token and position an error carries. Most tests walk a table of
 * texts through EvalExpression, which returns a number or throws EvalError; MessageOf and CodeOf
 * turn that throw into a plain value so that it can be compared like any other result.
 * ParseExpression and EvalExpressionText are checked where their answer to an assignment differs
 * from EvalExpression's. The tests need no order among themselves: the one that touches
 * process-wide state, the locale, puts it back. The last test covers the single-character
 * predicates for digits and numbers.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/base/CharTests.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"

namespace {

// The value a caller receives: the 15-digit decimal read into an 80-bit real.
Real Rounded(const char *decimal) { return *kv::ParseReal(decimal); }

// A text that evaluates without an error gives "(no error)", so an unexpected success shows up as
// a readable mismatch. Exceptions of another type are not caught here and fail the calling test.
std::string MessageOf(const std::string &text) {
    try {
        EvalExpression(text);
    } catch (const kv::EvalError &e) {
        return e.what();
    }
    return "(no error)";
}

// 0 stands for success, the same value ParseExpression returns when it has no error to report.
int CodeOf(const std::string &text) {
    try {
        EvalExpression(text);
    } catch (const kv::EvalError &e) {
        return e.Code();
    }
    return 0;
}

} // namespace

// Expected values are decimals because the result is rounded to 15 significant digits before the
// caller gets it. 0.1+0.2 therefore equals 0.3 exactly, and 1/3 is 0.333333333333333 rather than
// the nearest 80-bit third. A sign is also taken directly after ^, and a lone "." reads as zero.
TEST(Expression, EvaluatesArithmeticWithPrecedence) {
    struct Case {
        const char *text;
        const char *value; // as the 15-digit decimal the caller receives
    };
    const Case cases[] = {
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"7%3", "1"},
        {"-7%3", "-1"},
        {"2^10", "1024"},
        {"-2^2", "4"}, // the sign binds tighter than ^
        {"2^-1", "0.5"},
        {"10-4-3", "3"}, // left to right
        {"100/10/5", "2"},
        {"+5", "5"},
        {"  2.5 * 4\t", "10"},
        {".", "0"},
        {".5+1.", "1.5"},
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {"0.1+0.2", "0.3"},
        {"123456789012345678", "1.23456789012346E17"},
        {"1234567890123456789012345678901", "1.23456789012346E30"}, // 31 characters is allowed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Exact comparison works on these reals since both sides come down to the same 15-digit
        // decimal; without Rounded, a case such as 2/3 would differ in the last bits.
        EXPECT_EQ(EvalExpression(c.text), Rounded(c.value));
    }
}

// Angles are in radians and log is the natural logarithm. asin(1) shows 14 digits because the
// 15th, a zero, is dropped: 1.57079632679490 becomes 1.5707963267949.
TEST(Expression, KnowsFunctionsAndConstantsCaseInsensitively) {
    struct Case {
        const char *text;
        const char *value;
    };
    const Case cases[] = {
        {"PI", "3.14159265358979"},
        {"Pi", "3.14159265358979"},
        {"pi", "3.14159265358979"},
        {"E", "2.71828182845905"},
        {"deg(pi)", "180"},
        {"rad(180)", "3.14159265358979"},
        {"sqrt(16)", "4"},
        {"abs(-3)", "3"},
        {"floor(-1.5)", "-2"},
        {"ceil(1.2)", "2"},
        {"sin(0)", "0"},
        {"COS(0)", "1"},
        {"tan(0)", "0"},
        {"asin(1)", "1.5707963267949"},
        {"acos(1)", "0"},
        {"deg(atan(1))", "45"},
        {"sinh(0)+cosh(0)+tanh(0)", "1"},
        {"exp(1)", "2.71828182845905"},
        {"log(e)", "1"},
        {"log10(1000)", "3"},
        {"sin(0", "0"}, // a missing ")" at the very end is accepted
        {"sqrt((2+2)*4)", "4"},
        {"abs(-(1+2))", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EvalExpression(c.text), Rounded(c.value));
    }
}

TEST(Expression, VariablesLiveWithinOneText) {
    // An assignment in parentheses has the assigned value and takes effect for what stands to its
    // right: (a=2)*(b=3)+a*b is 6 + 6 = 12.
    EXPECT_EQ(EvalExpression("(a=2)*a"), 4);
    EXPECT_EQ(EvalExpression("(a=2)*(b=3)+a*b"), 12);
    EXPECT_EQ(EvalExpression("(pi=3)+pi"), 6); // a variable hides the constant
    EXPECT_EQ(EvalExpression("(ABC=5)+abc"), 10);
    EXPECT_EQ(EvalExpression("( A = 2 ) * a"), 4);
    // A name longer than 15 characters is the same as its first 15.
    EXPECT_EQ(EvalExpression("(abcdefghijklmnoXYZ=7)+abcdefghijklmnoQ"), 14);
    // Nothing survives into the next evaluation.
    EXPECT_EQ(CodeOf("a"), kv::EvalUnknownSign);
    // Reassigning one name reuses its slot: 60 assignments of one name fit.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "(a=" + std::to_string(i) + ")+";
    // Ends the dangling "+" of the last round, which would otherwise be a syntax error.
    text += "0";
    // 0 + 1 + ... + 59 = 59 * 60 / 2 = 1770. Sixty assignments are more than the 50 slots of the
    // table, so a new slot for each would have failed.
    EXPECT_EQ(EvalExpression(text), 1770);
}

TEST(Expression, FiftyFirstVariableExceedsTheTable) {
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "(v" + std::to_string(i) + "=1)+";
    EXPECT_EQ(EvalExpression(fifty + "0"), 50);
    // "(w=1)" adds five characters, so the position is that of its closing parenthesis, which is
    // also the token named: the variable is stored after the parser has read past its value.
    EXPECT_EQ(MessageOf(fifty + "(w=1)"),
              "INPUT-ERROR in equation:  \nMaximum variables exceeded  )  (Pos. = " +
                  std::to_string(fifty.size() + 5) + ")");
}

TEST(Expression, ErrorMessagesNameTokenAndPosition) {
    struct Case {
        const char *text;
        const char *message;
    };
    // Messages are compared byte for byte, including the line break and the double blanks that
    // stay around an empty token. The position counts the characters read when the error is
    // raised, and the parser is one token ahead: 1/0 stops at 3 with no token left, while 1/0+2
    // has already taken the "+" and reports 4. A bare assignment gives no value and has a message
    // of its own, without the usual prefix.
    const Case cases[] = {
        {"", "INPUT-ERROR in equation:  Empty expression    (Pos. = 0)"},
        {"   ", "INPUT-ERROR in equation:  Empty expression    (Pos. = 3)"},
        {"1/0", "INPUT-ERROR in equation:  \nDivision by zero    (Pos. = 3)"},
        {"5%0", "INPUT-ERROR in equation:  \nDivision by zero    (Pos. = 3)"},
        {"1/(2-2)", "INPUT-ERROR in equation:  \nDivision by zero    (Pos. = 7)"},
        {"1/0+2", "INPUT-ERROR in equation:  \nDivision by zero  +  (Pos. = 4)"},
        {"--2", "INPUT-ERROR in equation:  \nSyntax error  -  (Pos. = 2)"},
        {"2*", "INPUT-ERROR in equation:  \nSyntax error    (Pos. = 2)"},
        {"2 # 3", "INPUT-ERROR in equation:  \nSyntax error  #  (Pos. = 3)"},
        {"(1+2", "INPUT-ERROR in equation:  \nUnbalanced parenthesis    (Pos. = 4)"},
        {"x+1", "INPUT-ERROR in equation:  \nUnknown sign  x  (Pos. = 1)"},
        {"sin 1", "INPUT-ERROR in equation:  \nUnknown sign  sin  (Pos. = 4)"},
        {"(_a=1)+_a", "INPUT-ERROR in equation:  \nUnknown sign  _a  (Pos. = 9)"},
        {"foo(1)", "INPUT-ERROR in equation:  \nUnrecognised funtion  foo  (Pos. = 3)"},
        {"sin(1,2)",
         "INPUT-ERROR in equation:  \nWrong number of arguments to funtion  sin  (Pos. = 8)"},
        {"sin()", "INPUT-ERROR in equation:  \nMissing an argument  )  (Pos. = 5)"},
        {"sin(,1)", "INPUT-ERROR in equation:  \nMissing an argument  ,  (Pos. = 5)"},
        {"()", "INPUT-ERROR in equation:  \nMissing an argument  )  (Pos. = 2)"},
        {"a=", "'' is not a valid floating point value"},
        {"a=2", "'' is not a valid floating point value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MessageOf(c.text), c.message);
    }
}

TEST(Expression, ErrorCarriesCodeTokenAndPosition) {
    try {
        EvalExpression("sin(1,2)");
        // Without this, an evaluation that did not throw would pass the test silently.
        FAIL();
    } catch (const kv::EvalError &e) {
        EXPECT_EQ(e.Code(), kv::EvalWrongArgumentCount);
        EXPECT_EQ(e.Token(), "sin");
        EXPECT_EQ(e.Position(), 8);
    }
    EXPECT_EQ(CodeOf("a=2"), kv::EvalNoValue);
    // Both outputs start at values other than the expected ones, so 2 and true can only come from
    // the call.
    Real value = 1;
    bool isAssignment = false;
    EXPECT_EQ(ParseExpression("a=2", value, isAssignment), 0);
    EXPECT_TRUE(isAssignment);
    EXPECT_EQ(value, 2);
    // The same assignment has three answers: EvalExpression throws EvalNoValue, ParseExpression
    // succeeds and sets the flag, and the text form is empty.
    EXPECT_EQ(EvalExpressionText("a=2"), "");
    EXPECT_EQ(EvalExpressionText("1/3"), "0.333333333333333");
}

// Text after a complete expression used to be dropped without a word ("1e3" gave 1, "1.5.7"
// gave 1.5); it is now a syntax error naming the first token that was not read.
TEST(Expression, RefusesTrailingText) {
    struct Case {
        const char *text;
        const char *message;
    };
    // Numbers have no exponent notation, so 1e3 is the number 1 followed by the name e3, whose
    // last character is the third. There is no implied multiplication (2pi), and powers do not
    // chain: 2^3^2 needs parentheses.
    const Case cases[] = {
        {"1e3", "INPUT-ERROR in equation:  \nSyntax error  e3  (Pos. = 3)"},
        {"2 3", "INPUT-ERROR in equation:  \nSyntax error  3  (Pos. = 3)"},
        {"2pi", "INPUT-ERROR in equation:  \nSyntax error  pi  (Pos. = 3)"},
        {"(1+2))", "INPUT-ERROR in equation:  \nSyntax error  )  (Pos. = 6)"},
        {"2^3^2", "INPUT-ERROR in equation:  \nSyntax error  ^  (Pos. = 4)"},
        {"a=2 b=3", "INPUT-ERROR in equation:  \nSyntax error  b  (Pos. = 5)"},
        {"1,5", "INPUT-ERROR in equation:  \nSyntax error  ,  (Pos. = 2)"},
        // A number has one decimal point: a second one is not read as the end of the number.
        {"1.5.7", "INPUT-ERROR in equation:  \nSyntax error  .7  (Pos. = 5)"},
        {"1..2", "INPUT-ERROR in equation:  \nSyntax error  .2  (Pos. = 4)"},
        {"2.5.*3", "INPUT-ERROR in equation:  \nSyntax error  .  (Pos. = 4)"},
        {"sin(1.5.7)", "INPUT-ERROR in equation:  \nUnbalanced parenthesis  .7  (Pos. = 9)"},
        // An operand where the closing parenthesis of a function belongs was swallowed too.
        {"sin(0 5", "INPUT-ERROR in equation:  \nUnbalanced parenthesis  5  (Pos. = 7)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MessageOf(c.text), c.message);
    }
}

TEST(Expression, BoundsTextAndTokenLength) {
    const std::string longest = "1" + std::string(1020, ' ') + "+1"; // 1023 characters
    ASSERT_EQ(longest.size(), 1023u);
    EXPECT_EQ(EvalExpression(longest), 2);
    // One trailing blank is enough to pass the limit, so blanks count towards the length.
    EXPECT_EQ(MessageOf(longest + " "),
              "INPUT-ERROR in equation:  \nExpression too long (more than 1023 characters)    "
              "(Pos. = 1024)");

    const std::string number32(32, '1');
    // The 32nd digit trips the limit, at position 2 + 32 = 34, and the message keeps the 31 digits
    // that fit.
    EXPECT_EQ(MessageOf("2+" + number32),
              "INPUT-ERROR in equation:  \nNumber or name too long (more than 31 characters)  " +
                  std::string(31, '1') + "  (Pos. = 34)");
    // Names of 16 to 31 characters are shortened to 15; from 32 on they are an error of their own.
    const std::string name32(32, 'a');
    EXPECT_EQ(CodeOf(name32), kv::EvalTokenTooLong);
    // A 20-character name is fine (and is its first 15 characters).
    EXPECT_EQ(CodeOf(std::string(20, 'a')), kv::EvalUnknownSign);
}

TEST(Expression, DomainErrorsAndOverflowAreErrorsNotInfOrNan) {
    struct Case {
        const char *text;
        int code;
        const char *token;
    };
    // The token tells where the check struck: a function or ^ tests its own result at once, an
    // assignment tests the value it stores and names the variable, and a plain product or sum is
    // tested as the final result, with an empty token. 0^-1 counts as a division by zero, not as a
    // range error.
    const Case cases[] = {
        {"sqrt(-1)", kv::EvalInvalidArgument, "sqrt"},
        {"log(0)", kv::EvalInvalidArgument, "log"},
        {"log(-1)", kv::EvalInvalidArgument, "log"},
        {"log10(0)", kv::EvalInvalidArgument, "log10"},
        {"asin(2)", kv::EvalInvalidArgument, "asin"},
        {"acos(-1.5)", kv::EvalInvalidArgument, "acos"},
        {"(-8)^0.5", kv::EvalInvalidArgument, "^"},
        {"0^-1", kv::EvalDivisionByZero, ""},
        {"exp(1000)", kv::EvalResultOutOfRange, "exp"},
        {"cosh(1000)", kv::EvalResultOutOfRange, "cosh"},
        {"10^400", kv::EvalResultOutOfRange, "^"},
        {"(a=10^300*10^300)", kv::EvalResultOutOfRange, "a"},
        // Finite in 80 bits, beyond a double: the field that takes the value could not hold it.
        {"10^300*10^300", kv::EvalResultOutOfRange, ""},
        {"-10^300*10^300", kv::EvalResultOutOfRange, ""},
        {"10^308+10^308", kv::EvalResultOutOfRange, ""},
        {"(10^300*10^300)", kv::EvalResultOutOfRange, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            EvalExpression(c.text);
            // Records the failure but stays in the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const kv::EvalError &e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Token(), c.token);
            // rfind with start 0 can match only at the beginning, which makes this a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("INPUT-ERROR in equation:  \n", 0), 0u);
        }
    }
    // An 80-bit intermediate beyond the double range is still a finite result.
    EXPECT_EQ(EvalExpression("10^300*10^300/10^300"), Rounded("1E300"));
    // A negative base is refused only where the power has no real value, as with the exponent 0.5
    // above.
    EXPECT_EQ(EvalExpression("(-8)^2"), 64);
    // The largest and smallest magnitudes a double holds still pass.
    EXPECT_EQ(EvalExpressionText("1.7976931348623*10^308"), "1.7976931348623E308");
    EXPECT_EQ(EvalExpressionText("10^-300*10^-7"), "1E-307");
}

TEST(Expression, CountsPositionsInCharacters) {
    // "°" is two bytes in UTF-8 but one character typed.
    try {
        EvalExpression("20°");
        FAIL();
    } catch (const kv::EvalError &e) {
        EXPECT_EQ(e.Token(), "°");
        // Two digits and one sign make 3; counting bytes would give 4.
        EXPECT_EQ(e.Position(), 3);
    }
}

TEST(Expression, IgnoresTheProcessLocale) {
    const char *old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to.
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale";
    // German writes the decimal point as a comma, so number routines that follow the locale would
    // stop reading at "2" here and write "0,25" below.
    EXPECT_EQ(EvalExpression("2.5*2"), 5);
    EXPECT_EQ(EvalExpressionText("1/4"), "0.25");
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECT, which do not leave the function, so a failed comparison still gets here.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CharTests, AcceptOnlyTheirCharacters) {
    // Negative values go through char first, as text bytes above 127 do where char is signed: -128
    // then widens to 0xFFFFFF80, far from any digit. Values from 128 to 255 are tried as code
    // points as well.
    for (int c = -128; c < 256; ++c) {
        const char32_t ch =
            c < 0 ? static_cast<char32_t>(static_cast<char>(c)) : static_cast<char32_t>(c);
        const bool digit = c >= '0' && c <= '9';
        SCOPED_TRACE(c);
        EXPECT_EQ(IsDigitChar(ch), digit);
        // The minus sign is the one difference between the two number predicates. Each looks at a
        // single character, so neither can tell whether the sign or point stands in a valid place.
        EXPECT_EQ(IsSignedNumberChar(ch), digit || c == '.' || c == '-');
        EXPECT_EQ(IsNumberChar(ch), digit || c == '.');
    }
    // An 8-bit character above 127 (a negative char) never passes.
    EXPECT_FALSE(IsDigitChar(static_cast<char>(0xB2))); // superscript two in Windows-1252
    EXPECT_FALSE(IsNumberChar(U'\uFF11'));              // a full-width digit one
    EXPECT_FALSE(IsSignedNumberChar(U','));
    EXPECT_FALSE(IsNumberChar(U'-'));
}
