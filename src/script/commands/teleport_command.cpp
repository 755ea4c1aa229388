/*
 * Gathers a destination from the arguments and options into a CTeleport, moves the party with
 * ChangeMapPos and then checks where it ended up. Options are read left to right, and later ones
 * build on or replace what earlier ones set. Facing, rotation and the up and down map options
 * write to the game at once, so those changes stay even if a later option or the move fails. The
 * return position is pushed or popped only after the move has succeeded or proved needless.
 */
#include "script/commands/teleport_command.h"

#include <cstring>
#include <span>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/game/map_view.h"
#include "world/maps/map_entry.h"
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
  // Negative means not given; on the current map such a coordinate falls back to the party's own.
  int x = -1, y = -1;
  int enter = 0;
  CExitPoint entered;
  int exit = 0;
};

// 0 stands for no map, the same value that means "stay here" as a destination.
uint16_t CurrentMapID(const CGame* game) { return game->map ? game->map->id : 0; }

// The "SCRIPT ERROR (Teleport -<option>): ..." form and the error path.
int OptionFail(CScriptCall& call, const char* option, const char* text) {
  TDPrintLine("SCRIPT ERROR (%s %s): %s", call.Name(), option, text);
  return call.FailQuiet();
}

int ReadFacing(CScriptCall& call, int* index) {
  if (!call.TakeOptionValues(index, "-DIR", 1)) return 0;
  static const char kLetters[] = "NESW";
  const char first = call.Text(*index)[0];
  // The place in the letters is the facing: N 0, E 1, S 2, W 3. An empty text is caught first
  // because strchr also finds the closing zero, which would give a facing of 4.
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
  // Facing 3 (west) with 2 turns gives 5 % 4 = 1, east.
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
    // The offset needs a position from the arguments or an earlier option, so the order matters:
    // "-PC -OFFSET 2 -1" from cell 10, 10 gives 12, 9.
    if (move->x < 0 || move->y < 0) return OptionFail(call, "-OFFSET", "Cannot apply offset to undefined position");
    // The index already stands on the second value, so the first is one before it.
    move->x += call.Int(*index - 1);
    move->y += call.Int(*index);
  } else if (strcmp(word, "-ENTER") == 0) {
    move->enter = 1;
    // Taken before the move, because by the time it is pushed the game holds the new map and cell.
    move->entered = {CurrentMapID(game), static_cast<int16_t>(game->partyColumn), static_cast<int16_t>(game->partyRow)};
  } else if (strcmp(word, "-EXIT") == 0) {
    int16_t column = 0, row = 0;
    // The pop waits until after the move, so a failed move does not use the return position up.
    GetReturnPosition(game, &move->map, &column, &row);
    move->x = column;
    move->y = row;
    move->exit = 1;
  } else if (strcmp(word, "-UPMAP") == 0 || strcmp(word, "-DOWNMAP") == 0) {
    const int up = word[1] == 'U';
    // Without map data the destination becomes 0, the current map.
    move->map = game->mapGameData ? (up ? game->mapGameData->upMap : game->mapGameData->downMap) : 0;
    game->movedThisTurn = up ? kMoveActionUp : kMoveActionDown;
    game->borderDirection = up ? kBorderDirectionUp : kBorderDirectionDown;
  } else if (strcmp(word, "-DIR") == 0) {
    return ReadFacing(call, index);
  } else if (strcmp(word, "-ROTATE") == 0) {
    return ReadRotation(call, index);
  } else if (strcmp(word, "-RANDOM") == 0) {
    if (!FindRandomEncLocation(game, &move->x, &move->y, ActiveMoveClass(game))) return call.FailQuiet();
  } else {
    return call.InvalidOption(word);
  }
  return 1;
}

int OnCurrentMap(const CGame* game, int x, int y) {
  return x >= 0 && y >= 0 && x < game->mapWidth && y < game->mapHeight;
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
  // Only map 0 can make the move needless. Giving the current map by its own id still goes through
  // ChangeMapPos, even for the party's own cell.
  const int nothing = move.map == 0 && ((move.x < 0 && move.y < 0) ||
                                        (move.x == game->partyColumn && move.y == game->partyRow));
  if (!nothing) {
    // A cell off the map is never the party's: on this map it is refused
    // before the move, on another the party stands at its start instead.
    const int x = move.x < 0 ? game->partyColumn : move.x, y = move.y < 0 ? game->partyRow : move.y;
    if (stays && !OnCurrentMap(game, x, y)) return call.Fail("Position out of range (%d %d)", x, y);
    // On this map the filled-in position is used, so map 0 with -1 and 5 keeps the column and goes
    // to row 5. For another map the values go on as given, negative ones included.
    const int moved = ChangeMapPos(game, move.map, stays ? x : move.x, stays ? y : move.y, 0);
    // Tested after the move, since the width and height read here are those of the map the party
    // is on now.
    if (game->map && !OnCurrentMap(game, game->partyColumn, game->partyRow)) {
      // Kept for the message, before the party is put elsewhere.
      const int column = game->partyColumn, row = game->partyRow;
      PutPartyAtMapStart(game);
      // The active body and the view are set to the start cell too, so that they agree with the
      // party.
      if (game->activeChar && game->activeChar->body) {
        game->activeChar->body->head.x = static_cast<int16_t>(game->partyColumn);
        game->activeChar->body->head.y = static_cast<int16_t>(game->partyRow);
      }
      SetViewPos(game, game->partyColumn, game->partyRow);
      // The statement fails, yet the map may have changed, so the flag is raised on this path as
      // well.
      if (CurrentMapID(game) != before) game->scriptFlags |= kScriptFlagTeleported;
      return call.Fail("Position out of range (%d %d)", column, row);
    }
    if (!moved) return call.FailQuiet();
  }
  // Compares with the map noted before the move, so a teleport within one map neither raises the
  // flag nor clears the party's delays.
  if (CurrentMapID(game) != before) {
    game->scriptFlags |= kScriptFlagTeleported;
    if (game->party) ClearPartyDelays(game->party);
  }
  if (move.enter) {
    // Also reached when no move was needed, so -ENTER can record the present cell without going
    // anywhere.
    PushReturnPosition(game, move.entered.map, move.entered.column, move.entered.row);
    game->movedThisTurn = kMoveActionEnter;
  }
  if (move.exit) PopReturnPosition(game);
  return 1;
}
