/*
 * Sets single tiles on the overhead map and shows or puts away a full picture. For tiles, the
 * words of the statement run from left to right over one TileDrawing: a plain word sets the
 * current tile, the cell options after it place that tile, and one redraw follows at the end. A
 * picture is held in the game's pictureImage from the first showing until DONE closes and frees
 * it.
 */
#include "script/commands/picture_commands.h"

#include <cstring>
#include <new>

#include "display/overhead/map_display.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/game/view/picture_view.h"

namespace {

// The current tile at the screen cell that shows map cell (x, y).
void TileAtMapCell(CMDisplay* display, int x, int y, uint16_t tile) {
  // Without an overhead display the tile options do nothing, and the command still succeeds.
  if (display) display->SetScreenTileAtMap(x, y, tile);
}

// DrawTiles: each word that is no option is the tile the cells after it get.
struct TileDrawing {
  CGame* game = nullptr;
  CMDisplay* display = nullptr;
  // Stays in force until the next plain word, so a tile has to come before its cells.
  uint16_t tile = 0;
  int redraw = 1;
};

int DrawAtParty(TileDrawing& d, CScriptOption&) {
  // A locked view need not follow the party, so its cell is given in map coordinates; otherwise
  // the party is at relative cell 0, 0.
  if (d.game->viewLocked) TileAtMapCell(d.display, d.game->partyColumn, d.game->partyRow, d.tile);
  else if (d.display) d.display->SetScreenTileRel(0, 0, d.tile);
  return kOptionNext;
}

int DrawAtMapCell(TileDrawing& d, CScriptOption& option) {
  TileAtMapCell(d.display, option.Int(0), option.Int(1), d.tile);
  return kOptionNext;
}

int DrawAtScreenCell(TileDrawing& d, CScriptOption& option) {
  if (d.display) d.display->SetScreenTileRel(option.Int(0), option.Int(1), d.tile);
  return kOptionNext;
}

int DrawAtTarget(TileDrawing& d, CScriptOption&) {
  TileAtMapCell(d.display, d.game->scriptTargetX, d.game->scriptTargetY, d.tile);
  return kOptionNext;
}

int TakeTile(TileDrawing& d, CScriptOption& option) {
  // The word itself is the value, so it is read at the option's own index and the row counts no
  // arguments.
  return option.call.Name(option.index, &d.tile, "tile") ? kOptionNext : kOptionFailed;
}

constexpr ScriptOptionRow<TileDrawing> kDrawOptions[] = {
    {"-PC", DrawAtParty, 0},
    {"-MPOS", DrawAtMapCell, 2},
    {"-SPOS", DrawAtScreenCell, 2},
    {"-TARGET", DrawAtTarget, 0},
    {"-NOREDRAW", SetOptionFlag<&TileDrawing::redraw, 0>, 0},
    {kScriptAnyWord, TakeTile, 0},
};

}  // namespace

int ScriptDrawTiles(CScriptCall& call) {
  TileDrawing d;
  d.game = call.game;
  d.display = call.game->overhead;
  if (!ReadScriptOptions(call, kDrawOptions, d)) return 0;
  // Redraws once after all the cells are set. A failed option returns before this.
  if (d.redraw && d.display && !d.display->FullRedraw()) return call.Fail("Could not redraw");
  return 1;
}

int ScriptImage(CScriptCall& call) {
  CGame* game = call.game;
  const char* file = call.Text(0);
  if (strcmp(file, "DONE") == 0) {
    // Nothing shown: there is no picture to put away, and the map was never left.
    if (!game->pictureImage || !CloseImage(game, game->pictureImage)) {
      TDPrintLine("SCRIPT ERROR (Image/DONE): Set to normal display failed");
      return call.FailQuiet();
    }
    // Freed only after closing has worked, so a failed DONE keeps the picture for another try.
    delete game->pictureImage;
    game->pictureImage = nullptr;
    return 1;
  }
  // A second picture without DONE in between reuses the same object.
  if (!game->pictureImage) game->pictureImage = new (std::nothrow) CBArray();
  if (!game->pictureImage) return call.Fail("Set not create image object");
  if (!ShowImage(game, file, game->pictureImage)) return call.Fail("Could not display %s", file);
  return 1;
}
