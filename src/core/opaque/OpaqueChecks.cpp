// The input checks of the opaque element.
#include <cmath>
#include <optional>

#include "core/base/Numbers.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueSunView.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"

namespace {

// Judges the texts of an opaque element before they are converted to numbers. A table of limits
// covers the single values; CheckData walks it and then tests what involves several values, such
// as shading distances against the facade and the layers of the sections. Each fault adds a
// message and clears the caller's flag, and checking goes on, so one pass can report several
// faults. Calculate runs it ahead of the conversion, and DialogValidData runs it on a copy filled
// from the editor.
struct RangeRule {
    const char *Label;
    std::string TBTopak::*Field; // nullptr: a horizon text
    int Horizon;                 // 0..15: FS_Dh1, FS_Hh1, ... FS_Hh8
    bool Integer;
    Real Minimum;
    Real Maximum;
    const char *Key = nullptr; // the key line of the block; a horizon text gets its own
    // A value of the moisture check that its standard settings replace: judged only while the
    // user's own settings are in use.
    bool Standard = false;
};

// Built on the first call and shared afterwards. The order of the rules is the order in which
// their messages appear.
const std::vector<RangeRule> &RangeRules() {
    static const std::vector<RangeRule> rules = [] {
        using T = TBTopak;
        // The heat transfer coefficients start at 0.0001, not at 0, because a film resistance is
        // the reciprocal of its coefficient.
        std::vector<RangeRule> r = {
            {"General Settings - View factor to sky <Fsky>", &T::FSKY, 0, false, 0.0L, 1.0L,
             "FSKY"},
            {"General Settings - Inside heat transfer coefficient <hci>", &T::HSI, 0, false,
             0.0001L, 1000.0L, "HSI"},
            {"General Settings - Outside heat transfer coefficient <hce>", &T::HSE, 0, false,
             0.0001L, 1000.0L, "HSE"},
            {"General Settings - Inside solar distribution coefficient <fs(i)>", &T::AI, 0, false,
             0.0L, 1.0L, "AI"},
            {"General Settings - Outside solar absorption coefficient <a(e)>", &T::AE, 0, false,
             0.0L, 1000000.0L, "AE"},
            {"General Settings - Inside longwave emission coefficient <e(i)>", &T::EPSI, 0, false,
             0.001L, 1.0L, "EPSI"},
            {"General Settings - Outside longwave emission coefficient <e(e)>", &T::EPSE, 0, false,
             0.001L, 1.0L, "EPSE"},
            {"Shading - Element width <B>", &T::L, 0, false, 0.1L, 10000.0L, "L"},
            {"Shading - Element height <H>", &T::H, 0, false, 0.1L, 10000.0L, "H"},
        };
        // Static for the sake of the rules, which keep pointers into these strings.
        static std::string labels[16];
        // Distance and height alternate as in FS_Dh and FS_Hh: k = 2 fills labels[4] with <d3> and
        // labels[5] with <h3>.
        for (int k = 0; k < 8; ++k) {
            labels[2 * k] = "Horizontal shading - Distance <d" + std::to_string(k + 1) + ">";
            labels[2 * k + 1] =
                "Horizontal shading - Shading-Height <h" + std::to_string(k + 1) + ">";
        }
        // These rules have neither a field nor a key; CheckData derives both from the index i.
        for (int i = 0; i < 16; ++i)
            r.push_back({labels[i].c_str(), nullptr, i, false, 0.0L, 10000.0L});
        // The roof surface temperature GL_V_To is not marked Standard, unlike the other moisture
        // values here, so it is judged even while the standard settings are in use.
        const std::vector<RangeRule> rest = {
            {"Horizontal Shading - Ground-Distance <g>", &T::FS_DH, 0, false, 0.0L, 10000.0L,
             "FS_DH"},
            {"Overhang shading - Width overhang  <P>", &T::FS_OP, 0, false, 0.0L, 10000.0L,
             "FS_OP"},
            {"Overhang shading - Distance overhang <a>", &T::FS_Oa, 0, false, 0.0L, 100.0L,
             "FS_Oa"},
            {"Overhang shading - Left distance <b1>", &T::FS_Ob1, 0, false, -100.0L, 100.0L,
             "FS_Ob1"},
            {"Overhang shading - Right distance <b2>", &T::FS_Ob2, 0, false, -100.0L, 100.0L,
             "FS_Ob2"},
            {"Sidewing shading - Length <P1>", &T::FS_SP1, 0, false, 0.0L, 100.0L, "FS_SP1"},
            {"Sidewing shading - Distance <a1>", &T::FS_Sa1, 0, false, -100.0L, 100.0L, "FS_Sa1"},
            {"Sidewing shading - Distance <a1'>", &T::FS_Sa11, 0, false, -100.0L, 100.0L,
             "FS_Sa11"},
            {"Sidewing shading - Distance <b1>", &T::FS_Sb1, 0, false, 0.0L, 100.0L, "FS_Sb1"},
            {"Sidewing shading - Length <P2>", &T::FS_SP2, 0, false, 0.0L, 100.0L, "FS_SP2"},
            {"Sidewing shading - Distance <a2>", &T::FS_Sa2, 0, false, -100.0L, 100.0L, "FS_Sa2"},
            {"Sidewing shading - Distance <a2'>", &T::FS_Sa22, 0, false, -100.0L, 100.0L,
             "FS_Sa22"},
            {"Sidewing shading - Distance <b2>", &T::FS_Sb2, 0, false, 0.0L, 100.0L, "FS_Sb2"},
            {"Moisture Calculation - Time, Dew Periode", &T::GL_Tt, 0, true, 0, 8760, "GL_Tt",
             true},
            {"Moisture Calculation - Inside, air temperature", &T::GL_T_Ti, 0, false, 0.0L, 50.0L,
             "GL_T_Ti", true},
            {"Moisture Calculation - Inside, humidity", &T::GL_T_Phii, 0, false, 0.0L, 100.0L,
             "GL_T_Phii", true},
            {"Moisture Calculation - Outside, air temperature", &T::GL_T_Ta, 0, false, -20.0L,
             50.0L, "GL_T_Ta", true},
            {"Moisture Calculation - Outside, humidity", &T::GL_T_Phia, 0, false, 0.0L, 100.0L,
             "GL_T_Phia", true},
            {"Moisture Calculation - Time, Evaporation Periode", &T::GL_Vt, 0, true, 0, 8760,
             "GL_Vt", true},
            {"Moisture Calculation - Inside=Outside, humidity", &T::GL_V_Phi, 0, false, 0.0L,
             100.0L, "GL_V_Phi", true},
            {"Moisture Calculation - Roof, surface temperature", &T::GL_V_To, 0, false, 0.0L, 60.0L,
             "GL_V_To"},
            {"Moisture Calculation - Inside=Outside, air temperature", &T::GL_V_T, 0, false, 0.0L,
             50.0L, "GL_V_T", true},
            {"Moisture Calculation - Inside heat transfer coefficient <hsi>", &T::GL_HSI, 0, false,
             0.0001L, 1000.0L, "GL_HSI", true},
            {"Moisture Calculation - Outside heat transfer coefficient <hse>", &T::GL_HSE, 0, false,
             0.0001L, 1000.0L, "GL_HSE", true},
        };
        r.insert(r.end(), rest.begin(), rest.end());
        return r;
    }();
    return rules;
}

// A whole number within the limits; a text that is none counts as outside them.
bool WholeNumberWithin(const std::string &text, long long minimum, long long maximum) {
    // Both limits belong to the range: 0 and 360 pass for an orientation, 361 does not.
    const std::optional<long long> n = kv::ParseInt(text);
    return n && *n >= minimum && *n <= maximum;
}

// The divisions of a layer as the conversion reads them (truncated); 0 for no number.
int Divisions(const TSchicht &layer) {
    // "2.9" counts as 2. Negative, infinite or unreadable input counts as 0 and adds no nodes to
    // the sum in CheckData.
    const std::optional<Real> n = kv::ParseReal(layer.ndx);
    if (!n || !std::isfinite(static_cast<double>(*n)) || *n < 0)
        return 0;
    // Capped before the cast, because converting a value beyond the range of int is undefined. A
    // million still exceeds the node limit, so the layer is refused all the same.
    return *n > 1e6L ? 1000000 : static_cast<int>(*n);
}

} // namespace

