/*
 * Checks the inputs of a variant, one zone per call, and writes the findings to the message list.
 * RunPlausibilityCheck is the entry: for zone 0 it first writes the header and judges the settings
 * and the climate data, then for every zone it runs CheckZone and the functions in the group
 * table. Findings pass through CheckReport::Line, which also raises the variant's counters, while
 * titles and remarks go around them. The table is shared by all calls, so groups must be installed
 * with SetCheckGroup before the check runs.
 */
#include "core/check/PlausibilityCheck.h"

#include <algorithm>
#include <array>

#include "core/base/Numbers.h"
#include "core/check/LayerChecks.h"
#include "core/check/VariantCheck.h"
#include "core/platform/MessageList.h"
#include "core/variant/VariantElement.h"

namespace {

// The table is built at the first call, so it is ready even for an installer that runs during
// static initialisation. Entries without an initialiser are null, which RunPlausibilityCheck takes
// as a group not installed.
std::array<CheckGroupFunction, CheckGroupCount> &Groups() {
    // The kinds built with the check install themselves here; later kinds call SetCheckGroup.
    static std::array<CheckGroupFunction, CheckGroupCount> groups{&CheckExternalElementGroup};
    return groups;
}

constexpr int MaxCommentLines = 5;

// Relies on the numbering of CheckGroup: the element kinds must come first and end with
// AdjacentElements. A kind numbered after it would lose the blank line that follows its findings.
bool IsElementGroup(int group) { return group <= static_cast<int>(CheckGroup::AdjacentElements); }

} // namespace

// ---- Report lines ----

void CheckReport::Line(CheckKind kind, std::string_view text) {
    // The enum value is handed on as the message kind, so the numbers of CheckKind must stay in
    // step with the kinds the message list uses.
    AddMessage(static_cast<int>(kind), text);
    switch (kind) {
    case CheckKind::Error:
        ++variant_.ErrorCount;
        break;
    case CheckKind::Warning:
        ++variant_.WarningCount;
        break;
    case CheckKind::Note:
        ++variant_.NoteCount;
        break;
    }
    // Set only here, so titles and remarks do not make a group look as if it had findings, and no
    // blank line follows a group without any.
    groupWritten_ = true;
}

void CheckReport::Plain(std::string_view text) { AddMessage(kv::MessageKindPlain, text); }

// The text gets the kind of a note but does not raise NoteCount: the user's remarks are not
// findings.
void CheckReport::Comment(std::string_view text) { AddMessage(kv::MessageKindNote, text); }

void ElementLines::Line(CheckKind kind, std::string_view suffix) {
    // Prefix, name and suffix are joined without a separator. The suffixes therefore start with ">
    // :", which closes the name, and a new suffix has to do the same.
    const char *prefix = kind == CheckKind::Error     ? prefixes_.Error
                         : kind == CheckKind::Warning ? prefixes_.Warning
                                                      : prefixes_.Note;
    std::string text = prefix;
    text += name_;
    text += suffix;
    report_.Line(kind, text);
}

