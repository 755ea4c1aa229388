// Edge regions, borders, the return stack, start strings and object-map
// lookups of the current map.
#include "world/maps/map_positions.h"

#include <cstring>

#include "display/maps/border_edge.h"
#include "display/maps/map.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/maps/map_state.h"
#include "world/objects/object_tiles.h"
#include "world/party/stats/status_panel.h"

// The slot counted from 1, so a place inside the map gives 0 and the result works as a plain test.
// Callers take 1 off again to index the borders.
int GetEdgeRegion(const CGame* game, int column, int row) {
  if (!game) return 0;
  return BorderSlotAt(column, row, game->mapWidth, game->mapHeight) + 1;
}

// The border and region outputs may be null and are cleared before any test; column and row are
// required. A region can come back with the position still off the map, when its border does not
// wrap, so callers test the bounds again.
int GetBorderForPos(const CGame* game, CGBorder** border, int* region, int* column, int* row) {
  if (border) *border = nullptr;
  if (region) *region = 0;
  if (!game || !game->map || !column || !row) return 0;
  int found = GetEdgeRegion(game, *column, *row);
  if (found == 0) return 0;
  CGBorder* record = game->map->borders[found - 1];
  if (!record) return 0;
  if (border) *border = record;
  if (region) *region = found;
  // Moves by one map size at most: on a map 20 wide, column -1 becomes 19 and 20 becomes 0, but
  // -21 only reaches -1. Both axes are handled, since a corner lies beyond two edges at once.
  if (record->action == kCrossWrap) {
    if (*column < 0) *column += game->mapWidth;
    else if (*column >= game->mapWidth) *column -= game->mapWidth;
    if (*row < 0) *row += game->mapHeight;
    else if (*row >= game->mapHeight) *row -= game->mapHeight;
  }
  return found;
}

int PromptTargetPosition(CGame* game, int* column, int* row) {
  if (!game || !column || !row) return 0;
  const int firstPerson = IsFirstPerson(game);
  int dx = 0, dy = 0;
  if (firstPerson) {
    GetFacingOffset(game, &dx, &dy, 1);
  } else {
    TDPrint("-");
    int nothing = 0;
    GetDirection(&dx, &dy, &nothing, 0);
    if (nothing) return 0;
  }
  int x = game->partyColumn + dx, y = game->partyRow + dy;
  // The result is not needed: a wrap changes x and y in place, and the bounds test below decides
  // for wrapped and unwrapped cells alike.
  GetBorderForPos(game, nullptr, nullptr, &x, &y);
  if (x >= 0 && y >= 0 && x < game->mapWidth && y < game->mapHeight) {
    *column = x;
    *row = y;
    return 1;
  }
  // The prompt left the text line open after its "-" and key, so it is ended before the message.
  // First person printed no prompt and fails silently.
  if (!firstPerson) {
    TDNewLine();
    TDPrintLine("NOT HERE!");
  }
  return 0;
}

CGBorder* GetBorderBySide(const CGame* game, int side) {
  // Sides count the four edges, border slots also count the corners between them: side 1, east, is
  // region 3 and so slot 2.
  static const int kSideSlots[4] = {kBorderN, kBorderE, kBorderS, kBorderW};
  if (!game || !game->map || side < 0 || side > 3) return nullptr;
  return game->map->borders[kSideSlots[side]];
}

// Takes the lowest empty slot. Pushing A, B, C and D leaves A, B, D: C is lost, the two lower
// entries stay.
int PushReturnPosition(CGame* game, uint16_t map, int16_t column, int16_t row) {
  if (!game) return 1;
  CExitPoint* points = game->exitPoints;
  int slot = 2;  // with the second used, the top is written (over a full stack)
  if (points[0].map == 0) slot = 0;
  else if (points[1].map == 0) slot = 1;
  points[slot].map = map;
  points[slot].column = column;
  points[slot].row = row;
  return 1;
}

namespace {
// An empty stack also gives slot 0, whose map is then 0, so callers can read or clear the slot
// without a separate test.
int TopReturnSlot(const CGame* game) {
  if (game->exitPoints[2].map) return 2;
  if (game->exitPoints[1].map) return 1;
  return 0;
}
}  // namespace

// The result is 1 for an empty stack too; only a map of 0 tells that there is nowhere to return
// to.
int GetReturnPosition(const CGame* game, uint16_t* map, int16_t* column, int16_t* row) {
  if (!game) return 1;
  const CExitPoint& top = game->exitPoints[TopReturnSlot(game)];
  if (map) *map = top.map;
  if (column) *column = top.column;
  if (row) *row = top.row;
  return 1;
}

// Clearing the map alone empties the entry; its old column and row stay behind and mean nothing.
int PopReturnPosition(CGame* game) {
  if (game) game->exitPoints[TopReturnSlot(game)].map = 0;
  return 1;
}

int PopReturnPositionOf(CGame* game, uint16_t map, int16_t column, int16_t row) {
  // Map 0 is refused first, as it would otherwise match an emptied entry by its leftover column
  // and row.
  if (!game || map == 0) return 0;
  CExitPoint& top = game->exitPoints[TopReturnSlot(game)];
  if (top.map != map || top.column != column || top.row != row) return 0;
  top.map = 0;
  return 1;
}

