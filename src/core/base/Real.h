#pragma once
// Every simulation quantity is an 80-bit extended real, as the stored results and the
// engine's accumulations over a year of sub-steps expect.
using Real = long double;
