#pragma once
#include <string>

#include "core/base/Real.h"

// The main window's status panel for the variant of the selected node, as texts.
namespace kv {

struct StatusPanelInput {
    int Errors = 0, Warnings = 0, Notes = 0;
    std::string ClimateFile; // as the variant names it
    bool ClimateMissing = false;
    bool ClimateManipulated = false; // any climate factor or addend not neutral, or a fixed value
    int StepSeconds = 3600;
    int StartDay = 1, StartMonth = 1, StopDay = 31, StopMonth = 12;
    bool ResultsValid = false;
    // A run the user stopped: its results cover ResultHours of the PeriodHours.
    bool ResultsStopped = false;
    int ResultHours = 0;
    int PeriodHours = 0;
    int CalcSeconds = 0;
    Real HeatingEnergyWh = 0;
    Real CoolingEnergyWh = 0;
};

struct StatusPanelText {
    std::string Errors, Warnings, Notes; // " Errors: 2", ...
    std::string Climate;                 // the file, or one of the two warnings
    bool ClimateWarning = false;         // the climate line shows a warning (drawn in red)
    std::string TimeStep;                // "Time step: 15 min"
    std::string Period;                  // "Period: 01.01. - 31.12."
    std::string Result;                  // "Simulation finished! ..." or "New simulation required"
    std::string Demand;                  // heating and cooling demand after a run, else ""
    bool ResultPartial = false;          // the results end where the user stopped the run
};

StatusPanelText ComposeStatusPanel(const StatusPanelInput &in);

// How much of the period a variant's results cover, wherever results are shown or exported:
// "" for a complete run, "stopped by user after 3000 of 8760 hours" for a stopped one.
std::string PartialResultsText(bool stopped, int resultHours, int periodHours);

} // namespace kv
