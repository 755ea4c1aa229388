// A game's start and end on the UI side: InitGame builds the per-game
// objects in their order, FreeGame takes them apart, StartGame hands over to
// the game object; Quit and SaveExists.
#include <new>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "display/maps/screen_image.h"
#include "display/maps/tile.h"
#include "display/overhead/map_display.h"
#include "framework/containers/array_set.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "ui/game_ui.h"
#include "ui/keymap.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"

namespace {

// Gives 0 by 0 when there is no frame set, so callers that divide by the size must check it first.
void CellSize(const CBArraySet* frames, int* width, int* height) {
  int bytes = 0;
  *width = *height = 0;
  if (frames) frames->GetSize(width, height, &bytes);
}

constexpr int kViewMapCells = 64;
constexpr int kScreenImageWidth = 258;  // units, times SCALE pixels
constexpr int kScreenImageHeight = 128;

// Takes the pointer by reference and nulls it, so a second call does nothing and later null checks
// hold.
template <class T>
void DeleteOwned(T*& object) {
  delete object;
  object = nullptr;
}

void FreeVectorSets(CVPIList*& tiles, CVPIList*& frames) {
  if (tiles) FreeVTileSet(tiles);
  if (frames) FreeVFrameSet(frames);
  tiles = frames = nullptr;
}

}  // namespace

// Builds in order of need: tile sets, map display, game, then the displays that attach to the
// game. A required step that fails breaks out of the one-pass loop to the shared failure path at
// the end; optional displays only go missing.
int CGameUI::InitGame() {
  TDSwitch(mainDisplay_.get());
  mainDisplay_->Clear();
  // A game that already exists is kept and only its text paging is set up again; nothing is
  // rebuilt.
  if (game_) {
    mainDisplay_->SetPauseLinesFromRows();
    game_->ResumeTextPause();
    return 1;
  }
  TDPrint("Initializing game ... ");
  const int dataSet = config_.dataSet;
  int ok = 0;
  do {
    if (!StartGameTimer(config_.timerPeriod)) {
      TDPrintLine("ERROR: Failed to set game timer");
      break;
    }
    // Set only after the timer has started, so FreeGame stops it only when it runs.
    gameTimerOn_ = 1;
    if (!LoadScenarioFSTS(&tiles_, &frames_, dataSet, nullptr)) {
      TDPrintLine("ERROR: Failed to create frame set and/or tile set");
      break;
    }
    int tileWidth = 0, tileHeight = 0;
    // The cell size comes from the loaded frames, so this must follow the load and precede the
    // positioning.
    CellSize(frames_, &tileWidth, &tileHeight);
    TileRationScale(tileWidth, tileHeight);
    SetPosition(tileWidth, tileHeight);
    // A scale of 0 means the same as the main scale. It is settled here because the two displays
    // made further down multiply by it.
    if (config_.fpScale == 0) config_.fpScale = config_.scale;
    if (config_.vmScale == 0) config_.vmScale = config_.scale;

    overhead_ = new (std::nothrow) CMDisplay();
    if (!overhead_ ||
        !overhead_->SetArea(config_.screenPosX, config_.screenPosY, config_.screenSizeX, config_.screenSizeY,
                            config_.scale) ||
        !overhead_->SetTileSet(tiles_, frames_) || (config_.fsDraw && !overhead_->SetFSBMode(1)))
      break;
    overhead_->SetAnimRate(config_.ohAnimFreq);

    if (!CreateTextSidebar()) TDPrintLine("ERROR: Failed to create text sidebar");
    TextAutoPosition(tileHeight);
    TDSBAutoPosition();
    TextAutoSize();

    // The map display must be complete by now, since the game's Init receives it.
    game_ = new (std::nothrow) CGame();
    if (!game_ || !game_->Init(control_.get(), overhead_, FitCode<uint16_t>(dataSet))) break;
    if (IsPartyAllowed(game_)) {
      if (PDispSetup()) {
        TDPDispAutoAdjust();
        SetPartyDisplayOn(game_, partyDisplayShown_);
      } else {
        TDPrintLine("ERROR: Failed to create party display");
      }
    }
    game_->SetTextDisplays(mainDisplay_.get(), fsDisplay_.get(), sidebar_.get(), partyDisplay_.get());

    // These three follow the game because each attaches its display to it. Their results are not
    // tested: the game starts without a view that could not be made.
    CreateFPEngine();
    CreateVMDisplay();
    CreateScreenImage();

    // The lists stay in owning pointers until the load has succeeded; after the release FreeGame
    // deletes them.
    KeyDefListPtr unused, overrides;
    if (!LoadKeyMapLists(dataSet, &unused, &overrides)) break;
    unusedKeys_ = unused.release();
    overrideKeys_ = overrides.release();

    if (loadName_) {
      UpdateAllocString(&game_->loadedSaveName, loadName_);
      UpdateAllocString(&game_->saveName, loadName_);
    }
    ok = 1;
  } while (false);

  if (ok) {
    TDPrintLine("Done");
    return 1;
  }
  TDPrintLine("ERROR: Failed to initialize game");
  // Also takes apart a half-built game, as members not reached yet are null and are skipped.
  FreeGame();
  PressAnyKey();
  TDSwitch(fsDisplay_.get());
  return 0;
}

