#include "script/commands/positions/teleport_command.h"

#include <cstring>
#include <memory>

#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "script/dispatch/script_call.h"
#include "world/game/current_map.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/turns/border_move.h"
#include "world/turns/passability.h"
#include "world/turns/random_encounters.h"

namespace {

constexpr int kFirstOption = 3;

// The place is the top of the return stack.
int IsReturnPosition(const CGame* game, const CExitPoint& place) {
  CExitPoint top;
  GetReturnPosition(game, &top.map, &top.column, &top.row);
  return top.map == place.map && top.column == place.column && top.row == place.row;
}

// What the options of one statement ask for. The options only read: what
// they change in the game is applied once the whole statement is known good.
struct CTeleport {
  uint16_t map = 0;
  int x = -1, y = -1;
  int enter = 0;
  CExitPoint entered;
  int exit = 0;
  uint8_t facing = kFacingNone;  // -DIR and -ROTATE; none keeps the party's
  int climb = 0;                 // -UPMAP 1, -DOWNMAP -1
  int bufferLeft = 0;            // -CBUFFERING
  CExitPoint left;  // the entry -EXIT goes to
};


int ReadFacing(CTeleport& move, CScriptOption& option) {
  const int facing = FacingOfLetter(option.Text(0)[0]);
  if (facing < 0) return option.call.FailOption(option.word, "Invalid direction");
  move.facing = FitCode<uint8_t>(facing);
  return kOptionNext;
}

// Quarter turns to the right of the facing read so far, else of the party's.
int ReadRotation(CTeleport& move, CScriptOption& option) {
  const uint8_t turns = option.ByteAmount(0);
  if (turns >= kFacingCount) return option.call.FailOption(option.word, "Value out of range (%d)", turns);
  const uint8_t from = move.facing != kFacingNone ? move.facing : option.call.game->partyFacing;
  move.facing = TurnedFacing(from, turns);
  return kOptionNext;
}

int ToTarget(CTeleport& move, CScriptOption& option) {
  move.x = option.call.game->scriptTargetX;
  move.y = option.call.game->scriptTargetY;
  return kOptionNext;
}

int ToParty(CTeleport& move, CScriptOption& option) {
  move.x = option.call.game->partyColumn;
  move.y = option.call.game->partyRow;
  return kOptionNext;
}

int ByOffset(CTeleport& move, CScriptOption& option) {
  if (move.x < 0 || move.y < 0)
    return option.call.FailOption(option.word, "Cannot apply offset to undefined position");
  AddToField(move.x, option.Int(0));
  AddToField(move.y, option.Int(1));
  return kOptionNext;
}

int Enter(CTeleport& move, CScriptOption& option) {
  const CGame* game = option.call.game;
  move.enter = 1;
  move.entered = {CurrentMapID(game), FitCode<int16_t>(game->partyColumn), FitCode<int16_t>(game->partyRow)};
  return kOptionNext;
}

int Exit(CTeleport& move, CScriptOption& option) {
  int16_t column = 0, row = 0;
  GetReturnPosition(option.call.game, &move.map, &column, &row);
  move.x = column;
  move.y = row;
  move.exit = 1;
  move.left = {move.map, column, row};
  return kOptionNext;
}

// -UPMAP and -DOWNMAP: the map above or below this one, entered by climbing.
template <int Up>
int ToLinkedMap(CTeleport& move, CScriptOption& option) {
  const CGame* game = option.call.game;
  move.map = game->mapGameData ? (Up ? game->mapGameData->upMap : game->mapGameData->downMap) : 0;
  move.climb = Up ? 1 : -1;
  return kOptionNext;
}

int ToRandomCell(CTeleport& move, CScriptOption& option) {
  CGame* game = option.call.game;
  if (!FindRandomEncLocation(game, &move.x, &move.y, ActiveMoveClass(game))) return option.call.FailQuiet();
  return kOptionNext;
}

int BufferMapLeft(CTeleport& move, CScriptOption&) {
  move.bufferLeft = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<CTeleport> kOptions[] = {
    {"-TARGET", ToTarget, 0},
    {"-PC", ToParty, 0},
    {"-OFFSET", ByOffset, 2},
    {"-ENTER", Enter, 0},
    {"-EXIT", Exit, 0},
    {"-UPMAP", ToLinkedMap<1>, 0},
    {"-DOWNMAP", ToLinkedMap<0>, 0},
    {"-DIR", ReadFacing, 1},
    {"-ROTATE", ReadRotation, 1},
    {"-RANDOM", ToRandomCell, 0},
    {"-CBUFFERING", BufferMapLeft, 0},
};

// The width and height of a map before the party enters it: the current
// map, one held in memory, else the map as the data set gives it. 0 when it
// cannot be had (its load said why).
int TargetMapSize(const CGame* game, uint16_t mapID, int* width, int* height) {
  if (game->map && game->map->id == mapID) {
    *width = game->mapWidth;
    *height = game->mapHeight;
    return 1;
  }
  if (game->mapBuffers) {
    const auto* held = static_cast<const CMapBuffer*>(game->mapBuffers->GetByID(FitCode<int16_t>(mapID)));
    if (held && held->map && held->map->GetArray()) {
      *width = held->map->GetWidth();
      *height = held->map->GetHeight();
      return 1;
    }
  }
  CGMap* loaded = nullptr;
  if (!LoadMap(&loaded, game->dataSet, mapID)) return 0;
  const std::unique_ptr<CGMap> map(loaded);
  if (!map->GetArray()) return 0;
  *width = map->GetWidth();
  *height = map->GetHeight();
  return 1;
}

// A cell off the map it names is refused before anything moves; a negative
// coordinate is the one the party keeps. A map that cannot be loaded fails
// here, once, without leaving the map the party is on.
int CheckTargetCell(CScriptCall& call, uint16_t mapID, int x, int y) {
  int width = 0, height = 0;
  if (!TargetMapSize(call.game, mapID, &width, &height)) return call.FailQuiet();
  if (x >= width) return call.Fail("Width out of range (%d, width %d)", x, width);
  if (y >= height) return call.Fail("Height out of range (%d, height %d)", y, height);
  return 1;
}

// What the options asked of the game, once the statement is known good.
void ApplyOptions(CGame* game, const CTeleport& move) {
  SetPartyFacingOrKeep(game, move.facing);
  if (move.climb) {
    SetMovedThisTurn(game, move.climb > 0 ? kMovedUp : kMovedDown);
    SetBorderDirection(game, move.climb > 0 ? kBorderUp : kBorderDown);
  }
  if (move.bufferLeft) SetLeaveMapBufferOnly(game, 1);  // the map left is buffered, not saved
}

}  // namespace

int ScriptTeleport(CScriptCall& call) {
  CGame* game = call.game;
  if (call.Count() < 1) return call.Underrun();
  CTeleport move;
  if (!call.Name(0, &move.map, "map")) return 0;
  if (call.Count() > 1) move.x = call.Int(1);
  if (call.Count() > 2) move.y = call.Int(2);
  if (!ReadScriptOptions(call, kOptions, move, kFirstOption)) return 0;

  const uint16_t before = CurrentMapID(game);
  const int stays = move.map == 0 || move.map == before;
  const int nothing = move.map == 0 && ((move.x < 0 && move.y < 0) ||
                                        (move.x == game->partyColumn && move.y == game->partyRow));
  // A negative coordinate keeps the party's: on this map where it stands,
  // on another the map's start.
  const int x = stays && move.x < 0 ? game->partyColumn : move.x;
  const int y = stays && move.y < 0 ? game->partyRow : move.y;
  if (!nothing && !CheckTargetCell(call, stays ? before : move.map, x, y)) return 0;
  ApplyOptions(game, move);
  if (!nothing && !ChangeMapPos(game, move.map, x, y, 0)) return call.FailQuiet();
  // Leaving a battle map used up the battle's entry, which -EXIT went to.
  if (move.exit && !IsReturnPosition(game, move.left)) move.exit = 0;
  if (CurrentMapID(game) != before) {
    game->scriptFlags |= kScriptFlagTeleported;
    if (game->party) ClearPartyDelays(game->party);
  }
  if (move.enter) {
    PushReturnPosition(game, move.entered.map, move.entered.column, move.entered.row);
    SetMovedThisTurn(game, kMovedThroughLocation);
  }
  if (move.exit) PopReturnPosition(game);
  return 1;
}
