#pragma once
#include <algorithm>
#include <string>
#include <string_view>

namespace kv {

// A free text that is one field of a comma-separated line (a remark, a layer name), as every way
// into it leaves it: each comma becomes a semicolon, so the line reads back with the fields it
// was written with.
inline std::string FieldText(std::string_view s) {
    std::string r(s);
    std::replace(r.begin(), r.end(), ',', ';');
    return r;
}

} // namespace kv
