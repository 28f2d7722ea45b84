#pragma once
// The program as it starts: every element kind, every editor window and the run entry
// registered, RUN going to the engine. The program's main calls it, and so do the tests and
// benchmarks that drive the whole program.
void RegisterProgramWindows();

// Undoes RegisterProgramWindows for what registers it for a while (a test): no editor opens and
// RUN goes nowhere. The element kinds and the project window stay, which a program registers for
// as long as it runs.
void UnregisterProgramWindows();
