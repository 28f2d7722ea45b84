#pragma once
// The keys of a block that keep only how the project tree shows its node.
#include <cstdint>
#include <optional>
#include <string>

// EXPND and FLAGS keep only whether the tree shows a node open and whether the user locked it: a
// value that is no 0 or 1 (EXPND) or no whole number (FLAGS), just read from its line, is named
// in a warning and taken as 0 (closed, not locked), and the block is read on as if it stood
// right. Every reader of those keys (ReadBoolValue, ReadIntValue, the keyword tables' ReadBool
// and ReadInt) asks here before it refuses the value; nothing for any other key.
std::optional<std::int32_t> TreeStateFallback(const std::string &key, const std::string &value);
