#include "script/commands/picture_commands.h"

#include <cstring>
#include <new>

#include "display/overhead/map_display.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/game/picture_view.h"

namespace {

// The current tile at the screen cell that shows map cell (x, y).
void TileAtMapCell(CMDisplay* display, int x, int y, uint16_t tile) {
  if (display) display->SetScreenTileAtMap(x, y, tile);
}

}  // namespace

int ScriptDrawTiles(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  CMDisplay* display = game->overhead;
  uint16_t tile = 0;
  int redraw = 1;
  for (int index = 0; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-PC") == 0) {
      if (game->viewLocked) TileAtMapCell(display, game->partyColumn, game->partyRow, tile);
      else if (display) display->SetScreenTileRel(0, 0, tile);
    } else if (strcmp(word, "-MPOS") == 0) {
      if (!call.TakeOptionValues(&index, "-MPOS", 2)) return 0;
      TileAtMapCell(display, call.Int(index - 1), call.Int(index), tile);
    } else if (strcmp(word, "-SPOS") == 0) {
      if (!call.TakeOptionValues(&index, "-SPOS", 2)) return 0;
      if (display) display->SetScreenTileRel(call.Int(index - 1), call.Int(index), tile);
    } else if (strcmp(word, "-TARGET") == 0) {
      TileAtMapCell(display, game->scriptTargetX, game->scriptTargetY, tile);
    } else if (strcmp(word, "-NOREDRAW") == 0) {
      redraw = 0;
    } else {
      tile = call.UShort(index);
    }
  }
  if (redraw && display && !display->FullRedraw()) return call.Fail("Could not redraw");
  return 1;
}

int ScriptImage(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const char* file = call.Text(0);
  if (strcmp(file, "DONE") == 0) {
    // Nothing shown: there is no picture to put away, and the map was never left.
    if (!game->pictureImage || !CloseImage(game, game->pictureImage)) {
      TDPrintLine("SCRIPT ERROR (Image/DONE): Set to normal display failed");
      return call.FailQuiet();
    }
    delete game->pictureImage;
    game->pictureImage = nullptr;
    return 1;
  }
  if (!game->pictureImage) game->pictureImage = new (std::nothrow) CBArray();
  if (!game->pictureImage) return call.Fail("Set not create image object");
  if (!ShowImage(game, file, game->pictureImage)) return call.Fail("Could not display %s", file);
  return 1;
}
