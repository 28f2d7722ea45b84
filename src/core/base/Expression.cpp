/*
 * Evaluates a typed arithmetic text by recursive descent, with one token of lookahead. Control
 * passes from assignment to sum, product, power, sign and operand, and comes back to assignment
 * inside parentheses and function arguments. Each of these steps expects its first token already
 * scanned and leaves the first token it did not use, so the steps share the scanner's position and
 * current token. An error is recorded in the evaluator and unwinds the whole descent with one
 * private exception, which becomes a return code. The free functions at the end turn that code
 * into a thrown error with a message, or the value into a 15-digit text.
 */
#include "core/base/Expression.h"

#include <array>
#include <cmath>
#include <limits>

#include "core/base/Numbers.h"

namespace kv {

// A code without a case here, such as EvalNoValue, gives an empty text, so its thrower has to
// supply its own message.
std::string EvalErrorText(int code) {
    switch (code) {
    case EvalSyntaxError:
        return "Syntax error";
    case EvalUnbalancedParenthesis:
        return "Unbalanced parenthesis";
    case EvalDivisionByZero:
        return "Division by zero";
    case EvalUnknownSign:
        return "Unknown sign";
    case EvalTooManyVariables:
        return "Maximum variables exceeded";
    case EvalUnknownFunction:
        // The misspelling is the program's own long-standing message text.
        return "Unrecognised funtion";
    case EvalWrongArgumentCount:
        return "Wrong number of arguments to funtion";
    case EvalMissingArgument:
        return "Missing an argument";
    case EvalEmptyExpression:
        return "Empty expression";
    case EvalExpressionTooLong:
        return "Expression too long (more than 1023 characters)";
    case EvalTokenTooLong:
        return "Number or name too long (more than 31 characters)";
    case EvalInvalidArgument:
        return "Argument outside the domain";
    case EvalResultOutOfRange:
        return "Result out of range";
    default:
        return "";
    }
}

// The token and position come from the evaluator's error record. For "foo+1" the part after the
// heading reads "Unknown sign  foo  (Pos. = 3)". Only the empty expression keeps its message on
// one line.
std::string FormatEvalMessage(int code, std::string_view token, int position) {
    std::string message =
        code == EvalEmptyExpression ? "INPUT-ERROR in equation:  " : "INPUT-ERROR in equation:  \n";
    message += EvalErrorText(code);
    message += "  ";
    message += token;
    message += "  (Pos. = ";
    message += std::to_string(position);
    message += ")";
    return message;
}

namespace {

// Bytes of the form 10xxxxxx follow the lead byte of a UTF-8 character and never start one.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters (not bytes) in the first `bytes` bytes of a UTF-8 text: the user counts what
// they typed, and a "°" is one character.
int CharCount(std::string_view text, size_t bytes) {
    int n = 0;
    for (size_t i = 0; i < bytes && i < text.size(); ++i)
        if (!IsContinuationByte(static_cast<unsigned char>(text[i])))
            ++n;
    return n;
}

bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The value of a number token: digits with at most one decimal point ("." alone is 0).
Real NumberValue(const std::string &token) {
    if (token == ".")
        return 0;
    return ParseReal(token).value_or(0);
}

// Names here and in the function table must be lower case: the text is lowered before it is
// scanned, so a capital in a table would never match.
struct Constant {
    const char *name;
    double value;
};
constexpr std::array<Constant, 2> EvalConstants{{
    {"pi", 3.141592653589793},
    {"e", 2.718281828459045},
}};

// EvalFunctionCall hands over only the first argument, whatever argumentCount says. A function of
// two arguments needs another signature and another call there, not just a new row.
struct Function {
    const char *name;
    int argumentCount;
    double (*apply)(double);
};
// Degrees to radians: rad(180) gives about 3.14159, and DegreesOf turns that back into about 180.
double RadiansOf(double x) { return x * 3.141592653589793 * (1.0 / 180.0); }
double DegreesOf(double x) { return x * 180.0 * (1.0 / 3.141592653589793); }
const std::array<Function, 18> EvalFunctions{{
    {"sin", 1, [](double x) { return std::sin(x); }},
    {"cos", 1, [](double x) { return std::cos(x); }},
    {"tan", 1, [](double x) { return std::tan(x); }},
    {"asin", 1, [](double x) { return std::asin(x); }},
    {"acos", 1, [](double x) { return std::acos(x); }},
    {"atan", 1, [](double x) { return std::atan(x); }},
    {"sinh", 1, [](double x) { return std::sinh(x); }},
    {"cosh", 1, [](double x) { return std::cosh(x); }},
    {"tanh", 1, [](double x) { return std::tanh(x); }},
    {"exp", 1, [](double x) { return std::exp(x); }},
    {"log", 1, [](double x) { return std::log(x); }},
    {"log10", 1, [](double x) { return std::log10(x); }},
    {"sqrt", 1, [](double x) { return std::sqrt(x); }},
    {"floor", 1, [](double x) { return std::floor(x); }},
    {"ceil", 1, [](double x) { return std::ceil(x); }},
    {"abs", 1, [](double x) { return std::fabs(x); }},
    {"rad", 1, RadiansOf},
    {"deg", 1, DegreesOf},
}};

// Thrown inside the parser only; ParseExpression turns it into an error code.
struct ParseAbort {};

// EndOfText is also the state before the first scan, and it comes with an empty token.
enum TokenKind { EndOfText = 0, Name = 1, Delimiter = 2, Number = 3 };

// One evaluation: scanner, error record and variables live exactly as long as one text, so
// evaluations never see each other's state and the evaluator is re-entrant.
class Evaluator {
public:
    // Only ASCII capitals are lowered, one byte for one byte, so "PI" and "Sin" are found and
    // error positions still fit the text as typed.
    explicit Evaluator(std::string_view text) : text_(text) {
        for (char &c : text_)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }

