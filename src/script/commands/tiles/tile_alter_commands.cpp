/*
 * Writes tile IDs straight into the map's cell array and changes the tile the party is drawn with.
 * The fill and replace commands first gather two corners into a rectangle, then check them against
 * the map, then resolve the tile names, and write last. That order matters: the writing loops
 * index the array without a bounds test, and a statement that fails in any earlier step leaves the
 * cells as they were. A changed map asks for a redraw once, after the whole rectangle.
 */
#include <cstring>

#include "gamedata/character/character.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/objects/objects.h"
#include "script/commands/tiles/map_cells.h"
#include "script/commands/tiles/tile_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/objects/object_tiles.h"
#include "world/party/party_place.h"

namespace {

// Both corners belong to the rectangle, so 3,4 to 3,4 is one cell and 3,4 to 5,4 is three.
struct CCellRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Every cell of the rectangle (none when a corner lies before the other)
// gets the tile; with overlay, the display's overlay map too.
void FillRect(CGame* game, const CCellRect& rect, uint16_t tile, int overlay) {
  // Both corners must already lie on the map, since the index is not tested here. Cells are stored
  // row by row: on a map 20 wide, column 3 of row 2 is index 2 * 20 + 3 = 43.
  for (int y = rect.y1; y <= rect.y2; ++y)
    for (int x = rect.x1; x <= rect.x2; ++x) {
      game->mapTiles[y * game->mapWidth + x] = tile;
      if (overlay) SetOverlayTileBoth(game, x, y, tile);
    }
  RequestRedraw(game);
}

// The commands that write cells ask this first, because they use mapTiles afterwards without a
// null test.
int HasMap(const CScriptCall& call) { return call.game->map && call.game->mapTiles; }

// One coordinate of CAlterTiles: a number, never an option in its place.
int ReadCornerCoordinate(CScriptCall& call, int index, int column, int* out) {
  // Without this test a misplaced option such as -OL would read as 0 and be taken for column or
  // row 0. A negative number passes here and is refused by the range check below.
  if (IsOptionWord(call.Arg(index)))
    return call.Fail("Arg must be %s coordinate, invalid: %s", column ? "X" : "Y", call.Text(index));
  *out = call.Int(index);
  return column ? CheckMapColumn(call, nullptr, *out) : CheckMapRow(call, nullptr, *out);
}

// The corners of CAlterTiles, with *next the first option.
int ReadCAlterRect(CScriptCall& call, CCellRect* rect, int* next) {
  CGame* game = call.game;
  const char* word = call.Text(1);
  // Either word stands for a single cell, taken from the game as it is. It is not range-checked
  // here; ScriptCAlterTiles does that once the options are read, or clamps it after an -OFFSET.
  if (strcmp(word, "PC") == 0 || strcmp(word, "TARGET") == 0) {
    const int pc = word[0] == 'P';
    rect->x1 = rect->x2 = pc ? game->partyColumn : game->scriptTargetX;
    rect->y1 = rect->y2 = pc ? game->partyRow : game->scriptTargetY;
    *next = 2;
    return 1;
  }
  if (!call.Need(3)) return 0;
  if (!ReadCornerCoordinate(call, 1, 1, &rect->x1) || !ReadCornerCoordinate(call, 2, 0, &rect->y1)) return 0;
  rect->x2 = rect->x1;
  rect->y2 = rect->y1;
  *next = 3;
  // The second corner is optional. When the words end here or an option follows, the rectangle
  // stays one cell and option reading starts at word 3.
  if (call.Count() < 4 || IsOptionWord(call.Arg(3))) return 1;
  // A number in fourth place promises a full second corner, so its row must be there too.
  if (!call.Need(5)) return 0;
  rect->x2 = call.Int(3);
  rect->y2 = call.Int(4);
  *next = 5;
  // Written corners are checked before any -OFFSET is applied: on a map 20 wide, column 25 fails
  // here even if the offset would bring it back to 15.
  return CheckMapColumn(call, nullptr, rect->x2) && CheckMapRow(call, nullptr, rect->y2);
}

struct CAlterOptions {
  CCellRect rect;
  int offset = 0;
  int overlay = 0;
};

// -OFFSET dx dy [dx2 dy2]: the second pair moves the far corner on its own.
int ReadOffset(CAlterOptions& o, CScriptOption& option) {
  CScriptCall& call = option.call;
  const int dx = option.Int(0), dy = option.Int(1);
  // With one pair both corners move alike and the rectangle keeps its size. A second pair changes
  // the size: 2 to 4 with dx 1 and dx2 3 becomes 3 to 7.
  int dx2 = dx, dy2 = dy;
  // A third word that is no option starts the second pair, so a negative dx2 is accepted, and its
  // dy2 must then follow.
  if (option.At(2) < call.Count() && !IsOptionWord(call.Arg(option.At(2)))) {
    if (option.At(3) >= call.Count()) return call.Underrun(option.word);
    dx2 = option.Int(2);
    dy2 = option.Int(3);
    // The option's row declares two arguments; the optional pair is reported on top of them, so
    // that reading goes on behind it.
    option.extra = 2;
  }
  // The shift is added to the current corners, so several -OFFSET options in one statement add up.
  AddToField(o.rect.x1, dx);
  AddToField(o.rect.y1, dy);
  AddToField(o.rect.x2, dx2);
  AddToField(o.rect.y2, dy2);
  // Tells ScriptCAlterTiles to clamp corners off the map instead of refusing them.
  o.offset = 1;
  return kOptionNext;
}

constexpr ScriptOptionRow<CAlterOptions> kCAlterOptions[] = {
    {"-OFFSET", ReadOffset, 2},
    {"-OL", SetOptionFlag<&CAlterOptions::overlay>, 0},
};

constexpr ScriptOptionRow<int> kPCTileOptions[] = {{"-SETDEF", RaiseScriptFlag, 0}};

}  // namespace

