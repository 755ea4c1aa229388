// The map's part of the running game's save directory save\Default<n>: the
// game-data lines and object lists of map<m>.dat, and, for a map held in
// memory that must give up its slot, everything a save writes of a map.
#pragma once

#include <cstdint>

#include "world/objects/stack_order_file.h"

class CGame;
class CGQMap;
class CMapBuffer;
class CVPIList;
class CVPList;
struct CGMapGameData;

// save\Default<n> made when missing (with the save root). 1 / 0.
int VerifyDefaultSaveDir(uint16_t dataSet);
// save\Default<n>\map<m>.dat: the game-data lines, then the creature,
// vehicle and item lists, written in one go (the one writer of that file).
// 1 / 0 with "ERROR (SaveMapGameDat): ..." naming the file.
int WriteSavedMapFile(uint16_t dataSet, uint16_t mapID, const CGMapGameData* data, const CVPList* creatures,
                      const CVPList* vehicles, const CVPList* items);
// The current map's ENCCOUNT, CRTURN and (when blowing) WIND taken from the
// game, then its game-data lines and its creature, vehicle and item lists
// written to save\Default<n>\map<m>.dat. 1 / 0.
int SaveMapState(CGame* game);
// A memory-buffered map written as a save writes it: its cells when they
// changed, map<m>.dat, its trigger states and its stack order. 1 / 0.
int SaveBufferedMapState(uint16_t dataSet, CMapBuffer* record);
// The states of the map's trigger list (when it has triggers) and the
// stack order of its object map (when it has one). 1 / 0.
int SaveMapTriggersAndStackOrder(uint16_t dataSet, uint16_t mapID, uint16_t triggerList, const CVPIList* triggers,
                                 const CGQMap* qmap, const CStackOrderLists& lists);
