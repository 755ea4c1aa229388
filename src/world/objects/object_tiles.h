// Object tiles on the map: every cell shows its own tile or the tile of the
// object on top of its object stack. These keep the active display's overlay
// map in step with the object map, and answer questions about a tile ID from
// the tile table of the current display (overhead tile set or first-person
// vector tiles).
#pragma once

#include <cstdint>

class CGame;
class CMapBuffer;
class CVPList;
struct CGItem;
struct CGQMapEntry;

// The current map's list of the object map's kind (creature, vehicle,
// location, item); null for any other kind.
CVPList* ObjectListOfKind(const CGame* game, uint16_t kind);

// Cleared: no name, unblocked, terrain and value 0.
struct CTileInfo {
  const char* name = nullptr;
  uint8_t blockState = 1;  // 1 unblocked, 2 blocked, 3 clear
  uint16_t terrain = 0;
  uint16_t value = 0;  // the ID of the effect bound to the tile
};

// 1 with the record of the tile in the current display's table, 0 (the
// record left cleared) without one.
int GetTileInfo(const CGame* game, uint16_t tileID, CTileInfo* info);
const char* GetTileName(const CGame* game, uint16_t tileID);
uint16_t GetTileTerrain(const CGame* game, uint16_t tileID);
uint16_t GetTileEffect(const CGame* game, uint16_t tileID);
uint8_t GetTileKind(const CGame* game, uint16_t tileID);

// The first-person value on a first-person map, else the overhead one.
uint16_t ChooseByDisplay(const CGame* game, uint16_t overhead, uint16_t firstPerson);
// The tile for the current display, 0 when that tile is CLEAR (the object
// stands there but the map's own tile shows); a tile without a record as it is.
uint16_t FilterOverlayTile(const CGame* game, uint16_t overhead, uint16_t firstPerson);
// The overhead and first-person tiles of an object's definition (kind 1
// creature, 2 vehicle, 3 location, 4 item; index its list position). 1 / 0.
int GetObjectTiles(const CGame* game, uint16_t kind, uint16_t index, uint16_t* overhead, uint16_t* firstPerson);

// Sets one overlay cell of the active display for either kind (0 = none).
int SetOverlayTileBoth(CGame* game, int column, int row, uint16_t tile);
int SetOverlayTile(CGame* game, int column, int row, uint16_t overhead, uint16_t firstPerson);

// The overlay cell shows the top object's tile, or the map tile when empty.
int RefreshCellOverlay(CGame* game, int column, int row);
// Puts the object on top of the cell and its tile on the overlay. 1 / 0.
int PlaceObjectTile(CGame* game, int column, int row, uint16_t overhead, uint16_t firstPerson, uint16_t kind,
                    uint16_t index);
// The same with the overlay tile chosen already (0: the object is not
// drawn): the entry goes on top of the cell, and off again when the overlay
// refuses the tile, so nothing is left half placed. The entry, or null.
CGQMapEntry* PushObjectEntry(CGame* game, int column, int row, uint16_t tile, uint16_t kind, uint16_t index);
// Placing an object of a list being applied: the tile on the overlay, then
// the entry, each failure reported for the list's operation (such as
// "ApplyItemList") with the object's index and cell. The entry, or null.
CGQMapEntry* ApplyObjectToCell(CGame* game, const char* operation, int column, int row, uint16_t tile,
                               uint16_t kind, uint16_t index);
// The VTILE on a first-person map, else the tile, of the object's
// definition. 1 / 0 (tile 0) when GetObjectTiles fails.
int GetObjectTile(const CGame* game, uint16_t* tile, uint16_t kind, uint16_t index);
// Takes entries off a cell; the overlay follows when the top one went. 1
// when the entry was taken off, whatever the display made of the overlay.
int RemoveTopObjectAt(CGame* game, int column, int row);
int RemoveObjectFromCell(CGame* game, int column, int row, const CGQMapEntry* entry);
int RemoveKindFromCell(CGame* game, int column, int row, uint16_t kind, uint16_t index);
// An item of a map the memory buffer holds leaves that map's item list and
// cell, and that map's overlay follows as its own display shows it; the
// item is deleted. 1 when the held list held it, else 0 (left alone).
int RemoveHeldMapItem(const CGame* game, CMapBuffer* held, CGItem* item);