    // Returns EvalOk or the code of the first error. After an error the value is 0 and
    // isAssignment false, whatever was computed before it. An assignment succeeds with the
    // assigned value: "a=3" gives 3 and true, while "(a=3)" gives 3 and false, since only the
    // outermost level counts.
    int Parse(Real &value, bool &isAssignment) {
        value = 0;
        isAssignment = false;
        // Checked before anything is scanned. Each nested parenthesis or call takes at least one
        // character, so this limit also bounds how deep the recursion can go.
        if (CharCount(text_, text_.size()) > EvalMaxTextLength) {
            code_ = EvalExpressionTooLong;
            errorToken_.clear();
            // Points at the first character beyond the limit, as nothing has been scanned that
            // could give a position.
            errorPosition_ = EvalMaxTextLength + 1;
            return code_;
        }
        try {
            ScanToken();
            if (kind_ == EndOfText)
                ThrowEvalError(EvalEmptyExpression);
            isAssignment = EvalAssignment(value);
            // Sums and products run in 80 bits, but every caller keeps the result in a double
            // or in a text a double reads back: 10^300*10^300 is finite only here.
            if (!FitsDouble(value))
                ThrowEvalError(EvalResultOutOfRange, "");
            // Text after a complete expression ("1e3", "2 3", "(1+2))") would be silently
            // dropped; the user meant something else, so it is refused.
            if (kind_ != EndOfText)
                ThrowEvalError(EvalSyntaxError);
        } catch (const ParseAbort &) {
            value = 0;
            isAssignment = false;
            return code_;
        }
        return EvalOk;
    }

