#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/base/Real.h"

// The one arithmetic evaluator behind every numeric input field: "2.5*4", "deg(atan(0.5))",
// "(a=2)*a". Names, functions and constants are case-insensitive; '.' is the decimal point
// whatever the process locale is.
//
// Every failure is thrown as kv::EvalError, whose what() is the complete message the user sees:
//   "INPUT-ERROR in equation:  \n" + error text + "  " + token + "  (Pos. = " + n + ")"
// (no "\n" after the colon for an empty expression).

namespace kv {

// Error codes of the evaluator. 1 to 9 are the long-standing ones; the rest guard limits and
// results that are no finite number, which would otherwise slip into a simulation input.
enum EvalErrorCode : int {
    EvalOk = 0,
    EvalSyntaxError = 1,
    EvalUnbalancedParenthesis = 2,
    EvalDivisionByZero = 3,
    EvalUnknownSign = 4,
    EvalTooManyVariables = 5,
    EvalUnknownFunction = 6,
    EvalWrongArgumentCount = 7,
    EvalMissingArgument = 8,
    EvalEmptyExpression = 9,
    EvalExpressionTooLong = 10,
    EvalTokenTooLong = 11,
    EvalInvalidArgument = 12,
    EvalResultOutOfRange = 13,
    // Not a parse error: a top-level assignment ("a=2") leaves no number to hand back.
    EvalNoValue = 100,
};

// Limits of the working text and of one token; longer input is refused with its own message.
inline constexpr int EvalMaxTextLength = 1023; // characters
inline constexpr int EvalMaxTokenLength = 31;  // characters
inline constexpr int EvalMaxNameLength = 15;   // longer names are the same as their first 15
inline constexpr int EvalMaxVariables = 50;

// The text of an error code, as shown in the message ("Syntax error", ...); empty for 0.
std::string EvalErrorText(int code);

class EvalError : public std::runtime_error {
public:
    EvalError(int code, std::string token, int position, const std::string &message)
        : std::runtime_error(message), code_(code), token_(std::move(token)), position_(position) {}
    int Code() const { return code_; }
    const std::string &Token() const { return token_; }
    // The position the message shows: characters consumed by the scanner (counted from 1).
    int Position() const { return position_; }

private:
    int code_;
    std::string token_;
    int position_;
};

// Builds the user-visible message for an error code, token and shown position.
std::string FormatEvalMessage(int code, std::string_view token, int position);

} // namespace kv

// Parses and evaluates `text` without throwing. Returns the error code (0 on success), the
// unrounded value and whether the text was an assignment at its top level. On failure the
// token and shown position go to the optional out-parameters.
int ParseExpression(std::string_view text, Real &value, bool &isAssignment,
                    std::string *errorToken = nullptr, int *errorPosition = nullptr);

// The value as text in the general number format (15 significant digits, '.'), or an empty
// text when the expression is an assignment at its top level. Throws kv::EvalError.
std::string EvalExpressionText(std::string_view text);

// The value rounded to 15 significant digits. Throws kv::EvalError, also (with code
// EvalNoValue) for a top-level assignment, which gives no number.
Real EvalExpression(std::string_view text);
