/*
 * Turns script argument text into ID ranges, object kinds and conditions, and resolves a kind and
 * list index to pointers at the object's position and state. MoveObjectEntry changes the object
 * map and the cell overlays but not the object's own x and y. ScriptMoveMapObj therefore takes the
 * old cell from GetObjectPlace first and stores the new coordinates only after the move succeeds.
 */
#include "script/commands/objects/map_object_args.h"

#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

int ReadObjectIDRange(const char* text, uint16_t* first, uint16_t* last) {
  // "low-high" or one ID, each a 16-bit ID; a high below the low is the low.
  int fits = 1;
  ParseFieldRange<FieldRule::kCode>(text, first, last, &fits);
  return fits;
}

uint16_t ObjectKindOfLetter(const char* type) {
  static const char kLetters[] = "CVLI";
  const char letter = type ? type[0] : '\0';
  // strchr also matches the terminating NUL, so without the letter test an empty argument would
  // give 4 + 1 = 5 instead of 0.
  const char* at = letter ? strchr(kLetters, letter) : nullptr;
  // The offset sets the kind: "Location" finds L at offset 2 and gives 3, so reordering kLetters
  // would renumber the kinds.
  return at ? FitCode<uint16_t>(at - kLetters + 1) : 0;
}

// The word points into text, which must outlive the result. Only one "!" is taken: "!!A" gives
// "!A", inverted.
CCondition ReadCondition(const char* text) {
  if (!text) return {"", 0};
  if (text[0] == '!') return {text + 1, 1};
  return {text, 0};
}

namespace {

template <class T>
void HeadPlace(T* object, CObjectPlace* place) {
  // These point into the live object, so writing through them changes it, and they dangle once it
  // is deleted.
  place->object = object;
  place->x = &object->head.x;
  place->y = &object->head.y;
  place->state = &object->head.state;
}

}  // namespace

int GetObjectPlace(CGame* game, uint16_t kind, uint16_t index, CObjectPlace* place) {
  *place = CObjectPlace();
  if (!game) return 0;
  switch (kind) {
    case kQMapCreature:
      if (auto* creature = ObjectAt<CGCreature>(game->creatures, index)) HeadPlace(creature, place);
      break;
    case kQMapVehicle:
      if (auto* vehicle = ObjectAt<CGVehicle>(game->vehicles, index)) HeadPlace(vehicle, place);
      break;
    case kQMapLocation:
      if (auto* location = ObjectAt<CGLocation>(game->locations, index)) HeadPlace(location, place);
      break;
    case kQMapItem:
      // Items keep x, y and state directly rather than in a head, so HeadPlace cannot serve them.
      if (auto* item = ObjectAt<CGItem>(game->items, index)) {
        place->object = item;
        place->x = &item->x;
        place->y = &item->y;
        place->state = &item->state;
      }
      break;
    default:
      break;
  }
  return place->object != nullptr;
}

int MoveObjectEntry(CScriptCall& call, uint16_t kind, uint16_t index, int fromX, int fromY, int toX, int toY) {
  CGame* game = call.game;
  CGQMap* map = game->objectMap;
  // The object's own entry: an object dropped on it must not be carried off
  // in its place, nor left naming a cell it has left.
  if (!map || !map->FindObject(fromX, fromY, kind, index, nullptr))
    return call.Fail("Could not remove object from %d %d", fromX, fromY);
  // Cells count from 0: on a map 64 wide, toX 63 passes and 64 is refused.
  if (toX < 0 || toY < 0 || toX >= game->mapWidth || toY >= game->mapHeight ||
      !map->MoveObject(fromX, fromY, toX, toY, kind, index))
    return call.Fail("Could not place object at %d %d", toX, toY);
  if (!RefreshCellOverlay(game, toX, toY))
    return call.Fail("Could not move object from %d %d to %d %d", fromX, fromY, toX, toY);
  // The object already stands in its new cell, so the result stays 1 and the caller still stores
  // the coordinates.
  if (!RefreshCellOverlay(game, fromX, fromY))
    TDPrintLine("SCRIPT ERROR (%s): Could not draw next object at %d %d", call.Name(), fromX, fromY);
  return 1;
}
