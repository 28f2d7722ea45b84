#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/Text.h"

namespace kv {

// Reads a whole file: only a regular file (or a link to one) of at most `maxBytes`, so a FIFO or a
// device never blocks or floods the reader (ReadTextLines reads through it). False when it is not
// read; `why` then says why.
// `eachPiece`, when given, meets the bytes read in pieces of about WorkBytesPerPiece, in order, as
// they come in (the last may be shorter): what looks at all of them does so a piece at a time.
bool ReadFileBytes(const std::filesystem::path &file, std::string &bytes, std::uintmax_t maxBytes,
                   TextFileRefusal *why = nullptr,
                   const std::function<void(std::string_view)> &eachPiece = {});

} // namespace kv
