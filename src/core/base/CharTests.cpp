/*
 * Plain comparisons on the code point, with no locale lookup or state.
 */
#include "core/base/CharTests.h"

bool IsDigitChar(char32_t c) { return c >= U'0' && c <= U'9'; }

bool IsSignedNumberChar(char32_t c) { return IsDigitChar(c) || c == U'.' || c == U'-'; }

bool IsNumberChar(char32_t c) { return IsDigitChar(c) || c == U'.'; }