    const std::string &ErrorToken() const { return errorToken_; }
    int ErrorPosition() const { return errorPosition_; }

private:
    [[noreturn]] void ThrowEvalError(int code) { ThrowEvalError(code, token_); }
    // The position counts the characters scanned so far, the current token and the blanks after it
    // included. In "1/0" the zero is noticed after the scan has reached the end, so the token is
    // empty and the position is 3.
    [[noreturn]] void ThrowEvalError(int code, const std::string &token) {
        code_ = code;
        errorToken_ = token;
        errorPosition_ = CharCount(text_, pos_);
        throw ParseAbort{};
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    // Moves to the next token and past the blanks behind it. At the end of the text it can be
    // called again without harm and gives EndOfText each time, which callers rely on when a
    // closing parenthesis is missing.
    void ScanToken() {
        kind_ = EndOfText;
        token_.clear();
        SkipBlanks();
        if (pos_ >= text_.size())
            return;
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        const size_t start = pos_;
        if (std::string_view("+-*/%^(),=").find(static_cast<char>(c)) != std::string_view::npos) {
            token_.assign(1, static_cast<char>(c));
            kind_ = Delimiter;
            ++pos_;
        } else if (IsDigit(c) || c == '.') {
            // A number holds one decimal point at most: a second one ("58.5.7") starts the next
            // token, which nothing can follow, so the text is refused rather than read as 58.5.
            bool point = false;
            while (pos_ < text_.size()) {
                const char d = text_[pos_];
                if (d == '.') {
                    if (point)
                        break;
                    point = true;
                } else if (!IsDigit(static_cast<unsigned char>(d))) {
                    break;
                }
                ++pos_;
            }
            token_ = text_.substr(start, pos_ - start);
            if (token_.size() > static_cast<size_t>(EvalMaxTokenLength))
                ThrowEvalError(EvalTokenTooLong, token_.substr(0, EvalMaxTokenLength));
            kind_ = Number;
        } else if (IsLetter(c) || c == '_') {
            while (pos_ < text_.size()) {
                const unsigned char d = static_cast<unsigned char>(text_[pos_]);
                if (!(IsLetter(d) || IsDigit(d) || d == '_'))
                    break;
                ++pos_;
            }
            token_ = text_.substr(start, pos_ - start);
            if (token_.size() > static_cast<size_t>(EvalMaxTokenLength))
                ThrowEvalError(EvalTokenTooLong, token_.substr(0, EvalMaxTokenLength));
            // Cut after the length check, so a name too long for a token is refused, while a
            // shorter one is shortened. Names that agree up to EvalMaxNameLength are the same
            // variable.
            token_.resize(std::min(token_.size(), static_cast<size_t>(EvalMaxNameLength)));
            kind_ = Name;
        } else {
            // The whole character is the token, also when it takes several bytes.
            ++pos_;
            while (pos_ < text_.size() &&
                   IsContinuationByte(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            // Taking the continuation bytes along keeps the error message valid UTF-8: "°" is two
            // bytes but is reported whole.
            token_ = text_.substr(start, pos_ - start);
            ThrowEvalError(EvalSyntaxError);
        }
        SkipBlanks();
    }

    // Looks at the character after the current token without scanning it. As ScanToken has already
    // skipped the blanks, "a = 2" is still an assignment and "sin (0)" still a call.
    bool NextCharIs(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool TokenIs(const char *delimiter) const { return kind_ == Delimiter && token_ == delimiter; }

    // A finite Real may lie beyond the range of a double, so being finite is not enough.
    static bool FitsDouble(Real value) {
        return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<double>::max();
    }

    // No simulation input may become inf or NaN: such a value ends the evaluation.
    void RequireFinite(Real value, const std::string &token) {
        if (!std::isfinite(value))
            ThrowEvalError(EvalResultOutOfRange, token);
    }

    // Returns whether this level was an assignment. Parentheses and function arguments enter here
    // too, so a variable can be set in the middle of an expression and read further right.
    bool EvalAssignment(Real &result) {
        if (kind_ == Name && NextCharIs('=')) {
            // Copied, because the next scan overwrites the token.
            const std::string name = token_;
            ScanToken(); // onto "="
            ScanToken();
            // "a=" with nothing after it frees the name and leaves the result as the caller set
            // it, which is 0 from Parse.
            if (kind_ == EndOfText) {
                ForgetVariable(name);
                return true;
            }
            EvalSum(result);
            if (!StoreVariable(name, result))
                ThrowEvalError(EvalTooManyVariables);
            return true;
        }
        EvalSum(result);
        return false;
    }

    // Works from left to right: "8-3-2" becomes 5, then 3. The operator is copied before the scan
    // that replaces it, and each step is checked so that an infinity is reported with the operator
    // that made it.
    void EvalSum(Real &result) {
        EvalProduct(result);
        while (TokenIs("+") || TokenIs("-")) {
            const std::string op = token_;
            ScanToken();
            Real right = 0;
            EvalProduct(right);
            result = op == "+" ? result + right : result - right;
            RequireFinite(result, op);
        }
    }

    // Same order as EvalSum, one level tighter: "12/3*2" is 4, then 8.
    void EvalProduct(Real &result) {
        EvalPower(result);
        while (TokenIs("*") || TokenIs("/") || TokenIs("%")) {
            const std::string op = token_;
            ScanToken();
            Real right = 0;
            EvalPower(right);
            if (op == "*") {
                result = result * right;
            } else if (op == "/") {
                if (right == 0)
                    ThrowEvalError(EvalDivisionByZero);
                result = result / right;
            } else {
                // The remainder is taken in double, and the zero test comes after the narrowing
                // because a tiny nonzero Real can become 0 there. The result has the sign of the
                // left side: "-7%3" is -1.
                const double divisor = static_cast<double>(right);
                if (divisor == 0)
                    ThrowEvalError(EvalDivisionByZero);
                result = std::fmod(static_cast<double>(result), divisor);
            }
            RequireFinite(result, op);
        }
    }

    // The sign binds tighter than the power, so "-2^2" is 4. One power is read per factor: in
    // "2^3^2" the second "^" stays unused and Parse refuses the text.
    void EvalPower(Real &result) {
        EvalSigned(result);
        if (TokenIs("^")) {
            ScanToken();
            Real exponent = 0;
            EvalSigned(exponent);
            const double base = static_cast<double>(result);
            const double power = static_cast<double>(exponent);
            // Narrowing to double can overflow, so both operands are checked before pow sees them.
            RequireFinite(base, "^");
            RequireFinite(power, "^");
            // Tested ahead of pow, which would give an infinity and so the less helpful range
            // error.
            if (base == 0 && power < 0)
                ThrowEvalError(EvalDivisionByZero);
            const double value = std::pow(base, power);
            // A negative base with a fractional exponent, such as (-8)^0.5, has no real value and
            // gives NaN.
            if (std::isnan(value))
                ThrowEvalError(EvalInvalidArgument, "^");
            RequireFinite(value, "^");
            result = value;
        }
    }

    // Takes one sign at most. "2--3" is 5, since the first "-" belongs to the sum, but "--3" fails
    // in EvalOperand.
    void EvalSigned(Real &result) {
        bool negate = false;
        if (TokenIs("+") || TokenIs("-")) {
            negate = token_ == "-";
            ScanToken();
        }
        EvalOperand(result);
        if (negate)
            result = -result;
    }

    // The innermost level: a parenthesis, a number, a call or a name. Every successful branch
    // leaves the token after the operand current, which the operator loops above test next.
    void EvalOperand(Real &result) {
        if (TokenIs("(")) {
            ScanToken();
            if (TokenIs(")"))
                ThrowEvalError(EvalMissingArgument);
            EvalAssignment(result);
            if (!TokenIs(")"))
                ThrowEvalError(EvalUnbalancedParenthesis);
            ScanToken();
            return;
        }
        if (kind_ == Number) {
            result = NumberValue(token_);
            ScanToken();
            return;
        }
        if (kind_ == Name) {
            // Decided before the variable lookup, so a variable named like a function does not
            // hide the function: "(sin=2)*sin(0)" is 0.
            if (NextCharIs('(')) {
                EvalFunctionCall(result);
                return;
            }
            double value = 0;
            if (!LookupVariable(token_, value))
                ThrowEvalError(EvalUnknownSign);
            result = value;
            ScanToken();
            return;
        }
        ThrowEvalError(EvalSyntaxError);
    }

    void EvalFunctionCall(Real &result) {
        const Function *function = nullptr;
        for (const Function &f : EvalFunctions)
            if (token_ == f.name) {
                function = &f;
                break;
            }
        if (!function)
            ThrowEvalError(EvalUnknownFunction);
        // Kept for the error reports, as scanning the arguments replaces the token.
        const std::string name = token_;
        ScanToken(); // onto "("
        // Local to the call, so nested calls such as "sin(cos(0))" do not overwrite each other.
        // The loop stops at four values to stay inside the array, and a fifth argument ends as a
        // wrong count.
        std::array<Real, 4> arguments{};
        int count = 0;
        do {
            ScanToken();
            if (TokenIs(")") || TokenIs(","))
                ThrowEvalError(EvalMissingArgument);
            EvalAssignment(arguments[count]);
            ++count;
        } while (TokenIs(",") && count < 4);
        // A missing ")" at the very end is accepted ("sin(0"); anything else in its place
        // ("sin(0 5") would be swallowed unread, so it is refused.
        if (!TokenIs(")") && kind_ != EndOfText && count == function->argumentCount)
            ThrowEvalError(EvalUnbalancedParenthesis);
        ScanToken();
        // Checked once the arguments are read, so "sin(1,2)" is reported under the function's name
        // with a count of 2 against 1.
        if (count != function->argumentCount)
            ThrowEvalError(EvalWrongArgumentCount, name);
        const double x = static_cast<double>(arguments[0]);
        RequireFinite(x, name);
        const double y = function->apply(x);
        if (std::isnan(y))
            ThrowEvalError(EvalInvalidArgument, name);
        // exp(1000) overflows and is out of range, while log(0) is outside the domain.
        if (std::isinf(y)) {
            // The logarithm of 0 is a pole, not an overflow.
            const bool pole = name == "log" || name == "log10";
            ThrowEvalError(pole ? EvalInvalidArgument : EvalResultOutOfRange, name);
        }
        result = y;
    }

    bool ForgetVariable(const std::string &name) {
        for (Slot &slot : variables_)
            if (!slot.name.empty() && slot.name == name) {
                slot.name.clear();
                return true;
            }
        return false;
    }

    bool LookupVariable(const std::string &name, double &value) const {
        // A name with a leading underscore may be stored but never read.
        if (!name.empty() && name[0] == '_')
            return false;
        // Variables are searched before the constants, so "(pi=3)*pi" is 9.
        for (const Slot &slot : variables_)
            if (!slot.name.empty() && slot.name == name) {
                value = slot.value;
                return true;
            }
        for (const Constant &c : EvalConstants)
            if (name == c.name) {
                value = c.value;
                return true;
            }
        return false;
    }

    bool StoreVariable(const std::string &name, Real value) {
        if (!FitsDouble(value))
            ThrowEvalError(EvalResultOutOfRange, name);
        const double stored = static_cast<double>(value);
        // The old value's slot is freed first, so assigning a name again works even when every
        // slot is taken.
        ForgetVariable(name);
        for (Slot &slot : variables_)
            if (slot.name.empty()) {
                slot.name = name.substr(0, EvalMaxNameLength);
                slot.value = stored;
                return true;
            }
        return false;
    }

    struct Slot {
        std::string name; // empty: free
        double value = 0;
    };

    std::string text_;
    size_t pos_ = 0;
    std::string token_;
    TokenKind kind_ = EndOfText;
    int code_ = EvalOk;
    std::string errorToken_;
    int errorPosition_ = 0;
    std::array<Slot, EvalMaxVariables> variables_{};
};

} // namespace
} // namespace kv

// The value and the flag are set in every case, the token and position only on failure, and either
// of those pointers may be null.
int ParseExpression(std::string_view text, Real &value, bool &isAssignment, std::string *errorToken,
                    int *errorPosition) {
    kv::Evaluator evaluator(text);
    const int code = evaluator.Parse(value, isAssignment);
    if (code != kv::EvalOk) {
        if (errorToken)
            *errorToken = evaluator.ErrorToken();
        if (errorPosition)
            *errorPosition = evaluator.ErrorPosition();
    }
    return code;
}

// Throws EvalError on any failure. An assignment gives an empty text instead of its value.
std::string EvalExpressionText(std::string_view text) {
    Real value = 0;
    bool isAssignment = false;
    std::string token;
    int position = 0;
    const int code = ParseExpression(text, value, isAssignment, &token, &position);
    if (code != kv::EvalOk)
        throw kv::EvalError(code, token, position, kv::FormatEvalMessage(code, token, position));
    if (isAssignment)
        return "";
    return kv::FormatGeneral(value, 15);
}

Real EvalExpression(std::string_view text) {
    // The value goes through its 15-digit text, as every caller has always received it.
    const std::string valueText = EvalExpressionText(text);
    // A text that does not read back as a number is reported as EvalNoValue at position 0, since
    // the expression itself had no error to point at.
    const std::optional<Real> value = kv::ParseReal(valueText);
    if (!value)
        throw kv::EvalError(kv::EvalNoValue, "", 0,
                            "'" + valueText + "' is not a valid floating point value");
    return *value;
}
