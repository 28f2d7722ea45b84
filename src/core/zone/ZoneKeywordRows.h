#pragma once
#include <array>
#include <cstddef>

// What every row of the zone keyword table holds besides its bindings: key, label (the name the
// range-check messages show), type code of the keyword engine, expression flag, default, minimum
// and maximum as texts, the name of the bound control of the zone window and the control-kind
// field (0 no control, 1 edit or the solar-distribution check box, 2 check box, 4 radio group,
// 5 combo box; nothing reads it). The rows stand in the order in which the block holds them.
struct ZoneKeywordRowText {
    const char *Key;
    const char *Label;
    unsigned char Type;
    int Expression;
    const char *Default;
    const char *Minimum;
    const char *Maximum;
    const char *Control;
    unsigned char ControlKind;
};

inline constexpr std::size_t ZoneKeywordRowCount = 74;

extern const std::array<ZoneKeywordRowText, ZoneKeywordRowCount> ZoneKeywordRows;

// The row of a key, or nullptr.
const ZoneKeywordRowText *FindZoneKeywordRow(const char *key);
