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

// save\Default<n> made when missing (with the save root). 1 / 0.
int VerifyDefaultSaveDir(uint16_t dataSet);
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
