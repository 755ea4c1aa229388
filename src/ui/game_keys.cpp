// The game modes' key handlers: the overhead and first-person views (the key
// map's override list, then the built-in keys, then the key map's list for
// the keys the table lacks), the view map, the screen image, and the
// text-only view and the help screen.
#include <cstdint>

#include "display/first_person/first_person_display.h"
#include "display/maps/screen_image.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/map_context.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"
#include "ui/game_ui.h"
#include "ui/key_table.h"
#include "ui/keymap.h"
#include "ui/tool_hooks.h"
#include "world/game/game.h"
#include "world/turns/turn_cycle.h"

namespace {

// The digits and letters: an unbound one is answered, other keys do nothing.
int IsCommandCharacter(int key) { return key >= 0x30 && key <= 0x5A; }

}  // namespace

int16_t CGameUI::OHGameKey(unsigned message, uint64_t key) { return GameModeKey(message, key, kUIModeOverhead); }

int16_t CGameUI::FPGameKey(unsigned message, uint64_t key) { return GameModeKey(message, key, kUIModeFirstPerson); }

void CGameUI::PaintGameMode(uint8_t mode) {
  if (!fullTextView_) {
    if (mode == kUIModeFirstPerson && fpDisplay_) fpDisplay_->Display();
    if (mode == kUIModeOverhead && overhead_) overhead_->Display();
  }
  if (sidebar_) sidebar_->Redraw();
  if (partyDisplay_ && partyDisplayShown_) partyDisplay_->Redraw();
}

int16_t CGameUI::GameModeKey(unsigned message, uint64_t key, uint8_t mode) {
  if (!game_) return 1;
  if (message == WM_PAINT) {
    PaintGameMode(mode);
    return 1;
  }
  if (message != WM_KEYDOWN) return 1;
  const int code = static_cast<int>(key);
  int result = 1;
  const CMapContext context;
  if (!DoMappedKey(&result, overrideKeys_, code, mode)) {
    const CTextInput* in = input_.get();
    KeyCommand command = FindBuiltInCommand(code, in && in->IsCtrlDown(), in && in->IsShiftDown(),
                                            mode == kUIModeFirstPerson);
    if (command) result = command(*this, *game_);
    else if (!DoMappedKey(&result, unusedKeys_, code, mode) && IsCommandCharacter(code))
      result = game_->IllegalCommand();
  }
  // The end menu ends only by leaving the ended game (loaded, restarted, the
  // title or quit): the failure that ended it was reported there.
  const int endMenuOpens = control_ && control_->requestPending && control_->gameEnded;
  if (game_) EndKeyCommand(game_, context);
  AfterCommand();
  // A command or the end menu that left the game has reported its own
  // outcome; a failure of the game that is gone is not this key's any more.
  if (!game_ || endMenuOpens) return 1;
  return FitCode<int16_t>(result);
}

int CGameUI::DoMappedKey(int* result, const CKeyDefList* list, int key, uint8_t mode) {
  const CKeyDef* def = list && game_ ? FindKeyDef(list, key, input_.get()) : nullptr;
  if (!def) return 0;
  // An id the view does not know (or 0, a name the key map did not know)
  // is still this key's binding: it is answered as illegal.
  KeyCommand command = MappedCommand(def->command, mode == kUIModeFirstPerson);
  const int value = command ? command(*this, *game_) : game_->IllegalCommand();
  if (result) *result = value;
  return 1;
}

int16_t CGameUI::ViewMapKey(unsigned message, uint64_t key) {
  if (!game_) return 1;
  if (message == WM_PAINT) {
    if (!fullTextView_ && vmDisplay_) vmDisplay_->DisplayFSBuffer();
    if (sidebar_) sidebar_->Redraw();
    return 1;
  }
  if (message != WM_KEYDOWN) return 1;
  switch (static_cast<int>(key)) {
    case VK_SPACE: return FitCode<int16_t>(game_->CenterViewMap(0.5, 0.5));
    case VK_LEFT: return FitCode<int16_t>(game_->ScrollViewMap(-1, 0));
    case VK_UP: return FitCode<int16_t>(game_->ScrollViewMap(0, -1));
    case VK_RIGHT: return FitCode<int16_t>(game_->ScrollViewMap(1, 0));
    case VK_DOWN: return FitCode<int16_t>(game_->ScrollViewMap(0, 1));
    default:
      // Any other key, F12 and the letters included, closes the view map.
      game_->EndViewMap();
      return 1;
  }
}

int16_t CGameUI::ScreenImageKey(unsigned message, uint64_t key) {
  if (message == WM_PAINT) {
    if (!fullTextView_ && screenImage_) screenImage_->Display();
    if (sidebar_) sidebar_->Redraw();
    return 1;
  }
  if (message != WM_KEYDOWN) return 1;
  const CTextInput* in = input_.get();
  if (key == 'Q' && in && in->IsCtrlDown()) PostQuit();
  else if (key == static_cast<uint64_t>(VK_F12) && game_) ToolHooks().cheatMenu(*game_);
  return 1;
}

void CGameUI::ToggleFullText() {
  const uint8_t mode = control_ ? control_->uiMode : kUIModeNone;
  if (!game_ || !mainDisplay_ || mode < kUIModeOverhead || mode > kUIModeScreenImage) return;
  CTextDisplay* text = mainDisplay_.get();
  const int turningOn = !fullTextView_;
  fullTextView_ = FitCode<uint8_t>(turningOn);
  if (turningOn) game_->SetDisplayActive(0);
  text->HideCaret();
  text->Blank();
  if (turningOn) text->SetOrigin(0, 0);
  else text->SetOrigin(config_.tdPosX, config_.tdPosY);
  if (config_.tdAuto) text->AutoTextSize(layout_.tdWidthLimit, 0);
  text->SetPauseLinesFromRows();
  text->Redraw();
  text->ShowCaret();
  if (turningOn) {
    game_->SetAnimation(0);
  } else {
    game_->SetDisplayActive(1);
    game_->SetAnimation(1);
  }
}

int CGameUI::ShowHelp() {
  if (!game_) return 1;
  const int turnedOn = !fullTextView_;
  if (turnedOn) ToggleFullText();
  const int result = game_->Help(nullptr);
  if (turnedOn) {
    PressAnyKey();
    // F9 may have restored the map during the wait: restore, never toggle.
    if (fullTextView_) ToggleFullText();
  }
  PromptCommand(game_);
  return result;
}
