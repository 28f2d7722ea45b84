#pragma once
// The program as it starts: every element kind, every editor window and the run entry
// registered, RUN going to the engine. The program's main calls it, and so do the tests and
// benchmarks that drive the whole program.
void RegisterProgramWindows();
