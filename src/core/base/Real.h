#pragma once
// Every simulation quantity is an 80-bit extended real, as the stored results and the
// engine's accumulations over a year of sub-steps expect.
using Real = long double;

#include <cstring>

namespace kv {

// A value copied or zeroed by its bytes (+0 is all zero bits): an assignment passes an 80-bit
// value through the x87 unit, a load and a store far slower than integer moves, and a row of
// them becomes a chain of stores and loads.
inline void CopyReal(Real &to, const Real &from) { std::memcpy(&to, &from, sizeof(Real)); }
inline void ZeroReal(Real &v) { std::memset(&v, 0, sizeof(Real)); }

} // namespace kv