void CGameUI::FreeGame() {
  if (gameTimerOn_) {
    StopGameTimer();
    gameTimerOn_ = 0;
  }
  // The game goes before the displays it was given. With game_ null, the Destroy methods below
  // skip their detaching step.
  DeleteOwned(game_);
  // The current text display is moved to the main one before its object is freed, or later output
  // would go to a deleted display.
  if (TDGetCurrent() == sidebar_.get()) TDSetCurrent(mainDisplay_.get());
  sidebar_.reset();
  if (TDGetCurrent() == partyDisplay_.get()) TDSetCurrent(mainDisplay_.get());
  partyDisplay_.reset();
  DeleteOwned(overhead_);
  DeleteOwned(tiles_);
  DeleteOwned(frames_);
  DestroyFPEngine();
  DestroyVMDisplay();
  DeleteOwned(unusedKeys_);
  DeleteOwned(overrideKeys_);
}

int CGameUI::StartGame() {
  if (!game_ || !game_->StartGame()) {
    TDPrintLine("ERROR: Failed to start game");
    return 0;
  }
  return 1;
}

// Gives 1 on every path. A save that does not succeed or an unconfirmed quit returns the player to
// the next command.
int CGameUI::Quit(int save) {
  if (!game_) return 1;
  TDPrintLine(save ? "QUIT AND SAVE" : "QUIT");
  if (save && !game_->AskSaveGame()) {
    TDPrintLine("The quit was cancelled because the game could not be saved.");
    game_->NextCommand();
    return 1;
  }
  if (ConfirmQuit()) PostQuit();
  else game_->NextCommand();
  return 1;
}

int CGameUI::SaveExists() const {
  const auto dataSet = FitCode<uint16_t>(config_.dataSet);
  return FileExists(FormatDefaultSaveDir(dataSet).c_str()) &&
         FileExists(FormatSaveFilePath(dataSet, GetPCFileName()).c_str());
}

int CGameUI::CreateFPEngine() {
  if (!LoadVFSetVTSet(&fpTiles_, &fpFrames_, config_.dataSet)) return 0;
  fpDisplay_ = new (std::nothrow) CMVDisplay();
  int ok = fpDisplay_ && LoadCVMDisplayConfig(fpDisplay_, config_.dataSet);
  // At fpScale 2 the default size asks for a position for 512 by 256 pixels.
  if (ok) {
    // The picture is made with the area; until then the default size.
    fpImageWidth_ = 256, fpImageHeight_ = 128;
    if (const CBArray* image = fpDisplay_->GetImage()) {
      int bytes = 0;
      image->GetSize(&fpImageWidth_, &fpImageHeight_, &bytes);
    }
    int x = 0, y = 0;
    ok = GetDisplayPosition(&x, &y, config_.fpScale * fpImageWidth_, config_.fpScale * fpImageHeight_) &&
         fpDisplay_->SetArea(x, y, config_.fpScale) && fpDisplay_->SetTileSet(fpTiles_, fpFrames_);
    if (ok) {
      fpDisplay_->SetAnimRate(config_.fpAnimFreq);
      // Handed to the game only when area and tile set are in place, so it gets no half-made
      // display.
      if (game_) game_->SetFPDisplay(fpDisplay_);
    }
  }
  if (!ok) {
    TDPrintLine("ERROR: Could not create FP engine");
    DestroyFPEngine();
    return 0;
  }
  return 1;
}

