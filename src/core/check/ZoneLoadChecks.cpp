/*
 * Writes the plausibility findings for a zone's thermal bridges, air exchange, internal gains and
 * humidity. Each group function takes its record from the call, returns without a line if the
 * pointer is null, and reports a refused input through RefusedInput before it looks at any number.
 * Otherwise the conditions are tested one after the other, so one record can give several lines.
 * The groups share no state, but the humidity group also reads the air exchange record.
 * InstallZoneLoadChecks has to run before a check for the four groups to take part.
 */
#include "core/check/ZoneLoadChecks.h"

#include "core/airexchange/AirExchangeElement.h"
#include "core/check/CheckReport.h"
#include "core/variant/VariantElement.h"
#include "core/zoneloads/ZoneLoadRecords.h"

namespace {

// Without a zone the area counts as 0, which also suppresses the thermal bridge note.
Real EnvelopeAreaOf(const PlausibilityCall &call) {
    return call.Zone ? call.Zone->EnvelopeArea : 0;
}

// The air exchange defines no air change: constant 0, or controlled with both rates 0.
bool NoAirChange(const S_Data_Luftw &l) {
    // With CHOICE 1, N = 0 and N_TEMAX = 2 there is still an air change, so the answer is false.
    // CHOICE 2 and above give false whatever the rates are.
    return (l.CHOICE == 0 && l.N == 0) || (l.CHOICE == 1 && l.N == 0 && l.N_TEMAX == 0);
}

// A refused recalculation: its findings, each as one error line, and nothing of the numbers of
// the last accepted inputs. Answers whether the part was refused.
bool RefusedInput(const std::vector<std::string> &findings, const char *part, CheckReport &report) {
    for (const std::string &finding : findings) {
        std::string text;
        for (char c : finding) {
            const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
            // Line breaks, tabs and blanks shrink to one blank, and leading ones vanish, so that a
            // finding of several lines fits on one report line. "* Area:", a line break, a tab and
            // "0" become "* Area: 0".
            if (blank && (text.empty() || text.back() == ' '))
                continue;
            text += blank ? ' ' : c;
        }
        // A leading bullet is dropped with the blanks after it: "* Area: 0" becomes "Area: 0". A
        // text of nothing but stars and blanks ends up empty, since erase then runs to the end.
        if (!text.empty() && text.front() == '*')
            text.erase(0, text.find_first_not_of("* "));
        report.Line(CheckKind::Error, std::string(" ERROR !\t<") + part +
                                          ">\t : Input refused, not recalculated: " + text);
    }
    // On true the callers return at once, because the record's other fields still describe the
    // last accepted input and would give misleading lines.
    return !findings.empty();
}

} // namespace

void CheckThermalBridgeGroup(const PlausibilityCall &call, CheckReport &report) {
    const S_Data_WB *wb = call.ThermalBridges;
    if (wb && RefusedInput(wb->InvalidInput, "Thermal Brigdes", report))
        return;
    // A missing thermal bridge is worth a note only where the zone has an envelope. With HWB = 0
    // and an envelope area of 0 nothing is written.
    if (wb && wb->HWB == 0 && EnvelopeAreaOf(call) > 0)
        report.Line(CheckKind::Note, " NOTE !\t\t<Thermal Brigdes>\t : Not defined");
}

void CheckAirExchangeGroup(const PlausibilityCall &call, CheckReport &report) {
    const S_Data_Luftw *l = call.AirExchange;
    if (!l || RefusedInput(l->InvalidInput, "Infiltration/Ventilation", report))
        return;
    // Asked once here, since the schedule, window and ventilation conditions below all depend on
    // the same loaded file.
    const bool file = call.ExtFileLoaded();
    const auto error = [&](const char *text) {
        report.Line(CheckKind::Error, std::string(" ERROR !\t<Infiltration>\t : ") + text);
    };
    const auto warning = [&](const char *text) {
        report.Line(CheckKind::Warning, std::string(" WARNING !\t<Infiltration>\t : ") + text);
    };
    // The two DIN warnings exclude each other: the first needs a CHOICE other than 5, the second
    // needs CHOICE 5 without the daytime increase.
    if (call.DinZone() && l->CHOICE != 5)
        warning("Summerly heat protection: No infiltration according to DIN 4108-2 defined");
    if (call.DinZone() && l->CHOICE == 5 && l->CHK_addN == 0)
        warning("Summerly heat protection: No daytime increased air change according to DIN "
                "4108-2 defined");
    if (NoAirChange(*l))
        warning("Not defined");
    // The increases are tested against the schedule for CHOICE 2 alone: a switched-on increase
    // needs at least one matching line there.
    if (l->CHOICE == 2 && l->CHK_addN == 1 && l->HasDayAirLines == 0)
        error("Increased daytime air change is not defined in schedule");
    if (l->CHOICE == 2 && l->CHK_addNA == 1 && l->HasNightAirLines == 0)
        error("Increased nightly air change is not defined in schedule");
    // File and column are tested separately. With no file loaded and COLFILE = -1 both errors
    // appear, so the user sees everything that has to be set.
    if (l->CHOICE == 3 && !file)
        error("No external file loaded");
    if (l->CHOICE == 3 && l->COLFILE < 0)
        error("No column for external file selected");
    // Wind speed and the two window groups each have their own switch; a column index is looked at
    // only while its switch is on.
    if (l->CHOICE == 4) {
        if (l->CHK_WIND && !file)
            error("Wind speed: No external file loaded");
        if (l->CHK_WIND && l->COLFILE_WIND < 0)
            error("Wind speed: No column for external file selected");
        if (l->CHK_EXT_W1A && !file)
            error("Window-Group 1: No external file loaded");
        if (l->CHK_EXT_W1A && l->COLFILE_W1 < 0)
            error("Window-Group 1: No column for external file selected");
        if (l->CHK_EXT_W2A && !file)
            error("Window-Group 2: No external file loaded");
        if (l->CHK_EXT_W2A && l->COLFILE_W2 < 0)
            error("Window-Group 2: No column for external file selected");
    }
    // Ventilation has its own choice and is checked whatever the infiltration choice was.
    if (l->CHOICE_VENT == 1 && l->V == 0)
        report.Line(CheckKind::Warning, " WARNING !\t<Ventilation>\t : Not defined");
    if (l->CHOICE_VENT == 3) {
        if (!file)
            report.Line(CheckKind::Error, " ERROR !\t<Ventilation>\t : No external file loaded");
        if (l->COLFILE_VENT < 0)
            report.Line(CheckKind::Error, " ERROR !\t<Ventilation>\t : Ventilation rate: No "
                                          "column for external file selected");
        // The inlet temperature needs a column only while CHK_TIN is 0.
        if (l->CHK_TIN == 0 && l->COLFILE_TIN < 0)
            report.Line(CheckKind::Error, " ERROR !\t<Ventilation>\t : Inlet-temp.: No column "
                                          "for external file selected");
    }
    // These last two findings do not depend on a choice: they report what the record holds about
    // values already read, first unreadable ones, then one out of range.
    if (l->ExtDataOk == 0)
        report.Line(CheckKind::Error, " ERROR !\t<Infiltration/Ventilation> : Invalid value in "
                                      "external file (check decimal separator)");
    if (!l->ExtRangeFinding.empty())
        report.Line(CheckKind::Error,
                    " ERROR !\t<Infiltration/Ventilation> : " + l->ExtRangeFinding);
}

