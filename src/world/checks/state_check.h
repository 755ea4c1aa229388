// The check of a running game against the rules its state must keep, for
// the test and search drivers (the launcher's --check-state, the e2e runner,
// the soak, the fuzz targets, the sweep and the explorer).
//
// How to call it:
//
//   #include "world/checks/state_check.h"
//   std::vector<std::string> failures = CheckGameState(game);  // or (game, {.extraHealing = true})
//   for (const std::string& failure : failures) fprintf(stderr, "%s\n", failure.c_str());
//   if (!failures.empty()) abort();
//
// CheckGameState only reads (the game, and the creature lists of the maps
// left behind in the running save and the buffer directory): it prints
// nothing for a sound save, changes nothing, and may be
// called at any moment the game waits for input (at the command prompt, or
// inside a prompt of a command), with or without a map. Each failure is one
// line "<object>: <rule broken>", the object named by its map and list place
// ("map 2 (buffered) creature 9 Goblin at 12 15: ...").
//
// CheckSaveRoundTrip (world/checks/save_round_trip.h) is the other half:
// the save that must load back.
#pragma once

#include <string>
#include <vector>

class CGame;

struct CStateCheckOptions {
  // Scripts may heal past the maximum (Heal, GiveSP and HealVehicle with
  // -EXTRA): hit and spell points above it are then no failure. A driver
  // that runs scripts of its own sets it; the demo heals no one past it.
  bool extraHealing = false;
  // The data set is arbitrary (a fuzzer's replaced file): what data may
  // declare beyond the rules (hit points past the maximum, a container's
  // weight other than what it holds, an object whose definition is missing)
  // is then no failure either.
  bool dataUnderTest = false;
};

// Every map the game holds (the current one and each one buffered in
// memory, with their object lists and object maps; the creatures of each
// map held on the disk only, saved or file-buffered), the party and each
// character, and the game's own counters and timers. Empty for a sound
// state (and for no game).
std::vector<std::string> CheckGameState(const CGame* game, const CStateCheckOptions& options = {});