int CGameUI::CreateVMDisplay() {
  if (!LoadScenarioFSTS(&vmTiles_, &vmFrames_, config_.dataSet, "VM")) return 0;
  int tileWidth = 0, tileHeight = 0;
  CellSize(vmFrames_, &tileWidth, &tileHeight);
  int x = 0, y = 0;
  vmDisplay_ = new (std::nothrow) CMDisplay();
  if (!vmDisplay_ ||
      !GetDisplayPosition(&x, &y, config_.vmScale * kViewMapCells * tileWidth,
                          config_.vmScale * kViewMapCells * tileHeight) ||
      !vmDisplay_->SetArea(x, y, kViewMapCells, kViewMapCells, config_.vmScale) ||
      !vmDisplay_->SetTileSet(vmTiles_, vmFrames_) || !vmDisplay_->SetFSBMode(1)) {
    DestroyVMDisplay();
    return 0;
  }
  vmDisplay_->SetAnimRate(config_.vmAnimFreq);
  // The animation frames are loaded only if their tiles were. Without both, the view map still
  // works and the result is 1.
  if (LoadScenarioTS(&vmaTiles_, config_.dataSet, "VMA")) LoadScenarioFS(&vmaFrames_, config_.dataSet, "VMA");
  if (!game_ || !game_->SetViewMapDisplay(vmDisplay_, vmaTiles_)) return 0;
  if (!vmaFrames_ || !vmaTiles_) return 1;
  int vmaWidth = 0, vmaHeight = 0;
  CellSize(vmaFrames_, &vmaWidth, &vmaHeight);
  // Guards the divisions below against an empty frame set.
  if (vmaWidth <= 0 || vmaHeight <= 0) return 1;
  // Whole animation cells only: with 8-pixel tiles and 48-pixel cells, 512 / 48 gives 10 across,
  // and the position is asked for 480 pixels, not 512.
  const int across = kViewMapCells * tileWidth / vmaWidth, down = kViewMapCells * tileHeight / vmaHeight;
  if (!GetDisplayPosition(&x, &y, config_.vmScale * across * vmaWidth, config_.vmScale * down * vmaHeight)) return 0;
  return game_->SetViewMapAnimation(vmaFrames_, x, y, across, down);
}

int CGameUI::CreateScreenImage() {
  // FreeGame leaves the screen image alone, so one from an earlier game is deleted here first.
  DestroyScreenImage();
  int x = 0, y = 0;
  if (!GetDisplayPosition(&x, &y, kScreenImageWidth * config_.scale, kScreenImageHeight * config_.scale)) return 0;
  screenImage_ = new (std::nothrow) CScreenImage();
  if (!screenImage_) return 0;
  screenImage_->SetPos(x, y, config_.scale);
  if (game_) game_->SetPictureView(screenImage_);
  return 1;
}

// The game is made to let go of the display before it is deleted, but only if it still holds this
// one.
void CGameUI::DestroyFPEngine() {
  if (game_ && game_->firstPerson == fpDisplay_) game_->SetFPDisplay(nullptr);
  DeleteOwned(fpDisplay_);
  FreeVectorSets(fpTiles_, fpFrames_);
}

void CGameUI::DestroyVMDisplay() {
  if (game_ && game_->viewMap == vmDisplay_) game_->SetViewMapDisplay(nullptr, nullptr);
  // While shown, the view map holds the map display's overlay map, which is
  // not its own to free.
  if (vmDisplay_) vmDisplay_->DropOverlayMap();
  DeleteOwned(vmDisplay_);
  DeleteOwned(vmTiles_);
  DeleteOwned(vmFrames_);
  DeleteOwned(vmaTiles_);
  DeleteOwned(vmaFrames_);
}

void CGameUI::DestroyScreenImage() {
  if (game_ && game_->pictureView == screenImage_) game_->SetPictureView(nullptr);
  DeleteOwned(screenImage_);
}