void CheckInternalGainsGroup(const PlausibilityCall &call, CheckReport &report) {
    const S_Data_IGain *g = call.InternalGains;
    if (!g || RefusedInput(g->InvalidInput, "Internal Gains", report))
        return;
    const char *head = " ERROR !\t<Internal Gains>\t : ";
    // In a DIN zone the warning takes the place of the "Not defined" note, so gains of 0 do not
    // produce two lines about the same thing.
    if (call.DinZone() && g->CHOICE != 3)
        report.Line(CheckKind::Warning,
                    " WARNING !\t<Internal Gains>\t : Summerly heat protection: No internal gains "
                    "according to DIN 4108-2 defined ! (check also operating hours)");
    else if (g->CHOICE == 0 && g->GainConvective == 0 && g->GainRadiative == 0)
        report.Line(CheckKind::Note, " NOTE !\t\t<Internal Gains>\t : Not defined");
    if (g->CHOICE == 2 && !call.ExtFileLoaded())
        report.Line(CheckKind::Error, std::string(head) + "No external file loaded");
    if (g->CHOICE == 2 && g->ColConvective < 0)
        report.Line(CheckKind::Error, std::string(head) + "No column for external file selected");
    if (g->ExtDataOk == 0)
        report.Line(CheckKind::Error,
                    std::string(head) + "Invalid value in external file (check decimal separator)");
    if (!g->ExtRangeFinding.empty())
        report.Line(CheckKind::Error, std::string(head) + g->ExtRangeFinding);
}

void CheckHumidityGroup(const PlausibilityCall &call, CheckReport &report) {
    const S_Data_Humid *h = call.Humidity;
    if (!h || RefusedInput(h->InvalidInput, "Humidity", report))
        return;
    const char *head = " ERROR !\t<Humidity>\t : ";
    // The air exchange pointer is tested first because that record may be absent while humidity is
    // present; the warning is then left out. CHOICE 0 gives no warning, however small the air
    // change is.
    if (h->CHOICE > 0 && call.AirExchange && NoAirChange(*call.AirExchange))
        report.Line(CheckKind::Warning, " WARNING !\t<Humidity>\t : Humidity calculation "
                                        "impossible. No air change rate defined");
    if (h->CHOICE == 3 && !call.ExtFileLoaded())
        report.Line(CheckKind::Error, std::string(head) + "No external file loaded");
    if (h->CHOICE == 3 && h->COLFILE < 0)
        report.Line(CheckKind::Error, std::string(head) + "No column for external file selected");
    if (h->ExtDataOk == 0)
        report.Line(CheckKind::Error,
                    std::string(head) + "Invalid value in external file (check decimal separator)");
    if (!h->ExtRangeFinding.empty())
        report.Line(CheckKind::Error, std::string(head) + h->ExtRangeFinding);
}

// Registers plain function pointers, so calling it again just sets the same four entries.
void InstallZoneLoadChecks() {
    SetCheckGroup(CheckGroup::ThermalBridges, &CheckThermalBridgeGroup);
    SetCheckGroup(CheckGroup::AirExchange, &CheckAirExchangeGroup);
    SetCheckGroup(CheckGroup::InternalGains, &CheckInternalGainsGroup);
    SetCheckGroup(CheckGroup::Humidity, &CheckHumidityGroup);
}

// Clears the same four groups; they then write nothing, and the other groups keep their checks.
void RemoveZoneLoadChecks() {
    SetCheckGroup(CheckGroup::ThermalBridges, nullptr);
    SetCheckGroup(CheckGroup::AirExchange, nullptr);
    SetCheckGroup(CheckGroup::InternalGains, nullptr);
    SetCheckGroup(CheckGroup::Humidity, nullptr);
}
