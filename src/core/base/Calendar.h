#pragma once

// Hours of the simulation year: 365 days, no leap day; every hourly array is indexed 0..8759.
inline constexpr int HoursPerYear = 8760;
