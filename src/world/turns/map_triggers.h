// The current map's triggers: its trigger list (TRIGGERLIST: of its game
// data, the data set's triglist<t>.dat) with the cells it marks on the
// object map and its zone triggers, and the running game's saved states
// laid over them; and the checks of the cell a mover stands on.
//
// A full check for a mover (the active character's body) is always the
// three calls CheckBMapTriggers, CheckObjectTriggers, CheckPosAndAreaTriggers
// in this order: the terrain's effect, the object on top of the cell, the
// cell's position trigger and then every area trigger covering the cell.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;

// Trigger re-checks (a trigger's script moved the party and asked for the
// new cell's triggers) nested deeper than this are refused with a message,
// so two triggers that send the party back and forth end.
inline constexpr uint8_t kMaxTriggerRecheckDepth = 16;

// Frees the held triggers and zones and loads the map's. 1, also for
// TRIGGERLIST 0 (none); 0 when the list cannot be made or its saved states
// do not fit it.
int LoadMapTriggers(CGame* game);

// A position trigger's outcome (CheckPosTriggers).
enum class [[nodiscard]] TriggerResult { kFailed = 0, kDone = 1, kNoSuchTrigger = 2 };

// The terrain effect of the mover's cell, unless a NOBASETILE location
// covers it; a cell without one ends the terrain effect in progress. 1, 0
// when the effect failed (with its message) or the mover is off the map.
int CheckBMapTriggers(CGame* game, CGCreature* mover);
// The step trigger of the creature or location on top of the mover's cell.
// 1, 0 when it failed (with its message).
int CheckObjectTriggers(CGame* game, CGCreature* mover);
// The cell's position trigger, then every area trigger covering the cell in
// list order. The last trigger result, kFailed without a trigger list. The
// walk stops when a trigger took the party to another map or off the cell.
TriggerResult CheckPosAndAreaTriggers(CGame* game, CGCreature* mover);
// The full check for the active character's body, asked for anew before
// each of the three, as a script run by one may switch or free it.
void CheckActiveBodyTriggers(CGame* game);
// One trigger for the mover, when its flags let it run: done or skipped, no
// such trigger, or failed (with its message).
[[nodiscard]] TriggerResult CheckPosTriggers(CGame* game, CGCreature* mover, uint16_t triggerID);