int ScriptAlterTiles(CScriptCall& call) {
  if (!call.Need(3)) return 0;
  if (!HasMap(call)) return call.Fail("No map");
  CCellRect rect;
  rect.x1 = call.Int(1);
  if (!CheckMapColumn(call, nullptr, rect.x1)) return 0;
  rect.y1 = call.Int(2);
  if (!CheckMapRow(call, nullptr, rect.y1)) return 0;
  // A missing end coordinate repeats its start, each axis on its own: with x1 2, y1 5 and x2 6 but
  // no y2, columns 2 to 6 of row 5 are filled.
  rect.x2 = call.Count() > 3 ? call.Int(3) : rect.x1;
  if (!CheckMapColumn(call, nullptr, rect.x2)) return 0;
  rect.y2 = call.Count() > 4 ? call.Int(4) : rect.y1;
  if (!CheckMapRow(call, nullptr, rect.y2)) return 0;
  uint16_t tile = 0;
  if (!call.Name(0, &tile, "tile")) return 0;
  FillRect(call.game, rect, tile, 0);
  return 1;
}

int ScriptCAlterTiles(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  if (!HasMap(call)) return call.Fail("No map");
  CGame* game = call.game;
  CAlterOptions o;
  CCellRect& rect = o.rect;
  int next = 0;
  if (!ReadCAlterRect(call, &rect, &next)) return 0;
  if (!ReadScriptOptions(call, kCAlterOptions, o, next)) return 0;
  // Shifted corners are pulled to the nearest edge. On a map 20 wide, columns 15 to 18 moved by 4
  // become 19 to 22 and end as column 19 alone.
  if (o.offset) {
    rect.x1 = Clamp(rect.x1, 0, game->mapWidth - 1);
    rect.x2 = Clamp(rect.x2, 0, game->mapWidth - 1);
    rect.y1 = Clamp(rect.y1, 0, game->mapHeight - 1);
    rect.y2 = Clamp(rect.y2, 0, game->mapHeight - 1);
  } else if (!CheckMapColumn(call, nullptr, rect.x1) || !CheckMapRow(call, nullptr, rect.y1) ||
             !CheckMapColumn(call, nullptr, rect.x2) || !CheckMapRow(call, nullptr, rect.y2)) {
    // The script target may name any cell; a cell off the map is refused.
    return 0;
  }
  uint16_t tile = 0;
  if (!call.Name(0, &tile, "tile")) return 0;
  FillRect(game, rect, tile, o.overlay);
  return 1;
}

