// Pos: options run in order as a chain of checks and actions on one cell.
// A check that holds marks a match and the chain goes on; one that fails
// stops it, and the match so far (inverted by -NOT) decides the jump.
#include <cstring>

#include "display/maps/map.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/objects/map_object_args.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "world/game/active_body.h"
#include "world/game/game.h"
#include "world/game/screen_lock.h"
#include "world/items/ground_items.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"

namespace {

// Where the chain stands.
struct CPosChain {
  int x = 0, y = 0;
  uint16_t tag = 0;
  int tagRead = 0;
  int match = 0;
  int negate = 0;
};

enum class Step { kGoOn, kStop, kEvaluate, kDone, kFailed };

// A check's outcome: a match goes on, a miss stops the chain.
Step Check(CPosChain* chain, int holds) {
  if (!holds) return Step::kStop;
  chain->match = 1;
  return Step::kGoOn;
}

int OnMapOrFail(CScriptCall& call, const char* option, const CPosChain& chain) {
  return CheckMapColumn(call, option, chain.x) && CheckMapRow(call, option, chain.y);
}

// The definition ID of the object an entry names; 0 when it cannot be had.
int DefinitionOfEntry(const CGame* game, const CGQMapEntry* entry, uint16_t* defID) {
  switch (entry->kind) {
    case kQMapCreature:
      if (const auto* o = ObjectAt<CGCreature>(game->creatures, entry->index)) return *defID = o->defID, 1;
      return 0;
    case kQMapVehicle:
      if (const auto* o = ObjectAt<CGVehicle>(game->vehicles, entry->index)) return *defID = o->defID, 1;
      return 0;
    case kQMapLocation:
      if (const auto* o = ObjectAt<CGLocation>(game->locations, entry->index)) return *defID = o->defID, 1;
      return 0;
    case kQMapItem:
      if (const auto* o = ObjectAt<CGItem>(game->items, entry->index)) return *defID = o->defID, 1;
      return 0;
  }
  return 0;
}

Step CheckMapObject(CScriptCall& call, int* index, CPosChain* chain) {
  if (!call.TakeOptionValues(index, "-CHECKMAPOBJ", 2)) return Step::kFailed;
  const char* type = call.Text(*index - 1);
  // 0 stands for any kind.
  const uint16_t kind = ObjectKindOfLetter(type);
  if (kind == 0 && type[0] != '0') return call.FailOption("-CHECKMAPOBJ", "Invalid type %s", type), Step::kFailed;
  const uint16_t wanted = call.UShort(*index);
  const CGQMapEntry* entry = GetQMapObject(call.game, chain->x, chain->y, kind, 1);
  if (!entry) return Step::kStop;
  uint16_t defID = 0;
  if (!DefinitionOfEntry(call.game, entry, &defID))
    return call.FailOption("-CHECKMAPOBJ", "Could not get object"), Step::kFailed;
  return Check(chain, wanted == 0 || defID == wanted);
}

// -MOVEPC: the party and its body to the cell, the view with it; no turn.
Step MoveParty(CScriptCall& call, const CPosChain& chain) {
  if (!OnMapOrFail(call, "-MOVEPC", chain)) return Step::kFailed;
  CGame* game = call.game;
  if (!MoveViewLocked(game, chain.x, chain.y))
    return call.FailOption("-MOVEPC", "Could not move to %d %d", chain.x, chain.y), Step::kFailed;
  game->partyColumn = chain.x;
  game->partyRow = chain.y;
  PlaceActiveBody(game);
  game->redrawNeeded = 1;
  game->triggerRecheck = 1;
  return Step::kGoOn;
}

Step AlterTile(CScriptCall& call, int* index, const CPosChain& chain) {
  if (!call.TakeOptionValues(index, "-ALTERTILE", 1)) return Step::kFailed;
  if (!OnMapOrFail(call, "-ALTERTILE", chain)) return Step::kFailed;
  CGame* game = call.game;
  game->mapTiles[chain.y * game->mapWidth + chain.x] = call.UShort(*index);
  game->redrawNeeded = 1;
  return Step::kGoOn;
}

// -CHECKITEMCOL and -CHECKEMPTY: a state of the cell against 0 or 1.
Step CheckTruth(CScriptCall& call, int* index, const char* option, CPosChain* chain, int state) {
  if (!call.TakeOptionValues(index, option, 1)) return Step::kFailed;
  return Check(chain, (state != 0) == (call.Int(*index) != 0));
}

Step RunOption(CScriptCall& call, int* index, CPosChain* chain) {
  CGame* game = call.game;
  const char* word = call.Text(*index);
  if (strcmp(word, "-TAG") == 0) {
    if (!call.TakeOptionValues(index, "-TAG", 1)) return Step::kFailed;
    chain->tag = call.UShort(*index);
    chain->tagRead = 1;
  } else if (strcmp(word, "-NOT") == 0) {
    chain->negate = 1;
  } else if (strcmp(word, "-XOS") == 0 || strcmp(word, "-YOS") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    (word[1] == 'X' ? chain->x : chain->y) += call.Int(*index);
  } else if (strcmp(word, "-CHECKTILE") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    return Check(chain, GetTerrainIDAt(game, chain->x, chain->y) == call.UShort(*index));
  } else if (strcmp(word, "-CHECKTERRAIN") == 0) {
    if (!call.TakeOptionValues(index, word, 1)) return Step::kFailed;
    const uint16_t tile = GetTerrainIDAt(game, chain->x, chain->y);
    return Check(chain, GetTileTerrain(game, tile) == ParseTerrainType(call.Arg(*index)));
  } else if (strcmp(word, "-ALTERTILE") == 0) {
    return AlterTile(call, index, *chain);
  } else if (strcmp(word, "-MOVEPC") == 0) {
    return MoveParty(call, *chain);
  } else if (strcmp(word, "-SETTARGET") == 0) {
    if (!OnMapOrFail(call, "-SETTARGET", *chain)) return Step::kFailed;
    game->scriptTargetX = static_cast<int16_t>(chain->x);
    game->scriptTargetY = static_cast<int16_t>(chain->y);
  } else if (strcmp(word, "-NB") == 0) {
    if (!IsOnMap(game, chain->x, chain->y)) return EndIncomplete(call), Step::kDone;
  } else if (strcmp(word, "-EMPTY") == 0) {
    if (!IsCellEmpty(game, chain->x, chain->y)) return EndIncomplete(call), Step::kDone;
  } else if (strcmp(word, "-CHECKMAPOBJ") == 0) {
    return CheckMapObject(call, index, chain);
  } else if (strcmp(word, "-CHECKITEMCOL") == 0) {
    return CheckTruth(call, index, word, chain, IsCellBlocked(game, chain->x, chain->y));
  } else if (strcmp(word, "-CHECKEMPTY") == 0) {
    return CheckTruth(call, index, word, chain, IsCellEmpty(game, chain->x, chain->y));
  } else if (strcmp(word, "-SETTARGETCREATURE") == 0) {
    game->killedCreature = GetCreatureAt(game, chain->x, chain->y, 1);
    if (chain->tagRead && !game->killedCreature) {
      chain->match = 1;
      return Step::kEvaluate;
    }
  } else {
    call.InvalidOption(word);
    return Step::kFailed;
  }
  return Step::kGoOn;
}

}  // namespace

int ScriptPos(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  if (!call.game || !call.game->map) return call.Fail("No map");
  CPosChain chain;
  int16_t x = 0, y = 0;
  int next = 0;
  if (!call.Position(0, &x, &y, &next)) return 0;
  chain.x = x;
  chain.y = y;
  if (next >= call.Count()) return 1;
  for (int index = next; index < call.Count(); ++index) {
    const Step step = RunOption(call, &index, &chain);
    if (step == Step::kFailed) return 0;
    if (step == Step::kDone) return 1;
    if (step != Step::kGoOn) break;
  }
  return chain.match != chain.negate ? JumpToTagValue(call, nullptr, chain.tag) : 1;
}