void TBTopak::CheckData(bool &valid, TTextList &messages) {
    // Clears the flag but nothing here sets it to true again, so callers have to start with true.
    auto fail = [&](const char *text) {
        messages.push_back(text);
        valid = false;
    };
    // ReadFromList raises a negative index to 0, so an element fresh from a block does not fail
    // here.
    if (iBereich == -1)
        fail("*  General  Section:   Invalid choice.");
    // One empty angle text gives this single message and skips the tests of both angles.
    if (DEG_ORIENT.empty() || DEG_SLOPE.empty()) {
        fail("*  General Settings - Element orientation or slope  :  Unacceptable input");
    } else {
        // A text that is no whole number is named by its key; the range is checked otherwise.
        if (!kv::ParseInt(DEG_ORIENT))
            CheckIntTextKey(valid, DEG_ORIENT, 0, "General Settings - Orientation", "DEG_ORIENT",
                            messages, 360);
        else if (ORIENT == -1 || !WholeNumberWithin(DEG_ORIENT, 0, 360))
            fail("*  General Settings - Orientation:   Invalid input! (Minimum = 0° / Maximum "
                 "360°)");
        // Same pattern as the orientation: 121 is a number but outside 0 to 120, so it gets the
        // range message. A SLOPE of -1 is refused even when the text is in range.
        if (!kv::ParseInt(DEG_SLOPE))
            CheckIntTextKey(valid, DEG_SLOPE, 0, "General Settings - Slope", "DEG_SLOPE", messages,
                            120);
        else if (SLOPE == -1 || !WholeNumberWithin(DEG_SLOPE, 0, 120))
            fail("*  General Settings - Slope:   Invalid input! (Minimum = 0° / Maximum 120°)");
    }
    for (const RangeRule &rule : RangeRules()) {
        // Any GL_NORM other than 0 means the standard settings, which make the user's own values
        // irrelevant.
        if (rule.Standard && GL_NORM != 0)
            continue;
        // The parentheses choose the array first, then the index picks the pair: Horizon 5 reads
        // FS_Hh[2]. For rules with a field, Horizon is ignored.
        const std::string &text =
            rule.Field
                ? this->*rule.Field
                : (rule.Horizon % 2 == 0 ? FS_Dh
                                         : FS_Hh)[static_cast<std::size_t>(rule.Horizon / 2)];
        // The number in the key counts from 1, so Horizon 5 gives "FS_Hh3".
        const std::string key = rule.Key ? std::string(rule.Key)
                                         : std::string(rule.Horizon % 2 == 0 ? "FS_Dh" : "FS_Hh") +
                                               std::to_string(rule.Horizon / 2 + 1);
        // Mind the argument order: the integer check takes the minimum early and the maximum last,
        // while the float check takes the maximum before the minimum.
        if (rule.Integer)
            CheckIntTextKey(valid, text, static_cast<long long>(rule.Minimum), rule.Label, key,
                            messages, static_cast<long long>(rule.Maximum));
        else
            CheckFloatKey(valid, text, messages, rule.Label, key, rule.Maximum, rule.Minimum);
    }
    // The editor corrects a negative distance beyond the facade as it is typed; from a file such
    // a distance is refused with the editor's words.
    kv::OpakDistanceInput distances;
    distances.Overhang = OVERH == 1;
    distances.SideFins = SIDEW == 1;
    // A text that is no number arrives as an empty optional; these texts also have their own range
    // rules above.
    distances.B = kv::ParseReal(L);
    distances.H = kv::ParseReal(H);
    distances.B1 = kv::ParseReal(FS_Ob1);
    distances.B2 = kv::ParseReal(FS_Ob2);
    distances.A1 = kv::ParseReal(FS_Sa1);
    distances.A2 = kv::ParseReal(FS_Sa2);
    for (const kv::OpakDistanceCorrection &c : kv::OpakDistanceLimits(distances)) {
        // Indexed by the numeric value of c.Field, so the order has to match that enumeration.
        static const char *const labels[] = {
            "Overhang shading - Left distance <b1>", "Overhang shading - Right distance <b2>",
            "Sidewing shading - Distance <a1>", "Sidewing shading - Distance <a2>"};
        // Keeps the first line of the editor's message; without a line break, find returns npos
        // and substr takes the whole text.
        messages.push_back("*  " + std::string(labels[static_cast<int>(c.Field)]) + "  :  " +
                           c.Message.substr(0, c.Message.find("\r\n")));
        valid = false;
    }
    // Every section is validated, even after one has failed, so that all can add their messages.
    for (std::size_t i = 0; i < Walls.size(); ++i)
        if (!Walls[i].ValidateDialog(messages, static_cast<int>(i)))
            valid = false;
    // Every section shares the first section's layers and thicknesses; a file whose sections
    // differ in their layer count cannot be run.
    for (std::size_t i = 1; i < Walls.size(); ++i)
        if (Walls[i].Layers.size() != Walls[0].Layers.size()) {
            // Sections are numbered from 1 for the user: i = 1 is reported as section (2).
            messages.push_back("*  Construction - Wall section (" + std::to_string(i + 1) +
                               "):   Number of layers differs from wall section (1) !");
            valid = false;
        }
    // The run's layer grid has room for 100 nodes per section; refuse more before any run.
    for (const TWand &wall : Walls) {
        // Counted anew for each section, as the limit holds per section: layers of 60 and 40
        // divisions fit, 60 and 41 do not.
        long long nodes = 0;
        for (const TSchicht &layer : wall.Layers)
            nodes += Divisions(layer);
        // The layer count is tested as well, because layers with 0 divisions add nothing to the
        // sum.
        if (nodes > OpakMaxSublayers || wall.Layers.size() > OpakMaxSublayers) {
            fail(" Number of layers or sublayers exceeds maximum of 100 !");
            // The message names no section, so repeating it for further ones would tell nothing
            // new.
            break;
        }
    }
}

bool TBTopak::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    // The cast also yields null for a null window, so both cases end in the assertion.
    if (!dynamic_cast<IOpakEditor *>(window))
        kv::FatalAssert("pDialog", "SrcApp\\UVarBTopak", 0);
    // The check reads what an OK would store: a control the user left as shown stores the
    // element's own value, which a blank record lacks.
    TBTopak temporary = *this;
    // Only the copy loses its editor pointer; GetData gets the window as an argument.
    temporary.Editor = nullptr;
    bool valid = true;
    // Has to precede CheckData, which reads the fields and not the window. The element itself
    // keeps its values whatever the result.
    temporary.GetData(window);
    temporary.CheckData(valid, messages);
    return valid;
}
