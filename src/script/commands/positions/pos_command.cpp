// Pos: options run in order as a chain of checks and actions on one cell.
// A check that holds marks a match and the chain goes on; one that fails
// stops it, and the match so far (inverted by -NOT) decides the jump.

#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/objects/map_object_args.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/items/ground_items.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "script/commands/tiles/cell_requirements.h"
#include "world/party/party_place.h"

namespace {

// Where the chain stands.
struct CPosChain {
  int x = 0, y = 0;
  int32_t tag = 0;  // as written: JumpToTag refuses one past 16 bits
  int tagRead = 0;
  int match = 0;
  int negate = 0;
};

// A check's outcome: a match goes on, a miss stops the chain.
int Check(CPosChain& chain, int holds) {
  if (!holds) return kOptionStop;
  chain.match = 1;
  return kOptionNext;
}

int OnMapOrFail(CScriptOption& option, const CPosChain& chain) {
  return CheckMapColumn(option.call, option.word, chain.x) && CheckMapRow(option.call, option.word, chain.y);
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

int CheckMapObject(CPosChain& chain, CScriptOption& option) {
  CScriptCall& call = option.call;
  const char* type = option.Text(0);
  // 0 stands for any kind.
  const uint16_t kind = ObjectKindOfLetter(type);
  if (kind == 0 && type[0] != '0') return call.FailOption(option.word, "Invalid type %s", type);
  uint16_t wanted = 0;
  if (!option.Name(1, &wanted, "ID")) return kOptionFailed;
  const CGQMapEntry* entry = GetQMapObject(call.game, chain.x, chain.y, kind, 1);
  if (!entry) return kOptionStop;
  uint16_t defID = 0;
  if (!DefinitionOfEntry(call.game, entry, &defID)) return call.FailOption(option.word, "Could not get object");
  return Check(chain, wanted == 0 || defID == wanted);
}

// -MOVEPC: the party and its body to the cell, the view with it; no turn.
int MoveParty(CPosChain& chain, CScriptOption& option) {
  if (!OnMapOrFail(option, chain)) return kOptionFailed;
  CGame* game = option.call.game;
  if (!MoveViewLocked(game, chain.x, chain.y))
    return option.call.FailOption(option.word, "Could not move to %d %d", chain.x, chain.y);
  SetPartyCell(game, chain.x, chain.y);
  PlaceActiveBody(game);
  RequestRedraw(game);
  game->triggerRecheck = 1;
  return kOptionNext;
}

int AlterTile(CPosChain& chain, CScriptOption& option) {
  if (!OnMapOrFail(option, chain)) return kOptionFailed;
  CGame* game = option.call.game;
  uint16_t tile = 0;
  if (!option.Name(0, &tile, "tile")) return kOptionFailed;
  game->mapTiles[chain.y * game->mapWidth + chain.x] = tile;
  RequestRedraw(game);
  return kOptionNext;
}

int TakeTag(CPosChain& chain, CScriptOption& option) {
  chain.tag = option.Int(0);
  chain.tagRead = 1;
  return kOptionNext;
}

// -XOS and -YOS: the cell moves along one axis.
template <int CPosChain::*Axis>
int Offset(CPosChain& chain, CScriptOption& option) {
  AddToField(chain.*Axis, option.Int(0));
  return kOptionNext;
}

int CheckTile(CPosChain& chain, CScriptOption& option) {
  return Check(chain, FitsField<uint16_t>(option.Int(0)) && GetTerrainIDAt(option.call.game, chain.x, chain.y) == option.UShort(0));
}

int CheckTerrain(CPosChain& chain, CScriptOption& option) {
  const CGame* game = option.call.game;
  const uint16_t tile = GetTerrainIDAt(game, chain.x, chain.y);
  return Check(chain, GetTileTerrain(game, tile) == ParseTerrainType(option.call.Arg(option.At(0))));
}

int SetTarget(CPosChain& chain, CScriptOption& option) {
  if (!OnMapOrFail(option, chain)) return kOptionFailed;
  option.call.game->scriptTargetX = FitCode<int16_t>(chain.x);
  option.call.game->scriptTargetY = FitCode<int16_t>(chain.y);
  return kOptionNext;
}

// -CHECKITEMCOL and -CHECKEMPTY: a state of the cell against 0 or 1.
int CheckTruth(CPosChain& chain, CScriptOption& option, int state) {
  return Check(chain, (state != 0) == (option.Int(0) != 0));
}

int CheckBlocked(CPosChain& chain, CScriptOption& option) {
  return CheckTruth(chain, option, IsCellBlocked(option.call.game, chain.x, chain.y));
}

int CheckEmpty(CPosChain& chain, CScriptOption& option) {
  return CheckTruth(chain, option, IsCellEmpty(option.call.game, chain.x, chain.y));
}

// The creature on the cell becomes the script creature; with a tag read and
// none there, the jump is taken at once.
int SetTargetCreature(CPosChain& chain, CScriptOption& option) {
  CGame* game = option.call.game;
  game->scriptCreature = GetCreatureAt(game, chain.x, chain.y, 1);
  if (chain.tagRead && !game->scriptCreature.Get()) {
    chain.match = 1;
    return kOptionStop;
  }
  return kOptionNext;
}

constexpr ScriptOptionRow<CPosChain> kOptions[] = {
    {"-TAG", TakeTag, 1},
    {"-NOT", SetOptionFlag<&CPosChain::negate>, 0},
    {"-XOS", Offset<&CPosChain::x>, 1},
    {"-YOS", Offset<&CPosChain::y>, 1},
    {"-CHECKTILE", CheckTile, 1},
    {"-CHECKTERRAIN", CheckTerrain, 1},
    {"-ALTERTILE", AlterTile, 1},
    {"-MOVEPC", MoveParty, 0},
    {"-SETTARGET", SetTarget, 0},
    {"-NB", RequireCellOnMap<CPosChain>, 0},
    {"-EMPTY", RequireCellEmpty<CPosChain>, 0},
    {"-CHECKMAPOBJ", CheckMapObject, 2},
    {"-CHECKITEMCOL", CheckBlocked, 1},
    {"-CHECKEMPTY", CheckEmpty, 1},
    {"-SETTARGETCREATURE", SetTargetCreature, 0},
};

}  // namespace

int ScriptPos(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  if (!call.game->map) return call.Fail("No map");
  CPosChain chain;
  int16_t x = 0, y = 0;
  int next = 0;
  if (!call.Position(0, &x, &y, &next)) return 0;
  chain.x = x;
  chain.y = y;
  if (next >= call.Count()) return 1;
  const int read = ReadScriptOptions(call, kOptions, chain, next);
  if (read == kOptionFailed) return 0;
  if (read == kOptionDone) return 1;
  return chain.match != chain.negate ? call.JumpToTag(chain.tag) : 1;
}
