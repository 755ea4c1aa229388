/*
 * Prints the state of the running game as text lines: the tile and overlay under the party, the
 * turn counters, and the objects and triggers of the current map. The object lists share
 * ListObjects, which walks a list and leaves the wording of each entry to a callback. Triggers are
 * walked separately, because their places come from the map cells and the zones, and each ID found
 * there is then looked up in the trigger list. The data comes from the CGame passed in, whose
 * display, map and list pointers are tested before use where they may be null.
 */
#include "tools/cheat/cheat_listings.h"

#include <cstring>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vtile.h"
#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/encounter_table.h"
#include "tools/cheat/cheat_text.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/turns/turn_timers.h"

namespace {

// The overlay tile of the current display at a cell, 0 for none.
uint32_t OverlayTileAt(const CGame* game, int x, int y) {
  // Each display keeps its own overlay map, so the display type picks the one to read. A display
  // that does not exist counts as having no overlay.
  const CBArray* overlay = game->displayType == kDisplayFirstPerson ? (game->firstPerson ? game->firstPerson->GetOverlayMap() : nullptr)
                                                  : (game->overhead ? game->overhead->GetOverlayMap() : nullptr);
  if (!overlay) return 0;
  int width = 0, height = 0, bytes = 0;
  overlay->GetSize(&width, &height, &bytes);
  // The cell size is checked as well as the position, since GetCell fills the four-byte buffer
  // below and a wider cell would not fit it.
  if (x < 0 || y < 0 || x >= width || y >= height || bytes < 1 || bytes > 4) return 0;
  unsigned char cell[4] = {};
  if (!overlay->GetCell(cell, x, y)) return 0;
  uint32_t value = 0;
  // The bytes are joined with the lowest first, by walking down from the last one. A two-byte cell
  // holding 0x34, 0x12 goes through 0x12 to 0x1234.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | cell[i];
  return value;
}

// Walks the list and hands each filled position to print, which casts the entry to its real type
// and must end its own line. Empty positions are skipped but keep their number: with the first and
// third filled, the lines are numbered 1 and 3 and the total is 2.
template <typename Print>
int ListObjects(CVPList* list, Print print) {
  if (!list) return 0;
  TDPrintLine("List:");
  int total = 0;
  for (int position = 1; position <= list->GetSize(); ++position) {
    if (const void* entry = list->GetAt(position - 1)) {
      print(position, entry);
      ++total;
    }
  }
  TDPrintLine("Total: %d", total);
  return 1;
}

// Leaves the line open, so that the caller can add the name after the place.
void PrintPlace(int x, int y) {
  if (x < 0 || y < 0) TDPrint("(offmap %d %d)", x, y);
  else TDPrint("at %d %d", x, y);
}

// The trigger of an id in the list, marked; 0 when the list lacks it.
int PrintTriggerMarks(CGame* game, uint16_t id, const char* once, const char* done) {
  // The list is used without a null test, so a caller must have checked game->triggers first, as
  // CheatListTriggers does.
  const auto* trigger = static_cast<const CGTrigger*>(game->triggers->GetByID(FitCode<int16_t>(id)));
  if (!trigger) {
    TDPrintLine("  !ERROR: Missing from list");
    return 0;
  }
  // The caller has already printed the ID and place on this line. The marks are passed in because
  // cells and zones word them differently.
  if (trigger->flags & kTriggerOnce) TDPrint("%s", once);
  if (trigger->flags & kTriggerFired) TDPrint("%s", done);
  TDNewLine();
  return 1;
}

}  // namespace

// Looks the tile number up in the tile set of the current display, as the two displays keep
// different tile types. Tile 0 is not looked up, but its cell can still have an overlay to report.
int CheatTileInfo(CGame* game) {
  const uint16_t tile = GetMapTile(game, game->partyColumn, game->partyRow);
  TDPrintLine("Tile ID: %d", tile);
  if (tile != 0) {
    const char* name = nullptr;
    int block = 0, terrain = 0, found = 0;
    if (game->displayType == kDisplayFirstPerson) {
      if (const auto* vtile = game->firstPersonTiles
                                  ? static_cast<const CVTile*>(game->firstPersonTiles->GetByID(FitCode<int16_t>(tile)))
                                  : nullptr) {
        name = vtile->GetName();
        block = vtile->blockState;
        terrain = vtile->terrain;
        found = 1;
      }
    } else if (CTile* object = game->overheadTiles ? game->overheadTiles->Find(tile) : nullptr) {
      name = object->GetName();
      block = object->blockState;
      terrain = object->terrain;
      found = 1;
    }
    // An unknown tile still counts as a successful report. It returns here, so no overlay line
    // follows.
    if (!found) {
      TDPrintLine("Tile object undefined");
      return 1;
    }
    TDPrintLine("Name: %s, View: %s, Terrain: %d", CheatName(name), GetBlockStateName(block), terrain);
  }
  if (const uint32_t overlay = OverlayTileAt(game, game->partyColumn, game->partyRow))
    TDPrintLine("OL tile ID: %d", static_cast<int>(overlay));
  return 1;
}

