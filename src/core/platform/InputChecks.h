#pragma once
#include <string>
#include <string_view>

#include "core/base/Real.h"
#include "core/base/Text.h"

// Range checks of the editors' input fields. Each check appends at most one message to the
// list and clears `valid` when it does; it never sets `valid` back to true, so a caller runs
// every check of a form with one flag and shows all findings at once. Bounds are inclusive.

// The value text as a real ('.' as decimal point). Messages:
//   "*  " + label + "  :  \r\n\r\n" + "Unacceptable input"                     (no number)
//   "*  " + label + "  :  \r\n" + "Invalid input! (Minimum = " + min + ")\r\n"
//   "*  " + label + "  :  \r\n" + "Invalid input! (Maximum = " + max + ")\r\n"
// with the bounds in the general number format (no trailing zeros). Note the order: maximum,
// then minimum.
void CheckFloatRange(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                     std::string_view label, Real maximum, Real minimum);

// An integer value: "*  " + label + "  :  \r\n" + "Invalid Input! (Minimum = " + min + ")\r\n",
// or the same with "Invalid Input! (Maximum = ".
void CheckIntRange(bool &valid, long long value, long long minimum, std::string_view label,
                   kv::STRVECTOR_T &messages, long long maximum);

// The value text as a 32-bit integer; a text that is none ("4.5", "abc", "", beyond 32 bits)
// gives "*  " + label + "  :  \r\n" + "Invalid input (Integer value expected)\r\n", otherwise
// the messages of CheckIntRange.
void CheckIntTextRange(bool &valid, std::string_view text, long long minimum,
                       std::string_view label, kv::STRVECTOR_T &messages, long long maximum);

// As CheckFloatRange and CheckIntTextRange, for a value read from a key line: a text that is no
// number names the key and the text as typed, so the user finds the line that holds it
// ("...Unacceptable input: H = 2,7 is no number").
void CheckFloatKey(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                   std::string_view label, std::string_view key, Real maximum, Real minimum);
void CheckIntTextKey(bool &valid, std::string_view text, long long minimum, std::string_view label,
                     std::string_view key, kv::STRVECTOR_T &messages, long long maximum);
// As CheckFloatKey for a quantity that must be greater than 0 (a thickness, a conductance): 0 and
// below give "*  " + label + "  :  \r\n" + "Invalid input! (Minimum > 0)\r\n".
void CheckPositiveFloatKey(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                           std::string_view label, std::string_view key, Real maximum);

namespace kv {

// What the input-error box shows: the title and the text. The box itself (error icon, OK) is
// shown through the UI port after the editor was brought to the front.
struct InputErrorBox {
    std::string title;
    std::string text;
};

inline constexpr int InputErrorTitleLength = 64; // characters of the title that are shown
inline constexpr int InputErrorMaxMessages = 10;

// Title "Form: " + name, cut to 64 characters; text "Error Input Dialog:" + "\r\n\n" + the
// first 10 messages, each followed by "\n", + "\r\n\n".
InputErrorBox ComposeInputErrors(std::string_view name, const STRVECTOR_T &messages);

} // namespace kv
