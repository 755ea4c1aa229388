#include "script/commands/util_command.h"

#include <cstring>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/game/screen_lock.h"
#include "world/objects/vehicle_list.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/map_triggers.h"
#include "world/turns/random_encounters.h"

namespace {

// What an option did: go on with the next option, end the command with
// success, or fail (the error path has been taken).
enum class Step { kNext, kDone, kFailed };

Step Result(int ok) { return ok ? Step::kNext : Step::kFailed; }

Step TriggerList(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-TRIGGERLIST", 1)) return Step::kFailed;
  CGame* game = call.game;
  const uint16_t list = call.UShort(*index);
  if (!game->mapGameData || game->mapGameData->triggerList == list) return Step::kNext;
  game->mapGameData->triggerList = list;
  if (list != 0 && !LoadMapTriggers(game)) return Result(call.FailOption("-TRIGGERLIST", "Create failed"));
  return Step::kNext;
}

Step EncounterTable(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-ENCTABLE", 1)) return Step::kFailed;
  CGame* game = call.game;
  const uint16_t table = call.UShort(*index);
  CGMapGameData* data = game->mapGameData;
  if (!data || data->encTable == table) return Step::kNext;
  data->encTable = table;
  if (table == 0) return Step::kNext;
  // The table is made anew, not taken over from the map's running state.
  const uint8_t initDone = data->flags & kMapFlagInitDone;
  data->flags &= static_cast<uint8_t>(~kMapFlagInitDone);
  const int made = CreateRandomEncTable(game);
  data->flags |= initDone;
  if (!made) return Result(call.FailOption("-ENCTABLE", "Create failed"));
  return Step::kNext;
}

Step BorderTile(CScriptCall& call, int* index) {
  static const char* const kBorderNames[kBorderSlotCount] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  if (!call.TakeOptionValues(index, "-SETBORDERTILE", 2)) return Step::kFailed;
  const char* name = call.Text(*index - 1);
  int slot = -1;
  for (int i = 0; i < kBorderSlotCount; ++i)
    if (strcmp(kBorderNames[i], name) == 0) slot = i;
  if (slot < 0) return Result(call.FailOption("-SETBORDERTILE", "Invalid border: %s", name));
  CGMap* map = call.game->map;
  if (map && map->borders[slot]) map->borders[slot]->fillTile = call.UShort(*index);
  return Step::kNext;
}

Step ExitVehicle(CScriptCall& call) {
  CGame* game = call.game;
  CGPC* pc = game->activeChar;
  if (!pc || !pc->vehicle) return Step::kDone;
  CGVehicle* vehicle = pc->vehicle;
  CGItem* carried = nullptr;
  const uint16_t itemID = vehicle->def ? vehicle->def->portableItem : 0;
  if (itemID) {
    carried = game->GetInvItemObj(itemID);
    if (!carried) return Result(call.FailOption("-EXITVEHICLE", "Could not get item object for secondary vehicle"));
    if (game->OverMaxInvItem(carried, 1) != 0) carried = nullptr;
  }
  if (!LeaveVehicle(game)) {
    // A vehicle left before the failure is put on the map, not lost.
    if (pc->vehicle != vehicle) PlaceVehicle(game, vehicle, game->partyColumn, game->partyRow);
    return Result(call.FailOption("-EXITVEHICLE", "Exit failed"));
  }
  if (carried) {
    if (!game->ApplyIncInvItem(carried, 1, 0, vehicle))
      return Result(call.FailOption("-EXITVEHICLE", "Could not apply inventory item"));
  } else if (!PlaceVehicle(game, vehicle, game->partyColumn, game->partyRow)) {
    return Result(call.FailOption("-EXITVEHICLE", "Could not push to map"));
  }
  game->redrawNeeded = 1;
  return Step::kNext;
}

Step DisplayPosition(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-SETDISPPOS", 1)) return Step::kFailed;
  CGame* game = call.game;
  if (strcmp(call.Text(*index), "PC") != 0)
    return Result(call.FailOption("-SETDISPPOS", "Invalid position arg: %s", call.Text(*index)));
  if (!MoveViewLocked(game, game->partyColumn, game->partyRow))
    return Result(call.FailOption("-SETDISPPOS", "Could not set to %d %d", game->partyColumn, game->partyRow));
  return Step::kNext;
}

Step UtilOption(CScriptCall& call, int* index) {
  const char* word = call.Text(*index);
  if (strcmp(word, "-TRIGGERLIST") == 0) return TriggerList(call, index);
  if (strcmp(word, "-ENCTABLE") == 0) return EncounterTable(call, index);
  if (strcmp(word, "-SETGROUPRETREAT") == 0) {
    SetGroupRetreatThreshold(call.game);
    return Step::kNext;
  }
  if (strcmp(word, "-SETBORDERTILE") == 0) return BorderTile(call, index);
  if (strcmp(word, "-SETAMOUNT") == 0) {
    if (!call.TakeOptionValues(index, "-SETAMOUNT", 1)) return Step::kFailed;
    call.game->scriptAmount = call.Int(*index);
    return Step::kNext;
  }
  if (strcmp(word, "-EXITVEHICLE") == 0) return ExitVehicle(call);
  if (strcmp(word, "-SETDISPPOS") == 0) return DisplayPosition(call, index);
  return Result(call.InvalidOption(word));
}

}  // namespace

int ScriptUtil(CScriptCall& call) {
  if (!call.game) return 1;
  for (int index = 0; index < call.Count(); ++index) {
    const Step step = UtilOption(call, &index);
    if (step == Step::kFailed) return 0;
    if (step == Step::kDone) return 1;
  }
  return 1;
}
