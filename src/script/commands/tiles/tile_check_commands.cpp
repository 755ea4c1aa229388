/*
 * Tests a cell's tile, its objects or its terrain and jumps to a tag when the test holds. A test
 * that does not hold returns 1 without a jump, so the script goes on; bad arguments return 0. Cell
 * checks keep their coordinates in a CheckedCell that the option handlers move before the final
 * comparison.
 */
#include <cstring>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/tiles/map_cells.h"
#include "script/commands/tiles/tile_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_tiles.h"
#include "world/turns/passability.h"
#include "script/commands/tiles/cell_requirements.h"

namespace {

// The cell a check looks at, moved by -XOS and -YOS.
struct CheckedCell {
  int x = 0, y = 0;
  int negate = 0;
};

// One handler serves both axes; repeated shifts add up.
template <int CheckedCell::*Axis>
int Shift(CheckedCell& cell, CScriptOption& option) {
  AddToField(cell.*Axis, option.Int(0));
  return kOptionNext;
}

// Options act in the order written: -XOS 1 -NB tests the shifted cell, while -NB -XOS 1 tests the
// cell before the shift.
constexpr ScriptOptionRow<CheckedCell> kCheckTileOptions[] = {
    {"-NOT", SetOptionFlag<&CheckedCell::negate>, 0},
    {"-XOS", Shift<&CheckedCell::x>, 1},
    {"-YOS", Shift<&CheckedCell::y>, 1},
    {"-NB", RequireCellOnMap<CheckedCell>, 0},
    {"-EMPTY", RequireCellEmpty<CheckedCell>, 0},
};

constexpr ScriptOptionRow<CheckedCell> kShiftOptions[] = {
    {"-XOS", Shift<&CheckedCell::x>, 1},
    {"-YOS", Shift<&CheckedCell::y>, 1},
};

}  // namespace

int ScriptCheckTile(CScriptCall& call) {
  if (!call.NeedWithPosition(1, 3)) return 0;
  CGame* game = call.game;
  int16_t px = 0, py = 0;
  int tagIndex = 0;
  if (!call.Position(1, &px, &py, &tagIndex)) return 0;
  CheckedCell cell;
  cell.x = px;
  cell.y = py;
  const int read = ReadScriptOptions(call, kCheckTileOptions, cell, tagIndex + 1);
  // Done means -NB or -EMPTY has ended the statement: that is a success without a jump, with the
  // incomplete state already set.
  if (read != kOptionNext) return read == kOptionDone ? 1 : 0;
  // A cell off the map reads as its edge's border shows it, never outside the cells.
  const int holds = (FitsField<uint16_t>(call.Int(0)) && GetTerrainIDAt(game, cell.x, cell.y) == call.UShort(0)) != cell.negate;
  return holds ? call.JumpToTag(call.Int(tagIndex)) : 1;
}

int ScriptCheckCollision(CScriptCall& call) {
  if (!call.Need(4)) return 0;
  if (strcmp(call.Text(0), "EMPTY") != 0) return call.Fail("Invalid type \"%s\"", call.Text(0));
  // A cell off the map is not empty, so it jumps just as an occupied one does.
  return IsCellEmpty(call.game, call.Int(1), call.Int(2)) ? 1 : call.JumpToTag(call.Int(3));
}

int ScriptCheckPCTerrainCollision(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const CGame* game = call.game;
  uint16_t tile = 0;
  if (!call.Name(0, &tile, "tile")) return 0;
  const uint16_t terrain = GetTileTerrain(game, tile);
  // The question is whether the active way of moving is blocked by this tile's terrain; no cell of
  // the map is looked at.
  return IsTerrainBlocked(game, terrain, ActiveMoveClass(game)) ? call.JumpToText(1) : 1;
}

int ScriptCheckPCTerrain(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const CGame* game = call.game;
  CheckedCell cell;
  cell.x = game->partyColumn;
  cell.y = game->partyRow;
  if (!ReadScriptOptions(call, kShiftOptions, cell, 2)) return 0;
  const uint16_t tile = GetTerrainIDAt(game, FitCode<int16_t>(cell.x), FitCode<int16_t>(cell.y));
  const int terrain = ParseTerrainType(call.Arg(0));
  return GetTileTerrain(game, tile) == terrain ? call.JumpToTag(call.Int(1)) : 1;
}
