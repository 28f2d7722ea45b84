/*
 * Checks the values typed into input forms and composes the error box from what was found. Each
 * check turns its value into at most one message, appended to the caller's list together with
 * clearing the caller's flag, so several checks can share both. The text checks parse first and
 * pass on to a range check only when that succeeds; the key variants differ in that their parse
 * message quotes the key and the typed text. When all checks have run, the collected list goes to
 * `ComposeInputErrors`, which shortens title and list for display.
 */
#include "core/platform/InputChecks.h"

#include <cstdint>
#include <limits>

#include "core/base/Numbers.h"

namespace {

std::string LabelHead(std::string_view label) { return "*  " + std::string(label) + "  :  \r\n"; }

// Message and flag change together here, so a check cannot report a finding and still leave the
// form valid.
void Append(bool &valid, kv::STRVECTOR_T &messages, std::string message) {
    messages.push_back(std::move(message));
    valid = false;
}

} // namespace

void CheckFloatRange(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                     std::string_view label, Real maximum, Real minimum) {
    const std::optional<Real> value = kv::ParseReal(text);
    if (!value) {
        Append(valid, messages, LabelHead(label) + "\r\n" + "Unacceptable input");
        return;
    }
    if (*value < minimum)
        Append(valid, messages,
               LabelHead(label) + "Invalid input! (Minimum = " + kv::FormatGeneral(minimum) +
                   ")\r\n");
    else if (*value > maximum)
        Append(valid, messages,
               LabelHead(label) + "Invalid input! (Maximum = " + kv::FormatGeneral(maximum) +
                   ")\r\n");
}

void CheckIntRange(bool &valid, long long value, long long minimum, std::string_view label,
                   kv::STRVECTOR_T &messages, long long maximum) {
    if (value < minimum)
        Append(valid, messages,
               LabelHead(label) + "Invalid Input! (Minimum = " + std::to_string(minimum) + ")\r\n");
    else if (value > maximum)
        Append(valid, messages,
               LabelHead(label) + "Invalid Input! (Maximum = " + std::to_string(maximum) + ")\r\n");
}

void CheckIntTextRange(bool &valid, std::string_view text, long long minimum,
                       std::string_view label, kv::STRVECTOR_T &messages, long long maximum) {
    const std::optional<long long> value = kv::ParseInt(text);
    // The parse yields 64 bits, so the 32-bit limits are tested separately: 3000000000 parses but
    // lies above 2147483647 and gets the integer message, not the one about the maximum.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        Append(valid, messages, LabelHead(label) + "Invalid input (Integer value expected)\r\n");
        return;
    }
    CheckIntRange(valid, *value, minimum, label, messages, maximum);
}

void CheckFloatKey(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                   std::string_view label, std::string_view key, Real maximum, Real minimum) {
    if (!kv::ParseReal(text)) {
        Append(valid, messages,
               LabelHead(label) + "\r\nUnacceptable input: " + std::string(key) + " = " +
                   std::string(text) + " is no number");
        return;
    }
    // The text is known to parse by now, so only the two range messages can still come from this
    // call.
    CheckFloatRange(valid, text, messages, label, maximum, minimum);
}

void CheckPositiveFloatKey(bool &valid, std::string_view text, kv::STRVECTOR_T &messages,
                           std::string_view label, std::string_view key, Real maximum) {
    const std::optional<Real> value = kv::ParseReal(text);
    // A text that does not parse falls through to `CheckFloatKey`, which names the key. Zero and
    // below end here, so the inclusive minimum of 0 passed on below adds no second message.
    if (value && *value <= 0) {
        Append(valid, messages, LabelHead(label) + "Invalid input! (Minimum > 0)\r\n");
        return;
    }
    CheckFloatKey(valid, text, messages, label, key, maximum, 0);
}

void CheckIntTextKey(bool &valid, std::string_view text, long long minimum, std::string_view label,
                     std::string_view key, kv::STRVECTOR_T &messages, long long maximum) {
    const std::optional<long long> value = kv::ParseInt(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        Append(valid, messages,
               LabelHead(label) + "Invalid input (Integer value expected): " + std::string(key) +
                   " = " + std::string(text) + "\r\n");
        return;
    }
    CheckIntRange(valid, *value, minimum, label, messages, maximum);
}

namespace kv {

namespace {
// The first `count` characters of a UTF-8 text, never splitting a character.
std::string FirstChars(std::string_view text, int count) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character; any other byte starts one and is
        // counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut falls before the start of character `count` + 1, which keeps the last
            // character whole: "aéb" with count 2 gives the three bytes of "aé".
            if (seen == count)
                return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}
} // namespace

InputErrorBox ComposeInputErrors(std::string_view name, const STRVECTOR_T &messages) {
    InputErrorBox box;
    // The prefix takes 6 of the 64 characters, leaving 58 for the name.
    box.title = FirstChars("Form: " + std::string(name), InputErrorTitleLength);
    box.text = "Error Input Dialog:\r\n\n";
    // With 12 messages the last two are left out of the text.
    const size_t shown = std::min(messages.size(), static_cast<size_t>(InputErrorMaxMessages));
    for (size_t i = 0; i < shown; ++i)
        box.text += messages[i] + "\n";
    box.text += "\r\n\n";
    return box;
}

} // namespace kv
