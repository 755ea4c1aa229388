// Entering a map: loading it from the data set (or the save directory),
// making it the current map and creating everything that belongs to it
// (object map, overlay, map game data, object lists), then its turn state.
#pragma once

#include <cstdint>

class CGame;
class CGMap;

// CGame::mapBits: the current map came back from the memory buffers.
inline constexpr uint8_t kMapBitRestored = 2;

// What LoadGameMap and CreateMapState give when the map was entered and a
// script its set-up ran (a FILL table's) took the party on to another place:
// the party stands where that script put it, and the caller places nothing.
inline constexpr int kMapEntryMovedOn = 2;

// Makes the map current. 0 for map 0 or any failure, else 1 or
// kMapEntryMovedOn. A map that cannot be loaded leaves the game on the map
// it was on.
int LoadGameMap(CGame* game, uint16_t mapID);
// The map of that ID held in the game's memory buffers, made current again
// (map_memory.cpp): its whole state back, the party at its start, the tile
// changes of the last map undone and its turn state set up. The record
// leaves the list. 1 restored, 0 not held (or no display for its view).
int RestoreBufferedMapByID(CGame* game, uint16_t mapID);
// The game takes the map (its owner from here) and its start position and
// facing; the active display shows it. 0 (the map not taken) without a
// display for its type.
int SetCurrentMap(CGame* game, CGMap* map);
// The party at the current map's start position, facing its start facing
// (255: north on an overhead map, unchanged on a first-person one).
void PutPartyAtMapStart(CGame* game);
// Everything of the current map after its cells. 1 / 0 with the step's
// message / kMapEntryMovedOn, the rest of the set-up left to the map the
// party was moved on to.
int CreateMapState(CGame* game);
// save\Default<n>\map<m>.dat, else the map's own game-data file or
// DATA<n>\map<m>.dat, else an empty record. 1.
int CreateMapGameData(CGame* game);
// The buffer group of the entered map becomes current. Entering another
// group drops the memory buffers and the directory of the group left; the
// new group's directory starts empty, made at once for a map with FBUFFER.
// 1 (a directory that cannot be made is made again when a map is buffered).
int SwitchGroupBuffer(CGame* game);
// The turn state of an entered map. 1.
int InitMapGameState(CGame* game);
// 1 overhead, 2 first person (others count as 1). 0 without that display.
int SetDisplayType(CGame* game, uint8_t type);

// Why the party is on the current map this turn (MapEntryReason,
// game_codes.h): written only here.
void SetMapEntryReason(CGame* game, uint8_t reason);
