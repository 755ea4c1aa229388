// The game's start: the displays handed over by the UI, the new game's
// character, StartGame and ChangeMap.
#include <cstdio>
#include <memory>
#include <new>

#include "display/first_person/first_person_display.h"
#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "world/game/game.h"
#include "world/game/game_hooks.h"
#include "world/game/map_view.h"
#include "world/maps/map_entry.h"
#include "world/party/pc_loading.h"
#include "world/party/status_panel.h"
#include "world/turns/map_triggers.h"

int CGame::SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar,
                           CTextDisplay* partyDisplay) {
  mainText = main;
  fullScreenText = fullScreen;
  sidebarText = sidebar;
  partyText = partyDisplay;
  if (mainText) mainText->SetAutoPause(textPause);
  return 1;
}

int CGame::SetFPDisplay(CMVDisplay* display) {
  firstPerson = display;
  firstPersonTiles = display ? display->GetVTileSet() : nullptr;
  return 1;
}

int CGame::SetViewMapDisplay(CMDisplay* display, CTileSet* fpTiles) {
  viewMap = display;
  viewMapTiles = display ? display->GetTileSet() : nullptr;
  viewMapFrames = display ? display->GetFrameSet() : nullptr;
  viewMapFPTiles = fpTiles;
  if (display) display->SetAnimate(viewMapAnimate);
  return 1;
}

int CGame::SetViewMapAnimation(CBArraySet* fpFrames, int x, int y, int width, int height) {
  viewMapFPFrames = fpFrames;
  keptViewMapArea[0] = static_cast<int16_t>(width);
  keptViewMapArea[1] = static_cast<int16_t>(height);
  keptViewMapArea[2] = static_cast<int16_t>(x);
  keptViewMapArea[3] = static_cast<int16_t>(y);
  keptAreaDisplayType = 2;
  return 1;
}

int CGame::SetPictureView(CScreenImage* image) {
  pictureView = image;
  return 1;
}

int CGame::NewGameDChar() {
  char path[64];
  snprintf(path, sizeof path, "DATA%d\\pc.dat", dataSet);
  if (!CreatePCFromFile(this, path)) {
    TDPrintLine("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  mapEntryReason = 2;
  return 1;
}

int CGame::StartGame() {
  if (!overhead) {
    TDPrintLine("ERROR: Map display undefined");
    return 0;
  }
  partyDrawn = 1;
  if (!map) {
    itemSecurity = 0;
    if (!LoadGameMap(this, static_cast<uint16_t>(startMap))) return 0;
  }
  if (activeChar && activeChar->body) {
    activeChar->body->head.x = static_cast<int16_t>(partyColumn);
    activeChar->body->head.y = static_cast<int16_t>(partyRow);
    activeChar->body->head.facing = partyFacing;
  }
  DrawStatusPanel(this);
  UpdatePartyDisplay(this);
  if (mapGameData && mapGameData->startScript) RunScriptByID(this, mapGameData->startScript, kScriptTypeStart);
  CheckRunTurnScript(this);
  if (!RedrawAll()) return 0;
  cheatMode = 0;
  playing = 1;
  CheckActiveBodyTriggers(this);
  if (dark) TDPrintLine("IT'S DARK!");
  creaturesSkipTurn = 0;
  if (CheckPartyDead(this)) return ShowPartyDeath(this);
  ResumeTurnAndPrompt(this);
  return 1;
}

int CGame::ChangeMap(uint16_t mapID) {
  itemSecurity = 0;
  if (!LoadGameMap(this, mapID)) return 0;
  if (mapGameData && mapGameData->startScript) RunScriptByID(this, mapGameData->startScript, kScriptTypeStart);
  return RedrawAll();
}

int CGame::Refresh() {
  SetMapDisplayMode(this);
  int result = RedrawAll();
  DrawStatusPanel(this);
  return result;
}
