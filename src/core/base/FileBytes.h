#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/base/Text.h"

namespace kv {

// Reads a whole file: only a regular file (or a link to one) of at most `maxBytes`, so a FIFO or a
// device never blocks or floods the reader (ReadTextLines reads through it). False when it is not
// read; `why` then says why.
bool ReadFileBytes(const std::filesystem::path &file, std::string &bytes, std::uintmax_t maxBytes,
                   TextFileRefusal *why = nullptr);

} // namespace kv
