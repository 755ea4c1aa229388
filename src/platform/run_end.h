// The check at the end of a headless run (--check-state): when it is asked
// for, and where the application hands it in.
#pragma once

namespace plat {

// Called once when the input is played out (after the script-end hook of
// startup.h, if any, has nothing more to play) and before the window is
// closed, so that a check of the application's state sees it as the input
// left it. Null for none; Init clears it.
using RunEndCheck = void (*)();
void SetRunEndCheck(RunEndCheck check);
// The launcher asked for the checks at the run's end (--check-state).
int RunEndChecksAsked();

}  // namespace plat
