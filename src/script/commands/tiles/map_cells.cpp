/*
 * Bounds and emptiness tests for cells, plus the state change that ends a statement early. IsOnMap
 * accepts a null game or map and answers 0; the two range checks read call.game directly, so they
 * need a game.
 */
#include "script/commands/tiles/map_cells.h"

#include "gamedata/objects/object_map.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

int IsOnMap(const CGame* game, int x, int y) {
  return game && game->map && x >= 0 && y >= 0 && x < game->mapWidth && y < game->mapHeight;
}

int CheckMapColumn(CScriptCall& call, const char* option, int x) {
  const int width = call.game->mapWidth;
  if (x >= 0 && x < width) return 1;
  if (option) return call.FailOption(option, "Width out of range (%d, width %d)", x, width);
  return call.Fail("Width out of range (%d, width %d)", x, width);
}

int CheckMapRow(CScriptCall& call, const char* option, int y) {
  const int height = call.game->mapHeight;
  if (y >= 0 && y < height) return 1;
  if (option) return call.FailOption(option, "Height out of range (%d, height %d)", y, height);
  return call.Fail("Height out of range (%d, height %d)", y, height);
}

int IsCellEmpty(const CGame* game, int x, int y) {
  if (!IsOnMap(game, x, y)) return 0;
  // With no object map at all, a cell on the map counts as empty.
  return !game->objectMap || game->objectMap->IsEmpty(x, y);
}

// The number test keeps negative values usable: -5 reads as nonzero and stays a number, while -OL
// reads as 0.
int IsOptionWord(const char* word) { return word && word[0] == '-' && ReadScriptNumber(word) == 0; }

int EndIncomplete(CScriptCall& call) {
  if (call.engine) call.engine->SetState(kScriptInc);
  return 1;
}
