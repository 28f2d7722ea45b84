#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Which field of the zone editor the calculator fills: 0 the volume, 1 the effective area.
extern std::uint8_t CalculatorTarget;
// Ten memory places; they outlive the calculator window.
extern std::array<std::string, 10> CalculatorMemory;

enum class CalcKey {
    D0,
    D1,
    D2,
    D3,
    D4,
    D5,
    D6,
    D7,
    D8,
    D9,
    Point,
    Mult,
    Div,
    Plus,
    Minus,
    BracketL,
    BracketR,
    Sqrt,
    Exp,
    Log,
    Log10,
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Sinh,
    Cosh,
    Tanh,
    Clr,
    Back,
    Sto,
    Rcl,
    Clrm,
};

// The text an insert key appends; empty for the other keys.
std::string CalcKeyText(CalcKey key);

// The keypad and result state of the calculator while the equation field has the focus. Every
// box it shows goes through the current UI port.
struct CalculatorState {
    std::string Equation;
    int Caret = 0;
    std::string Result;
    std::string Error;
    bool ErrorVisible = false;
    bool TransferEnabled = false;
    bool StoEnabled = false;
    bool RclEnabled = false;
    bool ClrmEnabled = false;
    // CLR, '.', the operators, the brackets and the function keys.
    bool KeysEnabled = true;
    bool StorePending = false;
    bool RecallPending = false;
    std::vector<std::string> MemoryLines;

    void Press(CalcKey key);
    // The user typed into the equation field; the caret stays where it was.
    void Typed(const std::string &text, int caret);
    // "=".
    void Evaluate();

private:
    void Event(const CalcKey *key);
};

enum class GeoLibrary { Distance, Area, Volume };

struct GeoShape {
    const char *Title;
    // nullptr: the label keeps its text.
    const char *LabelA;
    const char *LabelB;
    const char *LabelC;
    bool EditB;
    bool EditC;
};

// The shape at `position` (1 to 6; the volume library's sixth is its fifth).
const GeoShape &GeoShapeOf(GeoLibrary library, int position);
// The formula built from the dimensions as typed.
std::string GeoFormula(GeoLibrary library, int position, const std::string &a, const std::string &b,
                       const std::string &c);
// The value with two decimals, or " ??? " when the formula cannot be evaluated.
std::string GeoResult(GeoLibrary library, int position, const std::string &a, const std::string &b,
                      const std::string &c);
// "ADD TO EQUATION": the equation with " + " and the result appended, unchanged for no result.
std::string GeoAddToEquation(const std::string &equation, const std::string &geoResult);

} // namespace kv
