// The save that must load back: the running game saved, the save loaded,
// and saved again; the two saves must be the same byte for byte, and the
// game after the load the game before the save (game_digest.h). Then the
// same save is loaded as a named save, from a directory and packed into one
// file, and each load must give the game back as well: a fault that both
// saves share, or one of a named load alone, shows there.
//
// How to call it (only between commands: no command, script or menu of the
// game may be in progress, for the load replaces every object they hold):
//
//   #include "world/checks/save_round_trip.h"
//   std::vector<std::string> failures = CheckSaveRoundTrip(game);
//
// Both saves are made through the save stage in scratch copies of the
// running save beside it (save\Default<n>.check1.tmp and .check2.tmp), the
// first kept as the named save (.check-named.tmp, packed as .check.cf.tmp),
// all deleted afterwards; a named load puts its save in place of the
// running save, which is put back after it, so the running save and the
// named saves are not touched. What the saves and the load print goes into no transcript; an
// error line among it is a failure. Afterwards the game is the one loaded
// from the first save, as a player's load would leave it before its first
// redraw (buffered maps and buffer directories are dropped, as any load
// drops them). Nothing is done, and nothing fails, where the player could
// not save either: no game or map, saving not allowed on the map, or the
// party split.
#pragma once

#include <string>
#include <vector>

#include "world/checks/state_check.h"

class CGame;

// Each failure names what failed: "save round trip: <file>: ..." with the
// first difference, or the save or load that failed with its error lines.
std::vector<std::string> CheckSaveRoundTrip(CGame* game);

// Both, as a driver runs them after a run or an input: CheckGameState; then,
// while the game plays and no command is in progress (IsInNestedWait), the
// round trip, and the state check once more for what only the load broke.
// The launcher's --check-state and the fuzz targets call this.
std::vector<std::string> CheckGameAndSave(CGame* game, const CStateCheckOptions& options = {});