namespace {
// A finding of an input form spans lines and starts with its bullet: one line here.
std::string FindingLine(const std::string &finding) {
    // Each run of blanks and line breaks becomes one space, and those at the start are dropped
    // because the text is still empty. "* Area\r\n\tmissing " becomes "* Area missing " in the
    // loop and "Area missing" after the two trims below.
    std::string text;
    for (char c : finding) {
        const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
        if (blank && (text.empty() || text.back() == ' '))
            continue;
        text += blank ? ' ' : c;
    }
    // The bullet goes together with the spaces behind it. If the text is nothing but stars and
    // spaces, the search finds no other character and erase removes everything.
    if (!text.empty() && text.front() == '*')
        text.erase(0, text.find_first_not_of("* "));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

// Writes one error per finding and tells the caller whether to skip the element. The answer
// depends on the list alone: a finding that shrinks to an empty text still counts as a refusal.
bool ReportRefusedInput(const std::vector<std::string> &findings, ElementLines &lines) {
    for (const std::string &finding : findings)
        lines.Line(CheckKind::Error,
                   "> : Input refused, element not recalculated: " + FindingLine(finding));
    return !findings.empty();
}

// ---- Groups ----

void SetCheckGroup(CheckGroup group, CheckGroupFunction function) {
    // Replaces whatever function the group had; a null pointer switches the group off.
    Groups()[static_cast<std::size_t>(group)] = function;
}

CheckGroupFunction GetCheckGroup(CheckGroup group) {
    return Groups()[static_cast<std::size_t>(group)];
}

// Without a variant no file counts as loaded, just as MinutesPerStep falls back to 60.
bool PlausibilityCall::ExtFileLoaded() const {
    return Variant && Variant->VarData.ExtFileInUse == 1;
}

Real PlausibilityCall::MinutesPerStep() const {
    // The leading :: is needed, because inside the class the plain name finds this member, which
    // takes no argument, and hides the free function.
    return Variant ? ::MinutesPerStep(Variant->VarData.StepSeconds) : 60;
}

// Columns count from 0 here: with three columns, 2 is valid and 3 is not. The upper bound applies
// only while a file is in use, so without one just a negative column is invalid.
bool ExtColumnInvalid(int column, const S_Variant_Data &variant) {
    return column < 0 || (variant.ExtFileInUse == 1 && column >= variant.ExtColumnCount);
}

// ---- Header, settings, climate ----

void CheckHeader(TVariantData &variant, CheckReport &report) {
    SetMessageHeader(" MESSAGES:");
    report.Plain(" ");
    report.Plain(" BUILDING/\t" + variant.GetName());
    report.Plain(" VARIANT:\t");
    report.Plain(" ");
    // At most five remarks are shown: seven give five lines, and none also leaves out the blank
    // line after them.
    const int n = std::min<int>(MaxCommentLines, static_cast<int>(variant.Remarks.size()));
    for (int i = 0; i < n; ++i)
        report.Comment(" " + variant.Remarks[static_cast<std::size_t>(i)]);
    if (n >= 1)
        report.Blank();
}

void CheckVariantSettings(TVariantData &variant, CheckReport &report) {
    // The settings as a file brings them are held to the window's ranges: a value the window
    // refuses on OK never runs.
    bool valid = true;
    TTextList findings;
    // The list of findings decides what is reported; the flag is needed for the call but is not
    // read afterwards. An empty list writes nothing.
    variant.CheckSettingRanges(valid, findings, variant.USER_LOC == 1);
    for (const std::string &finding : findings)
        report.Line(CheckKind::Error, " ERROR !\tVariant:\t<" + variant.GetName() +
                                          "> : Input refused: " + FindingLine(finding));
}

void CheckSimulationSettings(TVariantData &variant, int firstZoneType, CheckReport &report) {
    const S_Variant_Data &v = variant.VarData;
    // A period that ends before it begins covers no hour: a run over it would report a finished
    // simulation without a result.
    if (v.EndHour <= v.StartHour)
        report.Line(CheckKind::Error,
                    " ERROR !\tSimulation settings: The simulation period ends before it begins");
    // The iteration code counts passes per time step: below 3, fewer than two inner iterations.
    const bool fewIterations = v.IterationCode < 3;
    // LongWaveInside selects which of the two warnings appears, so a low iteration code is
    // reported once. A code of 2 warns, a code of 3 does not.
    if (v.LongWaveInside == 0 && fewIterations)
        report.Line(
            CheckKind::Warning,
            " WARNING !\tSimulation settings: Use less than 2 iterations for test-runs only");
    if (v.LongWaveInside == 1 && fewIterations)
        report.Line(CheckKind::Warning, " WARNING !\tSimulation settings: Use more iterations when "
                                        "calculating long wave exchange");
    if (v.ToleranceRepeats < 3)
        report.Line(CheckKind::Warning,
                    " WARNING !\tSimulation settings: No. of iteration-accuracy in sequence less "
                    "than 3 (use this option for test-runs only)");
    // The type of the first zone decides the weight: from 1 on, daylight-saving time departs from
    // DIN 4108-2 and is a warning, otherwise it is only a note. The two conditions exclude each
    // other.
    if (variant.CHKSZ == 1 && firstZoneType >= 1)
        report.Line(CheckKind::Warning, " WARNING !\tSimulation settings: Consideration of "
                                        "daylight-saving time (no condition according to DIN "
                                        "4108-2)");
    if (variant.CHKSZ == 1 && firstZoneType <= 0)
        report.Line(CheckKind::Note, " NOTE !\t\tConsideration of daylight-saving time");
}

void CheckClimateData(TVariantData &variant, CheckReport &report) {
    const S_Variant_Data &v = variant.VarData;
    const bool extFile = v.ExtFileInUse == 1;
    if (variant.ClimateMissing == 1)
        report.Line(CheckKind::Warning, " WARNING !\tNo climate-file loaded");
    // The finding about the table matters only while the file is in use; otherwise it is left out
    // of the report.
    if (extFile && !v.ExtTableFinding.empty())
        report.Line(CheckKind::Error, " ERROR !\tExternal data file: " + v.ExtTableFinding);
    // A latitude of the user's own is judged with the settings.
    if (v.Latitude > 65.0L && variant.USER_LOC != 1)
        report.Line(CheckKind::Error,
                    " ERROR !\tClimate-file : No geographical latitude > 65° permitted");
    if (v.AzimuthInvalid == 1)
        report.Line(CheckKind::Warning, " WARNING !\tRadiation data without valid azimuth angle. "
                                        "Check longitude and/or ref. meridian !");
    // Exact comparison is intended to hold here, since 1 and 0 are stored without rounding. A
    // single factor of 1.01, or one climate value taken from elsewhere, is enough for the warning,
    // which appears once however many settings differ.
    const bool unmodified = v.TeFactor == 1.0L && v.TeAddend == 0.0L && v.IdirFactor == 1.0L &&
                            v.IdirAddend == 0.0L && v.IdifFactor == 1.0L && v.IdifAddend == 0.0L &&
                            v.ExtTemperature != 1 && v.ExtRadiation != 1 && v.FixHumidity != 1 &&
                            v.FixWindSpeed != 1;
    if (!unmodified)
        report.Line(CheckKind::Warning,
                    " WARNING !\tClimate Data: Manipulated climate data by user");
    if (v.UserLocation == 1)
        report.Line(CheckKind::Warning,
                    " WARNING !\tClimate Data: Manipulated geographical location by user");
    // The column choices are read from the element: the record keeps them only while a file is
    // in use, and without one the "no file" lines already speak. A column the file does not
    // have (a file replaced by one with fewer columns) is reported like a missing one.
    if (v.ExtTemperature == 1 && ExtColumnInvalid(variant.TE_FILE, v))
        report.Line(CheckKind::Error, " ERROR !\tClimate Data: Temperature Te: No column for "
                                      "external file selected");
    // One switch covers both radiation values, but each column is judged by itself, so two bad
    // columns give two errors.
    if (v.ExtRadiation == 1 && ExtColumnInvalid(variant.IDIR_FILE, v))
        report.Line(CheckKind::Error, " ERROR !\tClimate Data: Radiation Ibh: No column for "
                                      "external file selected");
    if (v.ExtRadiation == 1 && ExtColumnInvalid(variant.IDIF_FILE, v))
        report.Line(CheckKind::Error, " ERROR !\tClimate Data: Radiation Idh: No column for "
                                      "external file selected");
    // The file and the column are tested separately. Without a file, a column of -1 gives both
    // errors and a column of 2 only the first; with a file of three columns, column 3 gives only
    // the second.
    if (v.SkyTempSource == 2 && !extFile)
        report.Line(CheckKind::Error,
                    " ERROR !\tLong Wave Radiation: Sky temperature: No external file loaded");
    if (v.SkyTempSource == 2 && ExtColumnInvalid(variant.TSKY_FILE, v))
        report.Line(CheckKind::Error, " ERROR !\tLong Wave Radiation: Sky temperature: No column "
                                      "for external file selected");
    if (v.EnvTempSource == 1 && !extFile)
        report.Line(CheckKind::Error,
                    " ERROR !\tLong Wave Radiation: Environment temp.: No external file loaded");
    if (v.EnvTempSource == 1 && ExtColumnInvalid(variant.TAMB_FILE, v))
        report.Line(CheckKind::Error, " ERROR !\tLong Wave Radiation: Environment temp.: No column "
                                      "for external file selected");
    if (!v.ExtRangeFinding.empty())
        report.Line(CheckKind::Error, " ERROR !\tLong Wave Radiation: " + v.ExtRangeFinding);
}

// ---- Zone ----

Real RoundedFsiSum(Real fsiSum) {
    // Takes the rounding noise out of the sum before CheckZone compares it with 1. A sum of
    // 0.99996 or 1.00004 becomes 1.0000 and passes, while 1.0002 stays above 1. Reading the number
    // back from its text gives exactly 1, so the strict comparisons are reliable; if the text
    // cannot be read, the value with six digits is used.
    const Real sixDigits = kv::RoundSignificant(fsiSum, 6);
    return kv::ParseReal(kv::FormatFixed(sixDigits, 4)).value_or(sixDigits);
}

// Judges the zone's own inputs: volume and area, the conditions of DIN 4108-2, heating, cooling
// and the solar distribution. A ZONE_TYPE of 1 or more switches on the DIN tests. The column tests
// take the number of file columns from the variant held by the report, while the loaded state of
// the file comes from the caller.
void CheckZone(const ZoneCheckView &z, bool extFileLoaded, CheckReport &report) {
    const std::string &name = z.Name;
    const bool din = z.ZONE_TYPE >= 1;
    const bool heating = z.CHK_HL == 1;
    const bool cooling = z.CHK_CL == 1;
    const auto error = [&](std::string text) { report.Line(CheckKind::Error, text); };
    const auto warning = [&](std::string text) { report.Line(CheckKind::Warning, text); };
    const std::string dinLead = " WARNING !\tSummerly heat protection: ";
    const S_Variant_Data &columns = report.Variant().VarData;
    // A refused zone holds the numbers of its last accepted inputs: its own findings are named,
    // not the consequences of numbers the user no longer sees.
    if (!z.InvalidInput.empty()) {
        for (const std::string &finding : z.InvalidInput)
            error(" ERROR !\tZone:\t<" + name +
                  "> : Input refused, zone not recalculated: " + FindingLine(finding));
        return;
    }

    if (z.VZ < 0.1L)
        error(" ERROR !\tNo zone volume defined");
    // The same lack of area is a warning for type 0 and an error for the types judged by DIN
    // 4108-2.
    if (z.ZONE_TYPE == 0 && z.AN < 1.0L)
        warning(" WARNING !\tNo effictive zone area defined");
    if (din && z.AN < 1.0L)
        error(" ERROR !\tNo effictive zone area defined");
    if (z.CAIR == 0.0L && z.CHK_AN == 1)
        warning(" WARNING !\tNo zone air capacitance defined");
    if (report.Variant().VarData.ClimateRegion < 0 && din)
        warning(dinLead + "No condition according to DIN 4108-2. Check climate region");
    // Each type has its own limit, and any other value is reported, a stricter one included.
    if (z.ZONE_TYPE == 1 && z.MAX_OTH != 1200.0L)
        warning(dinLead + "No condition according to DIN 4108-2. Check max. permissible value for "
                          "residential zone (1200 Kh)");
    if (z.ZONE_TYPE == 2 && z.MAX_OTH != 500.0L)
        warning(dinLead + "No condition according to DIN 4108-2. Check max. permissible value for "
                          "non-residential zone (500 Kh)");
    if (!heating && din)
        warning(dinLead +
                "For evaluation according to DIN 4108-2 activate heating in form form: " + name);
    // With heating switched off none of its temperatures or columns are looked at, so a leftover
    // column choice is not reported.
    if (heating) {
        const std::string see =
            " for set-temperature heating (see <Heating | Cooling> in form <Zone>)";
        if (z.CHK_TTH != 1 && din)
            warning(dinLead +
                    "For evaluation according to DIN 4108-2 use constant set-temperature" + see);
        // The value is compared only when CHK_TTH is 1. Otherwise the line above already asks for
        // a constant temperature, and a second one about 20 or 21 degrees does not follow.
        if (z.CHK_TTH == 1 && z.ZONE_TYPE == 1 && z.TZH != 20.0L)
            warning(dinLead + "For evaluation according to DIN 4108-2 use 20°C" + see);
        if (z.CHK_TTH == 1 && z.ZONE_TYPE == 2 && z.TZH != 21.0L)
            warning(dinLead + "For evaluation according to DIN 4108-2 use 21°C" + see);
        if (z.CHK_EXT_H == 1 && !extFileLoaded)
            error(" ERROR !\tHEATING: No external file loaded -> Check set-temperature in form: " +
                  name);
        if (z.CHK_EXT_H == 1 && ExtColumnInvalid(z.COLFILE_H, columns))
            error(" ERROR !\tHEATING: No column for external file selected -> Check "
                  "set-temperature in form: " +
                  name);
        if (z.CHK_EXT_HP == 1 && !extFileLoaded)
            error(" ERROR !\tHEATING: No external file loaded -> Check additional power in form: " +
                  name);
        if (z.CHK_EXT_HP == 1 && ExtColumnInvalid(z.COLFILE_HP, columns))
            error(" ERROR !\tHEATING: No column for external file selected -> Check additional "
                  "power in form: " +
                  name);
    }
    if (cooling && din)
        warning(dinLead + "No cooling permissible for evaluation according to DIN 4108-2 (see "
                          "<Heating | Cooling> in form <Zone>)");
    if (cooling && z.CHK_EXT_C == 1 && !extFileLoaded)
        error(" ERROR !\tCOOLING: No external file loaded -> Check set-temperature in form: " +
              name);
    if (cooling && z.CHK_EXT_C == 1 && ExtColumnInvalid(z.COLFILE_C, columns))
        error(" ERROR !\tCOOLING: No column for external file selected -> Check set-temperature "
              "in form: " +
              name);
    if (z.ExtValuesOk == 0)
        error(" ERROR !\tHEATING/COOLING: Invalid value in external file -> Check decimal "
              "separator in form: " +
              name);
    if (!z.ExtRangeFinding.empty())
        error(" ERROR !\tHEATING/COOLING: " + z.ExtRangeFinding +
              " -> Check columns of external file in form: " + name);
    if (heating && cooling) {
        // Only the hours that both series cover are compared, so an empty series gives no finding.
        // Equal temperatures are accepted: 20 against 20 passes, 21 against 20 is an error.
        const std::size_t hours = std::min(z.HeatingSetpoint.size(), z.CoolingSetpoint.size());
        for (std::size_t h = 0; h < hours; ++h)
            if (z.HeatingSetpoint[h] > z.CoolingSetpoint[h]) {
                error(" ERROR !\tHEATING/COOLING: Set-temperature for cooling lower than "
                      "set-temperatur for heating -> Check zone temperatures in form: " +
                      name);
                // The first conflicting hour is enough; without the break a conflict lasting all
                // year would write one error for each hour.
                break;
            }
    }
    // The sum is judged only when GEOSURF is 0. Too much is an error, too little a warning, and
    // exactly 1 after rounding writes nothing.
    if (z.GEOSURF == 0) {
        const Real sum = RoundedFsiSum(z.FsiSum);
        if (sum > 1.0L)
            error(" ERROR !\tTotal internal solar distribution > 1.0: Check inside solar "
                  "distribution factors 'fsi' in all element forms");
        if (sum < 1.0L)
            warning(" WARNING !\tTotal internal solar distribution < 1.0: Check inside solar "
                    "distribution factors 'fsi' in all element forms");
    }
}

// ---- The call ----

void RunPlausibilityCheck(const PlausibilityCall &call) {
    // Variant and Zone are dereferenced without a test, so the caller has to set both, even though
    // the helper methods of the call accept a null variant.
    TVariantData &variant = *call.Variant;
    CheckReport report(variant);
    const ZoneCheckView &zone = *call.Zone;
    // The checks that concern the whole variant run with zone 0 only, so they are neither repeated
    // nor counted again for further zones. Zone 0 should be checked first, because its call also
    // writes the header.
    if (call.ZoneIndex == 0) {
        CheckHeader(variant, report);
        CheckVariantSettings(variant, report);
        CheckSimulationSettings(variant, zone.ZONE_TYPE, report);
        CheckClimateData(variant, report);
    }
    report.Plain(" ");
    report.Plain(" ZONE:\t\t" + zone.Name);
    report.Plain(" ");
    // Opens the zone's own group after its title, so that the blank line below depends on what
    // CheckZone writes.
    report.BeginGroup();
    CheckZone(zone, call.ExtFileLoaded(), report);
    if (report.GroupWritten())
        report.Blank();

    // The index is the number of the CheckGroup value, which fixes the order of the groups in the
    // report. BeginGroup is called for each one, so that GroupWritten speaks for that group and
    // not for an earlier one.
    for (int g = 0; g < CheckGroupCount; ++g) {
        const CheckGroupFunction function = Groups()[static_cast<std::size_t>(g)];
        report.BeginGroup();
        if (function)
            function(call, report);
        // Other groups get no blank line from here, even when they have written something.
        if (IsElementGroup(g) && report.GroupWritten())
            report.Blank();
    }
    // This line is written in every case and separates the zone from whatever follows.
    report.Blank();
}
