#pragma once

// One-character tests of the key-press filters of numeric input fields. A filter keeps a typed
// character that passes its test (or is backspace 8 / delete 127) and drops the rest; the float
// filters turn ',' into '.' first. Only the ASCII characters named pass: a char above 127 (a
// negative char) or any wider character never does.

// "0" to "9".
bool IsDigitChar(char32_t c);
// "0" to "9", "." or "-".
bool IsSignedNumberChar(char32_t c);
// "0" to "9" or ".".
bool IsNumberChar(char32_t c);
