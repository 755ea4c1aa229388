#include "script/commands/positions/teleport_command.h"

#include <cstring>
#include <memory>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/party/party_list.h"
#include "world/turns/passability.h"
#include "world/turns/random_encounters.h"

namespace {

constexpr uint8_t kMoveActionUp = 5;
constexpr uint8_t kMoveActionDown = 6;
constexpr uint8_t kMoveActionEnter = 7;
constexpr uint8_t kBorderDirectionUp = 4;
constexpr uint8_t kBorderDirectionDown = 5;
constexpr int kFirstOption = 3;

// What the options of one statement ask for.
struct CTeleport {
  uint16_t map = 0;
  int x = -1, y = -1;
  int enter = 0;
  CExitPoint entered;
  int exit = 0;
};

// The "SCRIPT ERROR (Teleport -<option>): ..." form and the error path.
int OptionFail(CScriptCall& call, const char* option, const char* text) {
  TDPrintLine("SCRIPT ERROR (%s %s): %s", call.Name(), option, text);
  return call.FailQuiet();
}

int ReadFacing(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-DIR", 1)) return 0;
  static const char kLetters[] = "NESW";
  const char first = call.Text(*index)[0];
  const char* at = first ? strchr(kLetters, first) : nullptr;
  if (!at) return OptionFail(call, "-DIR", "Invalid direction");
  call.game->partyFacing = static_cast<uint8_t>(at - kLetters);
  return 1;
}

int ReadRotation(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-ROTATE", 1)) return 0;
  const uint8_t turns = call.Byte(*index);
  if (turns > 3) {
    TDPrintLine("SCRIPT ERROR (%s -ROTATE): Value out of range (%d)", call.Name(), turns);
    return call.FailQuiet();
  }
  call.game->partyFacing = static_cast<uint8_t>((call.game->partyFacing + turns) % 4);
  return 1;
}

// One option at *index (left on its last value). 1, or the error path.
int ReadOption(CScriptCall& call, int* index, CTeleport* move) {
  CGame* game = call.game;
  const char* word = call.Text(*index);
  if (strcmp(word, "-TARGET") == 0) {
    move->x = game->scriptTargetX;
    move->y = game->scriptTargetY;
  } else if (strcmp(word, "-PC") == 0) {
    move->x = game->partyColumn;
    move->y = game->partyRow;
  } else if (strcmp(word, "-OFFSET") == 0) {
    if (!call.TakeOptionValues(index, "-OFFSET", 2)) return 0;
    if (move->x < 0 || move->y < 0) return OptionFail(call, "-OFFSET", "Cannot apply offset to undefined position");
    move->x += call.Int(*index - 1);
    move->y += call.Int(*index);
  } else if (strcmp(word, "-ENTER") == 0) {
    move->enter = 1;
    move->entered = {CurrentMapID(game), static_cast<int16_t>(game->partyColumn), static_cast<int16_t>(game->partyRow)};
  } else if (strcmp(word, "-EXIT") == 0) {
    int16_t column = 0, row = 0;
    GetReturnPosition(game, &move->map, &column, &row);
    move->x = column;
    move->y = row;
    move->exit = 1;
  } else if (strcmp(word, "-UPMAP") == 0 || strcmp(word, "-DOWNMAP") == 0) {
    const int up = word[1] == 'U';
    move->map = game->mapGameData ? (up ? game->mapGameData->upMap : game->mapGameData->downMap) : 0;
    game->movedThisTurn = up ? kMoveActionUp : kMoveActionDown;
    game->borderDirection = up ? kBorderDirectionUp : kBorderDirectionDown;
  } else if (strcmp(word, "-DIR") == 0) {
    return ReadFacing(call, index);
  } else if (strcmp(word, "-ROTATE") == 0) {
    return ReadRotation(call, index);
  } else if (strcmp(word, "-RANDOM") == 0) {
    if (!FindRandomEncLocation(game, &move->x, &move->y, ActiveMoveClass(game))) return call.FailQuiet();
  } else if (strcmp(word, "-CBUFFERING") == 0) {
    game->leaveMapBufferOnly = 1;  // the map left is buffered, not saved
  } else {
    return call.InvalidOption(word);
  }
  return 1;
}

// The width and height of a map before the party enters it: the current
// map, one held in memory, else the map as the data set gives it. 0 when it
// cannot be had (the entry then fails on its own).
int TargetMapSize(const CGame* game, uint16_t mapID, int* width, int* height) {
  if (game->map && game->map->id == mapID) {
    *width = game->mapWidth;
    *height = game->mapHeight;
    return 1;
  }
  if (game->mapBuffers) {
    const auto* held = static_cast<const CMapBuffer*>(game->mapBuffers->GetByID(static_cast<int16_t>(mapID)));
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

// A cell off the map it names is refused before anything moves.
int CheckTargetCell(CScriptCall& call, uint16_t mapID, int x, int y) {
  int width = 0, height = 0;
  if (!TargetMapSize(call.game, mapID, &width, &height)) return 1;
  if (x < 0 || x >= width) return call.Fail("Width out of range (%d, width %d)", x, width);
  if (y < 0 || y >= height) return call.Fail("Height out of range (%d, height %d)", y, height);
  return 1;
}

}  // namespace

int ScriptTeleport(CScriptCall& call) {
  CGame* game = call.game;
  if (!game || call.Count() < 1) return call.Underrun();
  CTeleport move;
  move.map = call.UShort(0);
  if (call.Count() > 1) move.x = call.Int(1);
  if (call.Count() > 2) move.y = call.Int(2);
  for (int index = kFirstOption; index < call.Count(); ++index)
    if (!ReadOption(call, &index, &move)) return 0;

  const uint16_t before = CurrentMapID(game);
  const int stays = move.map == 0 || move.map == before;
  const int nothing = move.map == 0 && ((move.x < 0 && move.y < 0) ||
                                        (move.x == game->partyColumn && move.y == game->partyRow));
  if (!nothing) {
    // On this map a negative coordinate keeps the party's; on another, a
    // cell given in full must lie on it (else its start is taken).
    const int x = stays && move.x < 0 ? game->partyColumn : move.x;
    const int y = stays && move.y < 0 ? game->partyRow : move.y;
    if ((stays || (x >= 0 && y >= 0)) && !CheckTargetCell(call, stays ? before : move.map, x, y)) return 0;
    if (!ChangeMapPos(game, move.map, x, y, 0)) return call.FailQuiet();
  }
  if (CurrentMapID(game) != before) {
    game->scriptFlags |= kScriptFlagTeleported;
    if (game->party) ClearPartyDelays(game->party);
  }
  if (move.enter) {
    PushReturnPosition(game, move.entered.map, move.entered.column, move.entered.row);
    game->movedThisTurn = kMoveActionEnter;
  }
  if (move.exit) PopReturnPosition(game);
  return 1;
}
