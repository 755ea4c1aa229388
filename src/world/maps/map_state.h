// The current map's state: CGame's map with its cells and size, its game
// data, object map, the four object lists, encounter table, triggers and
// zones are set and cleared here, whether a map is made current from disk
// (map_entry.h), set up piece by piece (CreateMapState), taken into or out
// of a buffer (map_memory.h), or gives its items to the party after a
// battle. The game frees what is left of them at its end (~CGame).
#pragma once

class CGame;
class CGEncTable;
class CGMap;
class CGQMap;
class CMapBuffer;
class CVPIList;
class CVPList;
struct CGMapGameData;

// The map becomes current: the one held before is freed unless it is the
// same; its cells and size are taken.
void ReplaceCurrentMap(CGame* game, CGMap* map);
// The game's state and the buffer record's trade places: the map, its game
// data, object map, object lists, encounter table, triggers, zones, stored
// groups and the map-changed flag. The cells and size follow the map the
// game then holds (0 without one).
void ExchangeMapState(CGame* game, CMapBuffer* record);
// Each frees what the game held and takes the new one (which may be none).
void ReplaceMapGameData(CGame* game, CGMapGameData* data);
void ReplaceObjectMap(CGame* game, CGQMap* objectMap);
void ReplaceEncounterTable(CGame* game, CGEncTable* table);
void ReplaceMapTriggers(CGame* game, CVPIList* triggers, CVPList* zones);
// One of the four object lists (the caller has freed the one before).
void SetObjectList(CGame* game, CVPList* CGame::* list, CVPList* objects);
// The map's item list given up to the caller; the map keeps none.
CVPList* TakeMapItems(CGame* game);
