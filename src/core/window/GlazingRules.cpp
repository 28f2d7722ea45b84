/*
 * Repairs the glazing cells of the optics table for a given pane count and collects a message for
 * each repair. ApplyGlazingRules first zeroes what the count excludes, without a message, then
 * checks the remaining cells row by row, so the messages come in table order from pane thickness
 * to gap conductivity. The function with the box adds only the display of that text. Both change
 * the caller's table in place.
 */
#include "core/window/GlazingRules.h"

#include "core/base/Numbers.h"
#include "core/platform/UiPort.h"

namespace {

constexpr const char *End = "  \r\n\r\n";

bool GasAccepted(const std::string &name) {
    // The comparison is exact, with three spellings per gas: aRGON or a name with a blank before
    // it is refused.
    for (const char *g :
         {"Air", "air", "AIR", "Argon", "argon", "ARGON", "Krypton", "krypton", "KRYPTON"})
        if (name == g)
            return true;
    return false;
}

// A numeric cell: passes when it holds a number above 0; otherwise its default and the message.
void Check(GlazingTable &t, int col, int row, const char *fallback, const std::string &message,
           std::string &text) {
    std::string &cell = t[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const auto v = kv::ParseReal(cell);
    // Zero fails as well as a negative number; a value that passes stays in the cell as typed.
    if (v && *v > 0)
        return;
    cell = fallback;
    text += message + End;
}

std::string Ordinal(int i) { return std::to_string(i) + "."; }

} // namespace

std::string ApplyGlazingRules(GlazingTable &t, int panes) {
    std::string text;
    if (panes < 1 || panes > 3)
        return text;
    auto cell = [&](int col, int row) -> std::string & {
        return t[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    };
    // The panes and gaps the count excludes, and the absorptance rows of the excluded panes.
    for (int row = 11; row <= 14; ++row)
        for (int col = panes + 1; col <= 11; ++col)
            cell(col, row) = "0";
    // There is one gap fewer than panes, so clearing starts at column panes: 2 panes keep column 1
    // and clear 2 to 11.
    for (int row = 16; row <= 18; ++row)
        for (int col = panes; col <= 11; ++col)
            cell(col, row) = "0";
    // Pane p has its row at 3 + p: with 2 panes only row 6 is cleared, with 1 pane rows 5 and 6.
    for (int pane = panes + 1; pane <= 3; ++pane)
        for (int col = 1; col <= 11; ++col)
            cell(col, 3 + pane) = "0";

    // Both branches make the same checks with the same defaults; only the wording differs.
    if (panes == 1) {
        Check(t, 1, 11, "4", "Invalid value for 1.pane: (thickness will be set to 4 mm)", text);
        Check(t, 1, 12, "225", "Invalid value for 1.pane (1/R will be set to 225 W/m²K)", text);
    } else {
        for (int i = 1; i <= panes; ++i)
            Check(t, i, 11, "4",
                  "Invalid thickness for " + Ordinal(i) + "pane: (thickness will be set to 4 mm)",
                  text);
        for (int i = 1; i <= panes; ++i)
            Check(t, i, 12, "225",
                  "Invalid 1/R value for " + Ordinal(i) + "pane (1/R will be set to 225 W/m²K)",
                  text);
    }
    for (int i = 1; i <= panes; ++i)
        Check(t, i, 13, "0.84",
              "Invalid Emis F value for " + Ordinal(i) + "pane (Emis F will be set to 0.84)", text);
    for (int i = 1; i <= panes; ++i)
        Check(t, i, 14, "0.84",
              "Invalid Emis B value for " + Ordinal(i) + "pane (Emis B will be set to 0.84)", text);
    const int gaps = panes - 1;
    for (int i = 1; i <= gaps; ++i)
        Check(t, i, 16, "16",
              "Invalid thickness for " + Ordinal(i) + "gap (thickness will be set to 16 mm)", text);
    for (int i = 1; i <= gaps; ++i)
        if (!GasAccepted(cell(i, 17))) {
            cell(i, 17) = "Air";
            // Setting the conductivity together with the gas lets the check of row 18 below pass,
            // so a replaced gas gives one message.
            cell(i, 18) = "0.024";
            text += "Invalid gas-name for " + Ordinal(i) +
                    "gap (only Air, Argon or Krypton are valid names, gas and conductivity will "
                    "be set to <Air>)" +
                    End;
        }
    for (int i = 1; i <= gaps; ++i)
        Check(t, i, 18, "0.024",
              "Invalid conductivity for " + Ordinal(i) +
                  "gap (conductivity will be set to 0.024 W/mK)",
              text);
    return text;
}

void ApplyGlazingRulesWithBox(GlazingTable &table, int panes) {
    const std::string text = ApplyGlazingRules(table, panes);
    if (!text.empty())
        kv::CurrentUi().MessageBox("ERROR: Optical Properties", "INPUT-ERROR: \r\n \r\n" + text,
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
}
