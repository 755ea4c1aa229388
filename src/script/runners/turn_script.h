// The turn script: the current map's script that is not run to its end at
// once but continued for one portion after every turn, on an engine of its
// own (which does not count towards the nesting depth). It stops for the
// turn when it waits (WaitTurns) and stays ended once it has ended, until
// SetTurnScript binds a script again.
#pragma once

#include <cstdint>

#include "world/game/script_runs.h"

class CGame;

// A change of the turn script asked for while it steps (CGame::turnScriptChange).
inline constexpr uint8_t kTurnScriptChangeNone = 0;
inline constexpr uint8_t kTurnScriptChangeSet = 1;     // to CGame::nextTurnScript
inline constexpr uint8_t kTurnScriptChangeRemove = 2;

// SetTurnScript and CheckRunTurnScript, which the world calls, are declared
// in its interface (world/game/script_runs.h).

// One turn's portion. 1; 0 when a game command failed (the script stays
// where it is and goes on next turn). Called again from inside its own step
// (a command that ends a turn), it does nothing: 1.
int RunTurnScript(CGame* game);
