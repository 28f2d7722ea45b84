// The glazing elements' group of the plausibility check (W1 to W16).
#include <algorithm>

#include "core/check/CheckReport.h"
#include "core/check/PlausibilityCheck.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"

// Reports on prepared records: Ag, ExtFileOk and ExtRangeFinding are set by the window
// preparation, not here. It reads no hourly series, so copies without them will do. One window can
// get several lines.
void CheckGlazingElementGroup(const PlausibilityCall &call, CheckReport &report) {
    if (!call.Windows)
        return;
    const bool din = call.DinZone();
    const bool file = call.ExtFileLoaded();
    for (const S_Var_BT_trans &w : *call.Windows) {
        ElementLines lines(report, GlazingElementPrefixes, w.Name);
        // A window whose wall was refused gets this one note and no further checks.
        if (!w.RefusedWall.empty()) {
            lines.Line(CheckKind::Note,
                       "> : Not checked, its wall <" + w.RefusedWall + "> was refused");
            continue;
        }
        if (ReportRefusedInput(w.InvalidInput, lines))
            continue;
        // Ag is the area less the frame share, so an Ff of 100 % gives 0 and is reported here too.
        if (w.Ag <= 0)
            lines.Line(CheckKind::Error, "> : Glazing area Ag <= 0.0");
        // The preparation turns mode 4 into 1 when there is no threshold for the zone type and
        // orientation, so such a window is warned about as well.
        if (din && w.ChoFS != 4)
            lines.Line(CheckKind::Warning,
                       "> : Summerly heat protection: External shading blind: No sunscreen "
                       "control according to DIN 4108-2 defined");
        // The preparation uses ReConst only in mode 0 with FeConst above 0, so the resistance
        // entered here has no effect.
        if (w.FeConst == 0 && w.ReConst != 0 && w.ChoFS < 2)
            lines.Line(CheckKind::Note, "> : External shading blind: Additional resistance Re "
                                        "without external shading factor defined");
        // Equal values pass; the DIN 4108-2 control sets both to the same threshold.
        if (w.Imin > w.Imax)
            lines.Line(CheckKind::Warning, "> : External shading blind: Set-radiation for open "
                                           "shading > set-radiation for close shading");
        if (w.FixAi == 1)
            lines.Line(CheckKind::Warning, "> : Fixed angle of incidence");
        if (w.nPane <= 0)
            lines.Line(CheckKind::Error, "> : No window panes defined");
        if (w.FixU == 1)
            lines.Line(CheckKind::Warning, "> : Fixed U-Value for glazing");
        if (w.g > 1)
            lines.Line(CheckKind::Warning, "> : g-Value for glazing > 1.0");
        if (w.Uf > 0 && w.Ff == 0)
            lines.Line(CheckKind::Warning, "> : No frame percentage Ff defined");
        if (w.Uf == 0 && w.Ff > 0)
            lines.Line(CheckKind::Warning, "> : No frame U-value defined");
        // Ff is a percentage: 0.3 entered for 30 % on 2 m² gives a frame of 0.006 m² instead of
        // 0.6 m². Zero is left out, as it means no frame share.
        if (w.Ff <= 1 && w.Ff != 0)
            lines.Line(CheckKind::Warning,
                       "> : Low frame percentage Ff (check percentage unit [%] )");
        if (w.ChoFS == 3 && !file)
            lines.Line(CheckKind::Error, "> : No external file loaded -> Check settings for "
                                         "external shading blind");
        // A column the file does not have is refused like none, so no index reaches a reader
        // unchecked.
        if (w.ChoFS == 3 && call.Variant && ExtColumnInvalid(w.ColFile, call.Variant->VarData))
            lines.Line(CheckKind::Error, "> : No column for external shading factor -> Check "
                                         "settings for external shading blind");
        // With either column invalid the preparation returns before it reads the file, so
        // ExtFileOk stays 1 and the next check adds nothing.
        if (w.ChoFS == 3 && call.Variant && ExtColumnInvalid(w.ColFileRe, call.Variant->VarData))
            lines.Line(CheckKind::Error, "> : No column for external shading resistance -> Check "
                                         "settings for external shading blind");
        // Set to 0 when a factor does not read, or a resistance in an hour whose factor is above
        // 0.
        if (w.ExtFileOk == 0)
            lines.Line(CheckKind::Error,
                       "> : Invalid value in external shading file (check decimal separator)");
        if (!w.ExtRangeFinding.empty())
            lines.Line(CheckKind::Error, "> : " + w.ExtRangeFinding);
        // Warns only when every value is exactly 0; a single other value is enough to pass.
        if (std::all_of(w.TRN.begin(), w.TRN.end(), [](Real v) { return v == 0; }))
            lines.Line(CheckKind::Warning, "> : No solar transmission defined");
    }
}
