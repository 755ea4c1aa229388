// The view map shown, redrawn and closed.
#include "world/game/view/view_map.h"

#include <cstdint>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"

namespace {
// VMTYPE: 1 and 2 show the view map on first-person maps with the tiles it
// has; 2 also keeps it off overhead maps.
constexpr uint8_t kViewMapTypeFirstPersonOnly = 2;

CBArray* ActiveOverlayMap(const CGame* game) {
  if (game->displayType == kDisplayFirstPerson) return game->firstPerson ? game->firstPerson->GetOverlayMap() : nullptr;
  return game->overhead ? game->overhead->GetOverlayMap() : nullptr;
}

// The view map never owns the overlay map it shows: it is the active display's.
void GiveBackOverlay(CGame* game) {
  game->viewMap->DropOverlayMap();
  game->viewMap->Clear();
}
}  // namespace

int CanShowViewMap(const CGame* game) {
  if (!game || !game->viewMap) return 0;
  if (game->displayType == kDisplayFirstPerson)
    return game->viewMapType == 1 || game->viewMapType == kViewMapTypeFirstPersonOnly || game->viewMapFPTiles;
  return game->viewMapType != kViewMapTypeFirstPersonOnly;
}

int ShowViewMap(CGame* game) {
  if (!game || !game->viewMap) return 0;
  CMDisplay* view = game->viewMap;
  // Whatever it showed last is not its own to free when the map changes.
  view->DropOverlayMap();
  int ok = game->map && view->SetMap(game->map);
  if (ok) {
    view->SetPosByFraction(0.5, 0.5);
    view->SetOverlayMap(ActiveOverlayMap(game));
    game->ClearDisplay();
    ok = RedrawViewMap(game);
  }
  if (!ok) {
    GiveBackOverlay(game);
    SetMapDisplayMode(game);
    RequestRedraw(game);
    return 0;
  }
  if (game->ui) game->ui->uiMode = kUIModeViewMap;
  return 1;
}

int RedrawViewMap(CGame* game) {
  if (!game || !game->viewMap) return 0;
  CMDisplay* view = game->viewMap;
  int ok = view->CreateSTMap();
  if (ok && game->viewMapCharTile != 0 && (game->partyDrawn || game->cheatMode))
    PutTileAtMapCell(view, game->partyColumn, game->partyRow, FitCode<uint16_t>(game->viewMapCharTile));
  ok = ok && view->CreateSFMap();
  if (ok) ok = view->GetFSBMode() ? view->RenderFSBuffer() && view->DisplayFSBuffer() : view->DisplayFrames();
  if (!ok) {
    TDPrintLine("ERROR: Could not redraw");
    return 0;
  }
  return 1;
}

int VMSetAltDisplay(CGame* game) {
  if (!game || !game->viewMap) return 0;
  if (game->keptAreaDisplayType != game->displayType) return 1;
  CMDisplay* view = game->viewMap;
  int columns = 0, rows = 0, x = 0, y = 0;
  view->GetSize(&columns, &rows);
  view->GetScreenPos(&x, &y);
  int16_t* kept = game->keptViewMapArea;  // width, height, window x, window y
  const int takenColumns = kept[0], takenRows = kept[1], takenX = kept[2], takenY = kept[3];
  kept[0] = FitCode<int16_t>(columns);
  kept[1] = FitCode<int16_t>(rows);
  kept[2] = FitCode<int16_t>(x);
  kept[3] = FitCode<int16_t>(y);
  // The area now kept belongs to the other display.
  game->keptAreaDisplayType = game->displayType == kDisplayFirstPerson ? kDisplayOverhead : kDisplayFirstPerson;
  if (!view->SetArea(takenX, takenY, takenColumns, takenRows, 0)) {
    TDPrintLine("ERROR (VMSetAltDisplay): Reinit failed");
    return 0;
  }
  return 1;
}

int SetViewMapForDisplayType(CGame* game) {
  if (!game || !game->viewMap || !game->viewMapTiles || !game->viewMapFPTiles) return 1;
  if (game->viewMapType == 1 || game->viewMapType == kViewMapTypeFirstPersonOnly) return 1;
  if (game->viewMapFPFrames) VMSetAltDisplay(game);
  const int firstPerson = game->displayType == kDisplayFirstPerson;
  CTileSet* tiles = firstPerson ? game->viewMapFPTiles : game->viewMapTiles;
  // VMA tiles without frames of their own are drawn with the view map's.
  CBArraySet* frames = firstPerson && game->viewMapFPFrames ? game->viewMapFPFrames : game->viewMapFrames;
  if (!game->viewMap->SetTileSet(tiles, frames)) {
    TDPrintLine("ERROR: Could not set view map tileset");
    return 0;
  }
  return 1;
}

int CloseViewMap(CGame* game) {
  if (!game) return 1;
  if (game->viewMap) GiveBackOverlay(game);
  SetMapDisplayMode(game);
  return 1;
}
