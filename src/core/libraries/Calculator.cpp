/*
 * Runs a keypad calculator whose equation is plain text, evaluated only on request. Key presses
 * and typed text both pass through Event, which edits the equation, steers the two-press store and
 * recall sequences and refreshes the memory list. Evaluate turns the equation into a result text
 * and enables its transfer until the next ordinary key or typing. The second half describes
 * geometric shapes and builds their formulas as text for the same evaluator, so that a result can
 * be added to the equation.
 */
#include "core/libraries/Calculator.h"

#include <algorithm>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/UiPort.h"

namespace kv {

std::uint8_t CalculatorTarget = 0;
std::array<std::string, 10> CalculatorMemory;

namespace {

// Relies on D0 to D9 being the first enumerators, with values 0 to 9. Point has the value 10 and
// so gives -1.
int DigitOf(CalcKey key) {
    const int k = static_cast<int>(key);
    return k <= static_cast<int>(CalcKey::D9) ? k : -1;
}

// The rounded text is what gets stored and recalled, so a result of 0.004 goes on as zero.
std::string Fixed2(Real value) { return FormatFixed(RoundSignificant(value, 10), 2); }

} // namespace

// Function keys leave their brackets open for the user to close. The angle functions open two: Sin
// followed by 30 needs "))" to become sin(rad(30)).
std::string CalcKeyText(CalcKey key) {
    if (const int d = DigitOf(key); d >= 0)
        return std::string(1, static_cast<char>('0' + d));
    switch (key) {
    case CalcKey::Point:
        return ".";
    case CalcKey::Mult:
        return " * ";
    case CalcKey::Div:
        return " / ";
    case CalcKey::Plus:
        return " + ";
    case CalcKey::Minus:
        return " - ";
    case CalcKey::BracketL:
        return "(";
    case CalcKey::BracketR:
        return ")";
    case CalcKey::Sqrt:
        return "sqrt(";
    case CalcKey::Exp:
        return "exp(";
    case CalcKey::Log:
        return "log(";
    case CalcKey::Log10:
        return "log10(";
    case CalcKey::Sin:
        return "sin(rad(";
    case CalcKey::Cos:
        return "cos(rad(";
    case CalcKey::Tan:
        return "tan(rad(";
    // The inverse functions give an angle: it is the result that is turned into degrees.
    case CalcKey::Asin:
        return "deg(asin(";
    case CalcKey::Acos:
        return "deg(acos(";
    case CalcKey::Atan:
        return "deg(atan(";
    case CalcKey::Sinh:
        return "sinh(rad(";
    case CalcKey::Cosh:
        return "cosh(rad(";
    case CalcKey::Tanh:
        return "tanh(rad(";
    default:
        return "";
    }
}

void CalculatorState::Press(CalcKey key) { Event(&key); }

void CalculatorState::Typed(const std::string &text, int caret) {
    Equation = text;
    Event(nullptr);
    // Event moves the caret to the end, so it is restored afterwards. It is clamped against the
    // equation as it is now, because typing during a pending store empties it: caret 2 then
    // becomes 0.
    Caret = std::clamp(caret, 0, static_cast<int>(Equation.size()));
}

// Handles one key, or typed text when the key is null. The steps run in a fixed order: clearing
// and deleting, inserting, store, recall, the memory list and last the clearing of the memory.
void CalculatorState::Event(const CalcKey *key) {
    // The flags as they stood before this event: a digit counts as a memory position only if the
    // request was already open when it came.
    const bool storeWas = StorePending, recallWas = RecallPending;
    const int p = std::clamp(Caret, 0, static_cast<int>(Equation.size()));
    if (key && *key == CalcKey::Clr) {
        Equation.clear();
        Result.clear();
        TransferEnabled = StoEnabled = false;
    }
    // Deletes the character before the caret: with the caret at 3, "12+4" becomes "124" and the
    // caret moves to 2.
    if (key && *key == CalcKey::Back) {
        if (p > 0)
            Equation.erase(static_cast<size_t>(p - 1), 1);
        Caret = std::max(p - 1, 0);
    }
    // Skipped while a position is awaited, so that the digit is not also written into the
    // equation, and for Back, whose caret must not jump to the end.
    if (!storeWas && !recallWas && !(key && *key == CalcKey::Back)) {
        // Only a key that inserts text drops the result. STO passes through here too and must
        // still find the result below.
        if (key && !CalcKeyText(*key).empty()) {
            Result.clear();
            Equation += CalcKeyText(*key);
        }
        Caret = static_cast<int>(Equation.size());
        ErrorVisible = false;
        TransferEnabled = false;
    }
    if (key && *key == CalcKey::Sto && !storeWas) {
        if (Result.empty()) {
            CurrentUi().MessageBox("ERROR", "No equation-result available!", MsgIcon::Error,
                                   MsgButtons::Ok);
            // Nothing has changed in the memory, so the list below needs no refresh.
            return;
        }
        StorePending = true;
        // The digits are not covered by KeysEnabled, so they stay available for choosing the
        // position.
        KeysEnabled = RclEnabled = ClrmEnabled = false;
        CurrentUi().MessageBox("NOTE",
                               "Choose button [0] .. [9] to save result into memory-position!",
                               MsgIcon::Information, MsgButtons::Ok);
    } else if (storeWas && !(key && *key == CalcKey::Sto)) {
        // Any event other than STO closes the request, but only a digit stores. With the result
        // 12.50, key 3 fills place 3, and the equation then starts empty.
        if (key && DigitOf(*key) >= 0)
            CalculatorMemory[static_cast<size_t>(DigitOf(*key))] = Result;
        KeysEnabled = RclEnabled = ClrmEnabled = true;
        StorePending = false;
        Equation.clear();
        Result.clear();
        Caret = 0;
        StoEnabled = false;
    }
    if (key && *key == CalcKey::Rcl && !recallWas) {
        RecallPending = true;
        KeysEnabled = StoEnabled = ClrmEnabled = false;
        CurrentUi().MessageBox("NOTE",
                               "Choose button [0] .. [9] to retrieve result from memory-position!",
                               MsgIcon::Information, MsgButtons::Ok);
    } else if (recallWas && !(key && *key == CalcKey::Rcl)) {
        // The stored text is appended at the end: "2 * " and place 3 holding 12.50 give "2 *
        // 12.50". An empty place adds nothing.
        if (key && DigitOf(*key) >= 0)
            Equation += CalculatorMemory[static_cast<size_t>(DigitOf(*key))];
        KeysEnabled = true;
        StoEnabled = false;
        ClrmEnabled = true;
        RecallPending = false;
        Caret = static_cast<int>(Equation.size());
    }
    // Rebuilt from the memory on each pass, listing filled places only, so the list cannot drift
    // from the stored texts.
    MemoryLines.clear();
    for (size_t n = 0; n < CalculatorMemory.size(); ++n)
        if (!CalculatorMemory[n].empty())
            MemoryLines.push_back("MEM " + std::to_string(n) + ": " + CalculatorMemory[n]);
    // Comes last because a store or recall that ends in this same event has just enabled the
    // buttons again.
    if (key && *key == CalcKey::Clrm) {
        CalculatorMemory.fill("");
        MemoryLines.clear();
        RclEnabled = ClrmEnabled = false;
    }
}

// An equation that cannot be evaluated shows a placeholder result, and the evaluator's own message
// goes to Error. Transfer and store are then disabled, so the placeholder is not offered as a
// value.
void CalculatorState::Evaluate() {
    if (Equation.empty()) {
        Result.clear();
        return;
    }
    try {
        Result = Fixed2(EvalExpression(Equation));
        TransferEnabled = StoEnabled = true;
    } catch (const EvalError &e) {
        Result = " ???";
        Error = e.what();
        ErrorVisible = true;
        TransferEnabled = StoEnabled = false;
    }
}

namespace {

// The order of each shape table must match the cases of GeoFormula, since one position selects
// both. The labels decide what a, b and c mean: in the first shape a is the radius and b the angle
// in degrees.
const GeoShape Distance[6] = {
    {"circular arc", "r = ", "a\xC2\xB0 = ", nullptr, true, false},
    {"right angle triangle", "a\xC2\xB0 = ", "b = ", nullptr, true, false},
    {"right angle triangle", "a\xC2\xB0 = ", "b = ", nullptr, true, false},
    {"right angle triangle", "a = ", "b = ", nullptr, true, false},
    {"right angle triangle", "a\xC2\xB0 = ", "b = ", nullptr, true, false},
    {"right angle triangle", "a\xC2\xB0 = ", "b = ", nullptr, true, false},
};
const GeoShape Area[6] = {
    {"right angle triangle", "a = ", "b = ", nullptr, true, false},
    {"rhombus", "a = ", "b = ", nullptr, true, false},
    {"trapezium", "a = ", "b = ", "c = ", true, true},
    {"circle", "r = ", nullptr, nullptr, false, false},
    {"circle sector", "a\xC2\xB0 = ", "r = ", nullptr, true, false},
    {"circle segment", "a\xC2\xB0 = ", "r = ", nullptr, true, false},
};
const GeoShape Volume[5] = {
    {"truncated pyramid", "h = ", "G1 = ", "G2 = ", true, true},
    {"cylinder", "h = ", "r = ", nullptr, true, false},
    {"truncated cone", "h = ", "r1 = ", "r2 = ", true, true},
    {"spherical segment", "h = ", "r = ", nullptr, true, false},
    {"spherical zone", "h = ", "r1 = ", "r2 = ", true, true},
};

// Positions count from 1, so 0 becomes 1, and position 6 in the volume library becomes 5.
int Clamp(GeoLibrary library, int position) {
    return std::clamp(position, 1, library == GeoLibrary::Volume ? 5 : 6);
}

} // namespace

const GeoShape &GeoShapeOf(GeoLibrary library, int position) {
    const int i = Clamp(library, position) - 1;
    switch (library) {
    case GeoLibrary::Distance:
        return Distance[i];
    case GeoLibrary::Area:
        return Area[i];
    default:
        return Volume[i];
    }
}

// Returns text and calculates nothing, so the caller can show the formula as well as evaluate it.
// Angles are entered in degrees and converted within the formula.
std::string GeoFormula(GeoLibrary library, int position, const std::string &a, const std::string &b,
                       const std::string &c) {
    const int i = Clamp(library, position);
    if (library == GeoLibrary::Distance) {
        switch (i) {
        case 1:
            return "3.1416*" + a + "*" + b + "/180";
        case 2:
            // The side next to the angle gives the longest side: 60° and b = 3 give 6.
            return b + "/cos(rad(" + a + "))";
        case 3:
            return b + "/sin(rad(" + a + "))";
        case 4:
            return "sqrt(" + a + "*" + a + "+" + b + "*" + b + ")";
        case 5:
            return b + "*sin(rad(" + a + "))";
        default:
            return b + "*tan(rad(" + a + "))";
        }
    }
    if (library == GeoLibrary::Area) {
        switch (i) {
        case 1:
        case 2:
            return "0.5*" + a + "*" + b;
        case 3:
            // Here b is the height between the parallel sides: a = 4, c = 2 and b = 3 give 9.
            return "0.5*(" + a + "+" + c + ")*" + b;
        case 4:
            return "3.1416*" + a + "*" + a;
        case 5:
            return "3.1416/360 *" + b + "*" + b + "*" + a;
        default:
            // The sector less its triangle: for 180° the sine vanishes and r = 2 leaves the half
            // circle, 6.28.
            return "0.5*" + b + "*" + b + "* (rad(" + a + ") - sin(rad(" + a + ")) )";
        }
    }
    switch (i) {
    case 1:
        // The root is the geometric mean of the two end areas: h = 3, G1 = 4 and G2 = 1 give 7.
        return "1/3*" + a + "*(" + b + "+" + c + "+sqrt(" + b + "*" + c + "))";
    case 2:
        return "3.1416*" + b + "*" + b + "*" + a;
    case 3:
        return "1/3*3.1416*" + a + "*(" + b + "*" + b + "+" + b + "*" + c + "+" + c + "*" + c + ")";
    case 4:
        // b is the radius of the cut circle, not of the sphere. With h = r = 2 the two coincide
        // and the half sphere of 16.76 results.
        return "1/6*3.1416*" + a + "*(3*" + b + "*" + b + "+" + a + "*" + a + ")";
    default:
        return "1/6*3.1416*" + a + "*(3*" + b + "*" + b + "+3*" + c + "*" + c + "+" + a + "*" + a +
               ")";
    }
}

std::string GeoResult(GeoLibrary library, int position, const std::string &a, const std::string &b,
                      const std::string &c) {
    try {
        return Fixed2(EvalExpression(GeoFormula(library, position, a, b, c)));
    } catch (const EvalError &) {
        // GeoAddToEquation compares against this exact text, spaces included, so both places must
        // change together.
        return " ??? ";
    }
}

std::string GeoAddToEquation(const std::string &equation, const std::string &geoResult) {
    if (geoResult.empty() || geoResult == " ??? ")
        return equation;
    return equation + " + " + geoResult;
}

} // namespace kv
