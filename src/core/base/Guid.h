#pragma once
#include <string>

namespace kv {
// A random (version 4) GUID as "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}" in upper case.
std::string NewGuidText();
} // namespace kv
