// The game's map bits (CGame::mapBits), written only here: the tile changes
// kept over the next set-up (kTCRevHold, revert_list.h), the map restored
// from memory (kMapBitRestored, map_entry.h), the position triggers pending
// and the creatures acting on entry (kMapBitPositionTriggers,
// kMapBitCreaturesAct, turn_cycle.h) and the battle map (kMapBitBattle,
// zoom_encounter.h).
#pragma once

#include <cstdint>

class CGame;

void SetMapBits(CGame* game, uint8_t bits);
void ClearMapBits(CGame* game, uint8_t bits);
// A map's set-up: the tile changes of the last map are reverted unless the
// hold bit kept them, which is then cleared. 1 / 0 (CheckProcessTCRevList).
int RevertTileChangesUnlessHeld(CGame* game);
