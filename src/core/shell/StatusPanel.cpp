/*
 * Turns the numbers of a StatusPanelInput into the lines of text for the panel, without touching a
 * widget or the tree. ComposeStatusPanel fills counters, climate, time step and period in each
 * case; the result line depends on whether the results are valid. PartialResultsText tells by an
 * empty or filled string whether they count as partial.
 */
#include "core/shell/StatusPanel.h"

#include <filesystem>

#include "core/base/Numbers.h"
#include "core/shell/ShellTexts.h"

namespace kv {

namespace {
std::string TwoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}
} // namespace

StatusPanelText ComposeStatusPanel(const StatusPanelInput &in) {
    StatusPanelText out;
    out.Errors = " Errors: " + std::to_string(in.Errors);
    out.Warnings = " Warnings: " + std::to_string(in.Warnings);
    out.Notes = " Notes: " + std::to_string(in.Notes);

    // A missing file is tested before manipulated data, so only one of the two warnings appears.
    if (in.ClimateMissing || in.ClimateFile.empty()) {
        out.Climate = TextNoClimateFile;
        out.ClimateWarning = true;
    } else if (in.ClimateManipulated) {
        out.Climate = std::string(TextManipulatedClimate) + "  (" +
                      std::filesystem::path(in.ClimateFile).filename().string() + ")";
        out.ClimateWarning = true;
    } else {
        out.Climate = " Climate: " + std::filesystem::path(in.ClimateFile).filename().string();
    }

    // One hour also stands for steps above 3600 s and for 0 or less; below that whole minutes are
    // shown, so 600 s gives 10 min and 90 s gives 1 min.
    if (in.StepSeconds >= 3600 || in.StepSeconds <= 0)
        out.TimeStep = " Time step: 1 h";
    else
        out.TimeStep = " Time step: " + std::to_string(in.StepSeconds / 60) + " min";
    out.Period = " Period: " + TwoDigits(in.StartDay) + "." + TwoDigits(in.StartMonth) + ". - " +
                 TwoDigits(in.StopDay) + "." + TwoDigits(in.StopMonth) + ".";

    if (in.ResultsValid) {
        // A stopped run keeps its results viewable, but never under the finished run's words.
        const std::string partial =
            PartialResultsText(in.ResultsStopped, in.ResultHours, in.PeriodHours);
        out.ResultPartial = !partial.empty();
        out.Result = (partial.empty() ? std::string("Simulation finished!")
                                      : "Simulation " + partial + "!") +
                     "   (calc. time: " + std::to_string(in.CalcSeconds) + " sec)";
        // The energies come in Wh: 12340 is shown as 12.3 kWh.
        out.Demand = " Heating: " + FormatFixed(in.HeatingEnergyWh / 1000, 1) +
                     " kWh   Cooling: " + FormatFixed(in.CoolingEnergyWh / 1000, 1) + " kWh";
        if (!partial.empty())
            out.Demand += "   (" + std::to_string(in.ResultHours) + " of " +
                          std::to_string(in.PeriodHours) + " h)";
    } else {
        // Demand is not filled here, so no energies stand beside this request.
        out.Result = TextNewSimulationRequired;
    }
    return out;
}

std::string PartialResultsText(bool stopped, int resultHours, int periodHours) {
    if (!stopped)
        return {};
    return "stopped by user after " + std::to_string(resultHours) + " of " +
           std::to_string(periodHours) + " hours";
}

} // namespace kv
