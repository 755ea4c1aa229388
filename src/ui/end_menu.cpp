// The end menu: opened after the command that ended the game (won, lost or
// given up), it stays until the player loads, restarts, leaves or quits.
#include <string>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/saves/save_area.h"
#include "platform/key_codes.h"
#include "ui/game_ui.h"
#include "world/game/game.h"

namespace {

enum class [[nodiscard]] CEndChoice { kStay, kLeave };

// A load of the end menu: on failure the game stays ended and the menu stays.
CEndChoice LoadFromEndMenu(CGameUIControl* control, CGame* game, const char* path) {
  control->gameEnded = 0;
  const GameLoad loaded = game->LoadGame(path);
  if (loaded == GameLoad::kDeclined) {  // the ended game stays as it was
    control->gameEnded = 1;
    PressAnyKey();
    return CEndChoice::kStay;
  }
  if (loaded == GameLoad::kFailed) {
    control->requestPending = 1;
    control->gameEnded = 1;
    return CEndChoice::kStay;
  }
  return control->gameEnded ? CEndChoice::kStay : CEndChoice::kLeave;
}

}  // namespace

int CGameUI::EndMenu() {
  CGameUIControl* control = control_.get();
  while (game_ && control) {
    TDPrintLine("*** End Menu ***");
    TDPrintLine("Q: Quit game");
    TDPrintLine("M: Quit to main menu");
    TDPrintLine("R: Restart game (from current save)");
    TDPrintLine("L: Load game");
    if (control->saveOffered) TDPrintLine("S: Save game");
    TDPrint("> ");
    const int key = TDGetKey();
    if (IsQuitPosted()) return 1;
    switch (key) {
      case 'L': {
        TDPrintLine("Load Game");
        std::string path;
        if (PromptSetupLoad(&path, &loadName_, config_.dataSet) == LoadSetup::kNone) {
          PressAnyKey();
          break;
        }
        if (LoadFromEndMenu(control, game_, path.c_str()) == CEndChoice::kLeave) return 1;
        break;
      }
      case 'R':
        TDPrintLine("Restart");
        if (LoadFromEndMenu(control, game_, nullptr) == CEndChoice::kLeave) return 1;
        break;
      case 'S':
        if (!control->saveOffered) {
          TDNewLine();
          break;
        }
        TDPrintLine("Save Game");
        game_->SetMapPersistent(1);
        static_cast<void>(game_->SaveNamedGame());  // it says itself how it went; the menu stays
        break;
      case 'M':
        TDPrintLine("Main Menu");
        game_->ClearDisplay();
        if (sidebar_) sidebar_->Blank();
        FreeGame();  // the game is gone from here on
        EnterTitleMenu();
        return 1;
      case 'Q':
        TDPrintLine("Quit");
        PostQuit();
        return 1;
      case VK_F12:
        if (!game_->cheatsAllowed) {
          TDNewLine();
          break;
        }
        TDPrintLine("(DEBUG EXIT)");
        if (control->uiMode == kUIModeNone) game_->Refresh();
        return 1;
      default:
        TDNewLine();
        break;
    }
  }
  return 1;
}