// Prints one line per group of counters. Groups whose governing rate or delay is 0 are left out,
// so a missing line means that the mechanism is switched off.
int CheatListGameVariables(CGame* game) {
  TDPrintLine("Border dir: %d", game->borderDirection);
  TDPrintLine("Light: points=%d power=%d", game->lightPoints, game->lightStrength);
  if (game->lightTurns != 0)
    TDPrintLine("timer=%d, rate=%d, base rate=%d, amount=%d", game->lightTimer, game->lightTurnsOnMap, game->lightTurns,
                game->lightPerBurnOnMap);
  TDPrintLine("Food: timer=%d, rate=%d, base rate=%d", game->foodCounter, game->foodPeriodOnMap, GetMapMoveTime(game));
  if (game->poisonDurationRate != 0) {
    // The poison timer belongs to the active character's body, while the rates belong to the game.
    // Without an active character the timer shows as 0.
    const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
    TDPrintLine("Poison: timer=%d, PC rate=%d, base rate=%d, damage mult=%d", body ? body->poison : 0,
                game->poisonRatesOnMap[kPoisonPartyRate], game->poisonDurationRate,
                game->poisonRatesOnMap[kPoisonDamageFactor]);
  }
  if (game->terrainEffectDelay != 0)
    TDPrintLine("Terrain delay: delay=%d, points=%d, effect=%d", game->terrainEffectDelay,
                game->terrainEffect.bankedDelay, game->terrainEffectID);
  if (game->terrainEffect.rate != 0)
    TDPrintLine("Terrain rate delay: points=%d, rate=%d, base rate=%d, prate=%d",
                game->terrainEffect.frequency, game->terrainInterval.inEffect,
                game->terrainInterval.onMap, game->terrainEffect.rate);
  TDPrintLine("Extra turns: %d  Delay turns: %d", game->extraTurns, game->autoTurns);
  static const char* const kExitWords[] = {"Exit", "Exit2", "Exit3"};
  int exits = 0;
  for (const CExitPoint& exit : game->exitPoints) {
    // The first entry with map 0 ends the used exits. The count also picks the word, so exitPoints
    // must not hold more used entries than kExitWords has words.
    if (exit.map == 0) break;
    TDPrintLine("%s: %d %d %d", kExitWords[exits], exit.map, exit.column, exit.row);
    ++exits;
  }
  if (exits == 0) TDPrintLine("Exit: None");
  const CGMapGameData* data = game->mapGameData;
  TDPrintLine("ETable: %d  EGroup: %d", data ? data->encTable : 0, data ? data->egTable : 0);
  if (game->encounters)
    TDPrintLine("Encounter count: %d/%d", game->encounters->GetEncCount(), game->encounters->GetMaxCount());
  return 1;
}

int CheatListCreatures(CGame* game) {
  return ListObjects(game->creatures, [game](int position, const void* entry) {
    const auto* creature = static_cast<const CGCreature*>(entry);
    TDPrint("%d ", position);
    PrintPlace(creature->head.x, creature->head.y);
    TDPrint(": %s", CheatName(creature->GetTrueName()));
    // Bit 8 is the ally bit that the ALLY cheat sets, and it is tested first, so an ally is never
    // marked as an enemy. A creature that is neither gets no mark.
    if (creature->attackTargets & 8) TDPrint(" (ally)");
    else if (!IsCreatureNotEnemy(game, creature)) TDPrint(" (enemy)");
    TDNewLine();
  });
}

int CheatListLocations(CGame* game) {
  return ListObjects(game->locations, [](int position, const void* entry) {
    const auto* location = static_cast<const CGLocation*>(entry);
    TDPrint("%d at %d %d: %s", position, location->head.x, location->head.y, CheatName(location->GetName()));
    // The raw coordinates are already printed, so a negative one only adds the mark.
    if (location->head.x < 0 || location->head.y < 0) TDPrintLine(" (offmap)");
    else TDNewLine();
  });
}

int CheatListVehicles(CGame* game) {
  return ListObjects(game->vehicles, [](int position, const void* entry) {
    const auto* vehicle = static_cast<const CGVehicle*>(entry);
    TDPrintLine("%d at %d %d: %s", position, vehicle->head.x, vehicle->head.y, CheatName(vehicle->GetName()));
  });
}

int CheatListItems(CGame* game) {
  return ListObjects(game->items, [](int position, const void* entry) {
    const auto* item = static_cast<const CGItem*>(entry);
    TDPrint("%d ", position);
    PrintPlace(item->x, item->y);
    // The definition ID is printed too, so an item whose definition is missing can still be
    // identified.
    TDPrintLine(": %s (%d)", CheatName(item->def ? item->def->head.name : nullptr), item->defID);
  });
}

// Goes through the map cells first and then the zones. The total counts places rather than
// distinct triggers: an ID found on three cells adds 3, provided the trigger list has it.
int CheatListTriggers(CGame* game) {
  if (!game->triggers) {
    TDPrintLine("None");
    return 1;
  }
  TDPrintLine("List:");
  int total = 0;
  if (game->objectMap) {
    for (int y = 0; y < game->mapHeight; ++y)
      for (int x = 0; x < game->mapWidth; ++x) {
        const int16_t id = game->objectMap->GetTrigger(x, y);
        // In a cell, 0 means that there is no trigger, so nothing is printed.
        if (id == 0) continue;
        TDPrint("%d at %d %d", id, x, y);
        total += PrintTriggerMarks(game, FitCode<uint16_t>(id), " (ONCE)", " (DONE)");
      }
  }
  if (game->zoneTriggers) {
    for (int i = 0; i < game->zoneTriggers->GetSize(); ++i) {
      const auto* zone = static_cast<const CGZoneTrigger*>(game->zoneTriggers->GetAt(i));
      if (!zone) continue;
      TDPrint("%d at zone %d %d %d %d", zone->triggerID, zone->x1, zone->y1, zone->x2, zone->y2);
      // A zone exists only to carry a trigger, so here an ID of 0 is an error, unlike in a cell.
      // It is reported and not counted.
      if (zone->triggerID == 0) {
        TDPrintLine("  !ERROR: Missing ID");
        continue;
      }
      total += PrintTriggerMarks(game, zone->triggerID, "  ONCE", "  DONE");
    }
  }
  TDPrintLine("Total: %d", total);
  return 1;
}
