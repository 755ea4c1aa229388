// CMapBuffer: a map kept whole in memory after the party left it (MBUFFER,
// or a zoom-map battle started from such a map), so that coming back
// restores it exactly: cells, game data, object map, overlay, the four
// object lists, encounter table, triggers and zones. The game object keeps
// them in its memory-buffer list, a CVPIList keyed by map ID.
#pragma once

#include <cstdint>
#include <memory>

#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/encounter_table.h"
#include "world/zoom/zm_enc_info.h"

// A list that owns its records, freed with them by its Free function.
template <void (*Free)(CVPList*)>
struct OwnedListFree {
  void operator()(CVPList* list) const { Free(list); }
};
template <void (*Free)(CVPList*)>
using OwnedList = std::unique_ptr<CVPList, OwnedListFree<Free>>;

struct ZMEncListFree {
  void operator()(CVPILinkedList* list) const { FreeZMEncList(list); }
};

struct TriggerListFree {
  void operator()(CVPIList* list) const { FreeTriggerList(list); }
};

class CMapBuffer {
 public:
  CMapBuffer() = default;  // every member none or 0
  // Frees whatever it holds; members that are none are passed over.
  ~CMapBuffer() = default;
  CMapBuffer(const CMapBuffer&) = delete;
  CMapBuffer& operator=(const CMapBuffer&) = delete;

  std::unique_ptr<CGMap> map;  // tile array, borders, display type
  std::unique_ptr<CGMapGameData> gameData;
  std::unique_ptr<CGQMap> objectMap;
  std::unique_ptr<CBArray> overlay;  // tile IDs of the objects
  OwnedList<FreeCreatureList> creatures;  // of CGCreature
  OwnedList<FreeVehicleList> vehicles;    // of CGVehicle
  OwnedList<FreeLocationList> locations;  // of CGLocation
  OwnedList<FreeItemList> items;          // of CGItem
  std::unique_ptr<CGEncTable> encounters;
  std::unique_ptr<CVPIList, TriggerListFree> triggers;  // of CGTrigger
  OwnedList<FreeZoneTriggerList> zones;                 // of CGZoneTrigger
  std::unique_ptr<CVPILinkedList, ZMEncListFree> zmEncounters;  // of CZMEncInfo
  uint8_t state = 0;  // the game object's map state, restored with the map
};

// Into an empty slot of the memory-buffer list under the map ID. A map
// already held under that ID, or a full list, is refused (0) and the record
// stays with the caller: a buffered map is never overwritten or lost.
int PutMapBuffer(CVPIList* list, uint16_t mapId, std::unique_ptr<CMapBuffer>* buffer);
// The record held under the map ID, taken out of the list; none when absent.
std::unique_ptr<CMapBuffer> TakeMapBuffer(CVPIList* list, uint16_t mapId);
// Every record the list holds is taken out and freed; the list keeps its
// slots, now empty.
void FreeMapBufferList(CVPIList* list);
