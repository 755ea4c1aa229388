// The map view front: the full redraw after a world change and the
// display-type dispatch of position, map, overlay and darkness.
#include "world/game/view/map_view.h"

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"
#include "world/party/party_map.h"
#include "world/turns/light.h"

namespace {

int RedrawOverhead(CGame* game) {
  CMDisplay* display = game->overhead;
  if (!display || !display->CreateSTMap()) return 0;
  // A split party's other members under the active one's icon.
  if (game->splitSlot != 0) DrawPartyIcons(game);
  if (game->partyDrawn) {
    // A locked or script-held view shows the party where it stands.
    if (game->partyDrawnAtCell || game->viewHeld)
      PutTileAtMapCell(display, game->partyColumn, game->partyRow, FitCode<uint16_t>(game->partyIcon));
    else if (!display->SetScreenTileRel(0, 0, FitCode<uint16_t>(game->partyIcon)))
      return 0;
  }
  if (!display->CreateSFMap()) return 0;
  if (game->visibility && !game->cheatMode) {
    if (game->viewLocked) display->ApplyViewBlockingAt(game->partyScreenColumn, game->partyScreenRow);
    else display->ApplyViewBlocking();
  }
  return display->RenderFSBuffer() && display->Display();
}

}  // namespace

int PutTileAtMapCell(CMDisplay* display, int column, int row, uint16_t tile) {
  if (!display) return 0;
  if (display->SetScreenTileAtMap(column, row, tile)) return 1;
  int screenColumn = 0, screenRow = 0;
  if (!display->MapToScreen(&screenColumn, &screenRow, column, row)) return 0;
  return display->SetScreenTile(screenColumn, screenRow, tile);
}

void RequestRedraw(CGame* game) { SetRedrawRequest(game, 1); }

void SetRedrawRequest(CGame* game, uint8_t value) {
  if (game) game->redrawNeeded = value;
}

int CGame::RedrawAll() {
  if (redrawDebug) TDPrintLine("RedrawAll");
  if (!displayActive) return 1;
  int ok = IsFirstPerson(this) ? (firstPerson && firstPerson->FullRedraw()) : RedrawOverhead(this);
  if (!ok) {
    TDPrintLine("ERROR: Could not redraw");
    return 0;
  }
  redrawNeeded = 0;
  return 1;
}

int CGame::ClearDisplay() {
  if (!displayActive) return 1;
  if (IsFirstPerson(this)) return firstPerson ? firstPerson->Clear() : 0;
  return overhead ? overhead->Clear() : 0;
}

int CGame::SetDisplayActive(int on) {
  if (on) {
    if (displayActive) return 1;
    displayActive = 1;
    return RedrawAll();
  }
  if (!displayActive) return 1;
  int result = ClearDisplay();
  displayActive = 0;
  return result;
}

int CGame::GetAnimation() const { return animate; }

void CGame::SetAnimationFlag(int value) { animate = value ? 1 : 0; }

void CGame::SetAnimation(int on) {
  const int animateMaps = on && animate;
  if (overhead) overhead->SetAnimate(animateMaps);
  if (firstPerson) firstPerson->SetAnimate(animateMaps);
  if (viewMap) viewMap->SetAnimate(animateMaps && viewMapAnimate);
}

void CGame::ResumeTextPause() {
  if (textPause && !cheatMode && mainText) mainText->SetAutoPause(1);
}

int SetViewPos(CGame* game, int column, int row) {
  if (!game) return 0;
  if (!IsFirstPerson(game)) return game->overhead ? game->overhead->SetPos(column, row) : 0;
  if (!game->firstPerson || !game->firstPerson->SetPos(column, row, game->partyFacing)) return 0;
  // The overhead display, bound to the same map, stays on the shown cell too
  // (unless a lock holds it), so what is worked out on its screen cells is
  // of the party's place.
  if (game->overhead && !game->viewLocked) game->overhead->SetPos(column, row);
  return 1;
}

namespace {

// The display takes the map even where its start lies outside it: the start
// is only a default that the arrival replaces, and it is refused where it is
// used (SetViewPos), not here.
template <class Display>
int BindDisplayMap(Display* display, CGMap* map) {
  return display && (display->SetMap(map) || (map && display->GetMap() == map));
}

}  // namespace

int SetDisplayMap(CGame* game, CGMap* map) {
  if (!game) return 0;
  int ok = 0;
  if (IsFirstPerson(game)) {
    // The overhead display is bound to the map in play in either view: the
    // screen lock and the screen cells worked out on it are of this map, and
    // it never keeps a map that has been left (and freed).
    ok = BindDisplayMap(game->firstPerson, map) && (!game->overhead || BindDisplayMap(game->overhead, map));
  } else {
    ok = BindDisplayMap(game->overhead, map);
  }
  if (ok) ForgetShownDark(game);
  return ok;
}

int CreateDisplayOverlayMap(CGame* game) {
  if (!game) return 0;
  if (IsFirstPerson(game)) return game->firstPerson && game->firstPerson->CreateOverlayMap();
  return game->overhead && game->overhead->CreateOverlayMap();
}

int MoveOverlayTile(CGame* game, int fromColumn, int fromRow, int toColumn, int toRow) {
  if (!game) return 0;
  if (IsFirstPerson(game))
    return game->firstPerson && game->firstPerson->MoveOverlayTile(fromColumn, fromRow, toColumn, toRow);
  return game->overhead && game->overhead->MoveOverlayTile(fromColumn, fromRow, toColumn, toRow);
}

int SetMapDisplayMode(CGame* game) {
  if (game && game->ui) game->ui->uiMode = IsFirstPerson(game) ? kUIModeFirstPerson : kUIModeOverhead;
  return 1;
}
