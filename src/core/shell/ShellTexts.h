#pragma once

// The shell's own message texts. The two refusals during a run stand with the run's state.
#include "core/platform/RunState.h"

namespace kv {

inline constexpr const char *TextNodeLocked = "Option not possible:   Node is locked !     \r\n\n";
inline constexpr const char *TextNodeLockedByProgram =
    "Option not possible:   Node is locked by program !     \r\n\n";
inline constexpr const char *TextNodeLockedByParent =
    "Option not possible:   Node is locked by parent node !     \r\n\n";
inline constexpr const char *TextNoValidRunNode =
    "No valid building-node or subnode selected!  \r\n \r\nSelect a node by mouse-click and press "
    "RUN-Button";
inline constexpr const char *TextNoCopyPossible = "No copy possible!";
inline constexpr const char *TextCannotInsertHere =
    "Not possible to insert copied element at this position! \r\n";
inline constexpr const char *TextLastZone = "Can't cut last zone !";
inline constexpr const char *TextZoneUsedByAdj =
    "Zone is used by adjacent element. Can't delete zone !";
// The main window's status line while a run goes on.
inline constexpr const char *TextMainRunning = " SIMULATION RUNNING...";
inline constexpr const char *TextSaveProject = "Save Project ?";
inline constexpr const char *TextDataChanged = "Data has been changed.";
inline constexpr const char *TextAcceptChangedData = "Accept changed data into Project ?";
inline constexpr const char *TextNoClimateFile = " No climate file loaded !!!";
inline constexpr const char *TextManipulatedClimate = " Manipulated climate data !!!";
inline constexpr const char *TextNewSimulationRequired = "New simulation required";

inline constexpr const char *TitleWarning = "WARNING";
inline constexpr const char *TitleNote = "NOTE";

// The name word of Insert Copy and Duplicate.
inline constexpr const char *CopyNameWord = "Copy of ";

} // namespace kv