namespace {

// Limit on the words read from one start string, the ID after TD included. Words past it are
// ignored and the string still succeeds.
constexpr int kStartStringWords = 64;

// Every creature of the map off its cell and out of its list, slot by slot
// from 1; the first empty slot ends it (unlike RemoveAllCreatures, which
// passes over empty slots and asks for a redraw).
int RemoveCreaturesUpToFirstGap(CGame* game) {
  if (!game->creatures) return 1;
  // Set and the object-map entries count slots from 1, GetAt from 0.
  for (int slot = 1; slot <= game->creatures->GetSize(); ++slot) {
    auto* creature = static_cast<CGCreature*>(game->creatures->GetAt(slot - 1));
    if (!creature) break;
    // Its own entry, wherever it lies in the stack; one held off the map has none.
    if (creature->head.state != kObjectOffMap &&
        !RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, FitCode<uint16_t>(slot))) {
      TDPrintLine("ERROR (ProcessMapStartString CRA): Could not remove creature %d from map", slot);
      return 0;
    }
    if (!game->creatures->Set(slot, nullptr)) {
      TDPrintLine("ERROR (ProcessMapStartString CRA): Could not remove creature %d from list", slot);
      return 0;
    }
    // Freed last, once neither the cell nor the list refers to it. A failure above leaves this
    // creature alive, with those of earlier slots already gone.
    delete creature;
  }
  return 1;
}

}  // namespace

// A matching letter switches the commands on for the rest of the string; no later letter switches
// them off. With "N CRA E TD 7", arrival 0 (north) runs both commands, arrival 1 (east) only TD 7.
int ProcessMapStartString(CGame* game, const char* text, uint8_t arrival) {
  if (!game || !text) return 1;
  static const char kArrivalLetters[] = "NESWUD";
  const char* cursor = text;
  int active = 0;
  char word[64];
  for (int count = 0; count < kStartStringWords; ++count) {
    if (!ParseStringArg(&cursor, word, sizeof word) || word[0] == 0) return 1;
    // The empty word has to be ruled out before this, because strchr also finds the terminating
    // zero of the letter string.
    if (word[1] == 0 && (strchr(kArrivalLetters, word[0]) || word[0] == 'O')) {
      // A letter's index in the string is its arrival code, so S gives 2; the order of the letters
      // must not change. O stands apart because its code is not an index.
      uint8_t letterArrival =
          word[0] == 'O' ? uint8_t{kBorderNone} : FitCode<uint8_t>(strchr(kArrivalLetters, word[0]) - kArrivalLetters);
      if (letterArrival == arrival) active = 1;
    } else if (strcmp(word, "CRA") == 0) {
      if (active && !RemoveCreaturesUpToFirstGap(game)) return 0;
    } else if (strcmp(word, "TD") == 0) {
      // The ID is read even while the commands are off, or the next round would take it for an
      // invalid option.
      if (!ParseStringArg(&cursor, word, sizeof word) || word[0] == 0) {
        TDPrintLine("ERROR (ProcessMapStartString TD): Missing param");
        return 0;
      }
      ++count;
      // Read whole: an ID outside 16 bits is no trigger, never the one it would wrap to.
      const int id = ParseInt32(word);
      if (active && game->triggers) {
        auto* trigger = id < 0 || id > UINT16_MAX ? nullptr
                                                  : static_cast<CGTrigger*>(game->triggers->GetByID(
                                                        FitCode<int16_t>(id)));
        if (!trigger) {
          TDPrintLine("ERROR (ProcessMapStartString TD): Invalid trigger %d", id);
          return 0;
        }
        trigger->flags |= kTriggerFired;
      }
    } else {
      // Bad words fail whether or not the commands are on, and what earlier words did is not
      // undone.
      TDPrintLine("ERROR (ProcessMapStartString): Invalid option: %s", word);
      return 0;
    }
  }
  return 1;
}

uint16_t GetMapTile(const CGame* game, int column, int row) {
  // Cells lie row by row: on a map 20 wide, column 3 of row 2 is index 43.
  return game->mapTiles[column + row * game->mapWidth];
}

uint16_t GetTerrainIDAt(const CGame* game, int column, int row) {
  if (!game || !game->map || !game->mapTiles) return 0;
  if (column >= 0 && row >= 0 && column < game->mapWidth && row < game->mapHeight)
    return GetMapTile(game, column, row);
  // Cells inside have returned above, so the region is at least 1 and the slot a valid index. The
  // record there may be null.
  int slot = GetEdgeRegion(game, column, row) - 1;
  return LookBeyondEdge(game->map->borders[slot], slot, game->map->GetArray(), nullptr, column, row).tile;
}

int CreateQMap(CGame* game) {
  if (!game) return 0;
  // The old object map is deleted before the new one is sized, so a failure leaves the game with
  // none. The size comes from the current map, which must be set first.
  ReplaceObjectMap(game, new CGQMap());
  if (!game->objectMap->Create(game->mapWidth, game->mapHeight, game->objectMapCapacity)) {
    ReplaceObjectMap(game, nullptr);
    return 0;
  }
  return 1;
}

CGQMapEntry* GetQMapObject(const CGame* game, int column, int row, uint16_t kind, int wrap) {
  if (!game || !game->objectMap) return nullptr;
  if (wrap) GetBorderForPos(game, nullptr, nullptr, &column, &row);
  // Without wrap, or beyond an edge that does not wrap, the position is still outside here and has
  // no entry.
  if (GetEdgeRegion(game, column, row) != 0) return nullptr;
  return game->objectMap->GetTop(column, row, kind);
}