int ScriptReplaceTile(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  if (!HasMap(call)) return call.Fail("No map");
  CGame* game = call.game;
  const int width = game->mapWidth, height = game->mapHeight;
  CCellRect rect;
  // Corners left out widen the area to the map's edges, so the two tile names by themselves cover
  // the whole map.
  rect.x1 = call.Count() > 2 ? call.Int(2) : 0;
  rect.y1 = call.Count() > 3 ? call.Int(3) : 0;
  rect.x2 = call.Count() > 4 ? call.Int(4) : width - 1;
  rect.y2 = call.Count() > 5 ? call.Int(5) : height - 1;
  if (rect.x1 < 0 || rect.x1 >= width) return call.Fail("Start X %d out of range (width %d)", rect.x1, width);
  if (rect.y1 < 0 || rect.y1 >= height) return call.Fail("Start Y %d out of range (height %d)", rect.y1, height);
  if (rect.x2 < 0 || rect.x2 >= width) return call.Fail("End X %d out of range (width %d)", rect.x2, width);
  // Reversed corners are an error here, whereas FillRect just draws nothing for them.
  if (rect.x2 < rect.x1) return call.Fail("End X %d less than start X %d", rect.x2, rect.x1);
  if (rect.y2 < 0 || rect.y2 >= height) return call.Fail("End Y %d out of range (height %d)", rect.y2, height);
  if (rect.y2 < rect.y1) return call.Fail("End Y %d less than start Y %d", rect.y2, rect.y1);
  uint16_t from = 0, to = 0;
  if (!call.Name(0, &from, "tile") || !call.Name(1, &to, "tile")) return 0;
  // Each cell is visited once and compared with its value at that moment, so a cell just changed
  // is not looked at again.
  for (int y = rect.y1; y <= rect.y2; ++y)
    for (int x = rect.x1; x <= rect.x2; ++x)
      if (game->mapTiles[y * width + x] == from) game->mapTiles[y * width + x] = to;
  RequestRedraw(game);
  return 1;
}

int ScriptAlterPCTile(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  CGame* game = call.game;
  int setDef = 0;
  if (!ReadScriptOptions(call, kPCTileOptions, setDef, 1)) return 0;
  CGPC* pc = game->activeChar;
  if (!pc) return call.Fail("No active character");
  // BASE keeps this starting value; any other word must resolve to a tile.
  uint16_t tile = pc->baseTile;
  if (strcmp(call.Text(0), "BASE") != 0 && !call.Name(0, &tile, "tile")) return 0;
  // The demo's turn scripts give the party its tile after every turn, most
  // often the one it already has: the map is drawn again only for a change.
  const int16_t drawnBefore = game->partyIcon;
  // The comparison uses partyIcon as it stands after the call, not the requested tile, so a call
  // that leaves it unchanged causes no redraw.
  SetPartyIcon(game, tile);
  int changed = game->partyIcon != drawnBefore;
  if (setDef && pc->body && pc->body->def) {
    // Compared before the assignment below; the other way round the two would be equal and the
    // change would go unnoticed.
    changed |= pc->body->def->head.tile != tile;
    pc->body->def->head.tile = tile;
  }
  if (changed) RequestRedraw(game);
  return 1;
}
