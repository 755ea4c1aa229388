#include <cstring>

#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/tiles/map_cells.h"
#include "script/commands/tiles/tile_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_tiles.h"
#include "world/turns/passability.h"

namespace {

// -XOS dx or -YOS dy at *index (left on its value) moves *value.
int ReadShift(CScriptCall& call, int* index, int* value) {
  const char* option = call.Text(*index);
  if (!call.TakeOptionValues(index, option, 1)) return 0;
  *value += call.Int(*index);
  return 1;
}

int IsShiftOption(const char* word) { return strcmp(word, "-XOS") == 0 || strcmp(word, "-YOS") == 0; }

}  // namespace

int ScriptCheckTile(CScriptCall& call) {
  if (!call.NeedWithPosition(1, 3)) return 0;
  CGame* game = call.game;
  int16_t px = 0, py = 0;
  int tagIndex = 0;
  if (!call.Position(1, &px, &py, &tagIndex)) return 0;
  int x = px, y = py, negate = 0;
  for (int index = tagIndex + 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-NOT") == 0) {
      negate = 1;
    } else if (IsShiftOption(word)) {
      if (!ReadShift(call, &index, word[1] == 'X' ? &x : &y)) return 0;
    } else if (strcmp(word, "-NB") == 0) {
      if (!IsOnMap(game, x, y)) return EndIncomplete(call);
    } else if (strcmp(word, "-EMPTY") == 0) {
      if (!IsCellEmpty(game, x, y)) return EndIncomplete(call);
    } else {
      return call.InvalidOption(word);
    }
  }
  // A cell off the map reads as its edge's border shows it, never outside the cells.
  const int holds = (GetTerrainIDAt(game, x, y) == call.UShort(0)) != negate;
  return holds ? call.JumpToNumber(tagIndex) : 1;
}

int ScriptCheckCollision(CScriptCall& call) {
  if (!call.Need(4)) return 0;
  if (strcmp(call.Text(0), "EMPTY") != 0) return call.Fail("Invalid type \"%s\"", call.Text(0));
  return IsCellEmpty(call.game, call.Int(1), call.Int(2)) ? 1 : call.JumpToNumber(3);
}

int ScriptCheckPCTerrainCollision(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const CGame* game = call.game;
  const uint16_t terrain = GetTileTerrain(game, call.UShort(0));
  return IsTerrainBlocked(game, terrain, ActiveMoveClass(game)) ? call.JumpToText(1) : 1;
}

int ScriptCheckPCTerrain(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const CGame* game = call.game;
  int x = game ? game->partyColumn : 0, y = game ? game->partyRow : 0;
  for (int index = 2; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (!IsShiftOption(word)) return call.InvalidOption(word);
    if (!ReadShift(call, &index, word[1] == 'X' ? &x : &y)) return 0;
  }
  const uint16_t tile = GetTerrainIDAt(game, static_cast<int16_t>(x), static_cast<int16_t>(y));
  const int terrain = ParseTerrainType(call.Arg(0));
  return GetTileTerrain(game, tile) == terrain ? call.JumpToNumber(1) : 1;
}
