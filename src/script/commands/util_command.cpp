/*
 * Runs a list of options in which each one is an operation of its own. The game itself serves as
 * the option state, so a handler changes it as soon as its option is read, and a later failure
 * does not undo the options before it. Handlers return next to go on, done to end the statement
 * with success, or a failure.
 */
#include "script/commands/util_command.h"

#include <cstring>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/objects/vehicle_list.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/map_triggers.h"
#include "world/turns/random_encounters.h"

namespace {

int TriggerList(CGame& game, CScriptOption& option) {
  uint16_t list = 0;
  if (!option.Name(0, &list, "list")) return kOptionFailed;
  // Naming the list the map already uses does nothing, so its triggers are not loaded again.
  if (!game.mapGameData || game.mapGameData->triggerList == list) return kOptionNext;
  game.mapGameData->triggerList = list;
  // The new ID is stored first and then the triggers are loaded. List 0 is stored without loading
  // anything.
  if (list != 0 && !LoadMapTriggers(&game)) return option.call.FailOption(option.word, "Create failed");
  return kOptionNext;
}

int EncounterTable(CGame& game, CScriptOption& option) {
  uint16_t table = 0;
  if (!option.Name(0, &table, "table")) return kOptionFailed;
  CGMapGameData* data = game.mapGameData;
  // As with the trigger list, the table already in use is left alone, and 0 is stored without
  // creating a table.
  if (!data || data->encTable == table) return kOptionNext;
  data->encTable = table;
  if (table == 0) return kOptionNext;
  // The table is made anew, not taken over from the map's running state.
  const uint8_t initDone = data->flags & kMapFlagInitDone;
  data->flags &= static_cast<uint8_t>(~kMapFlagInitDone);  // narrow: a mask of the record's own bits
  const int made = CreateRandomEncTable(&game);
  // Puts the flag back before the result is tested, so a failed creation does not leave it
  // cleared. If it was not set before, initDone is 0 and this changes nothing.
  data->flags |= initDone;
  if (!made) return option.call.FailOption(option.word, "Create failed");
  return kOptionNext;
}

int GroupRetreat(CGame& game, CScriptOption&) {
  SetGroupRetreatThreshold(&game);
  return kOptionNext;
}

int BorderTile(CGame& game, CScriptOption& option) {
  static const char* const kBorderNames[kBorderSlotCount] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const char* name = option.Text(0);
  int slot = -1;
  // The position of a name in the table is the index into the map's borders, so the order of the
  // names must match theirs.
  for (int i = 0; i < kBorderSlotCount; ++i)
    if (strcmp(kBorderNames[i], name) == 0) slot = i;
  if (slot < 0) return option.call.FailOption(option.word, "Invalid border: %s", name);
  CGMap* map = game.map;
  uint16_t tile = 0;
  if (!option.Name(1, &tile, "tile")) return kOptionFailed;
  // A border the map does not have is passed over without an error, though the tile name must
  // still be valid.
  if (map && map->borders[slot]) map->borders[slot]->fillTile = tile;
  return kOptionNext;
}

int SetAmount(CGame& game, CScriptOption& option) {
  game.scriptAmount = option.Int(0);
  return kOptionNext;
}

// Without a vehicle the statement ends there.
int ExitVehicle(CGame& game, CScriptOption& option) {
  CScriptCall& call = option.call;
  CGPC* pc = game.activeChar;
  // Options to the right of this one are then not carried out, yet ScriptUtil returns 1.
  if (!pc || !pc->vehicle) return kOptionDone;
  // Kept in a local because leaving can change pc->vehicle, and the vehicle still has to be put
  // somewhere afterwards.
  CGVehicle* vehicle = pc->vehicle;
  CGItem* carried = nullptr;
  const uint16_t itemID = vehicle->def ? vehicle->def->portableItem : 0;
  if (itemID) {
    // The item is fetched and the room for it tested before the party leaves, so a missing item
    // fails with the party still in the vehicle.
    carried = game.GetInvItemObj(itemID);
    if (!carried) return call.FailOption(option.word, "Could not get item object for secondary vehicle");
    // Without room for one more, the vehicle goes onto the map like one that has no portable item.
    if (game.OverMaxInvItem(carried, 1) != 0) carried = nullptr;
  }
  if (!LeaveVehicle(&game)) {
    // A vehicle left before the failure is put on the map, not lost.
    if (pc->vehicle != vehicle) PlaceVehicle(&game, vehicle, game.partyColumn, game.partyRow);
    return call.FailOption(option.word, "Exit failed");
  }
  // After a successful exit the vehicle goes one of two ways: into the inventory as its item, or
  // onto the map at the party's cell.
  if (carried) {
    if (!game.ApplyIncInvItem(carried, 1, 0, vehicle))
      return call.FailOption(option.word, "Could not apply inventory item");
  } else if (!PlaceVehicle(&game, vehicle, game.partyColumn, game.partyRow)) {
    return call.FailOption(option.word, "Could not push to map");
  }
  RequestRedraw(&game);
  return kOptionNext;
}

int DisplayPosition(CGame& game, CScriptOption& option) {
  CScriptCall& call = option.call;
  // PC is the one position word accepted; it moves the view to the party's cell.
  if (strcmp(option.Text(0), "PC") != 0)
    return call.FailOption(option.word, "Invalid position arg: %s", option.Text(0));
  if (!MoveViewLocked(&game, game.partyColumn, game.partyRow))
    return call.FailOption(option.word, "Could not set to %d %d", game.partyColumn, game.partyRow);
  return kOptionNext;
}

constexpr ScriptOptionRow<CGame> kOptions[] = {
    {"-TRIGGERLIST", TriggerList, 1},
    {"-ENCTABLE", EncounterTable, 1},
    {"-SETGROUPRETREAT", GroupRetreat, 0},
    {"-SETBORDERTILE", BorderTile, 2},
    {"-SETAMOUNT", SetAmount, 1},
    {"-EXITVEHICLE", ExitVehicle, 0},
    {"-SETDISPPOS", DisplayPosition, 1},
};

}  // namespace

// Next and done both become 1, so an -EXITVEHICLE without a vehicle is no error. The game is
// dereferenced here and must exist.
int ScriptUtil(CScriptCall& call) { return ReadScriptOptions(call, kOptions, *call.game) ? 1 : 0; }
