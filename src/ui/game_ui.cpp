// The application object's life: start-up, the routing of window messages to
// the current UI mode, the work after a command, and the title-menu mode.
#include "ui/game_ui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <system_error>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "platform/key_codes.h"
#include "platform/startup.h"
#include "platform/window_events.h"
#include "world/turns/turn_cycle.h"

namespace {

// The title shows the failed read on its error line, where it is easily
// missed; whoever started the program in the wrong folder is told here what
// was looked for and where.
void ReportUnreadConfig(std::string tried) {
  std::replace(tried.begin(), tried.end(), '\\', '/');
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  if (!tried.empty() && tried[0] == '/') {
    fprintf(stderr, "tarquell: cannot read the configuration file %s\n", tried.c_str());
  } else if (plat::GameDirectoryNamed()) {
    fprintf(stderr,
            "tarquell: cannot read the configuration file %s in %s, the game directory --chdir names: name the "
            "folder that holds the data set (DATA1 for the demo)\n",
            tried.c_str(), here.c_str());
  } else {
    fprintf(stderr,
            "tarquell: cannot read the configuration file %s in %s: start the game in the folder that holds its "
            "data set (DATA1 for the demo), or name that folder with --chdir\n",
            tried.c_str(), here.c_str());
  }
}
}  // namespace

CGameUI::CGameUI() = default;

CGameUI::~CGameUI() {
  // Nothing may reach this object while it is taken apart.
  SetMessageHandler(nullptr);
  FreeGame();
  DestroyScreenImage();
  config_.title.reset();
  if (TDGetInput() == input_.get() || TDGetCurrent() == mainDisplay_.get() ||
      TDGetCurrent() == fsDisplay_.get() || TDGetCurrent() == sidebar_.get()) {
    TDSetInput(nullptr);
    TDSetCurrent(nullptr);
  }
  input_.reset();
  mainDisplay_.reset();
  fsDisplay_.reset();
  sidebar_.reset();
  control_.reset();
  config_.fontDesc.reset();
  free(loadName_);
  loadName_ = nullptr;
}

int CGameUI::Init() {
  // The name reported when the read fails is the one tried, before the file
  // could change the data-set number.
  std::string tried = configPath_ ? configPath_ : MainConfigPath(config_.dataSet);
  int configRead = ReadConfig(configPath_);
  ApplyRelWindowSize();
  if (!CreateMainWindow(0, config_.fullScreen, config_.windowWidth, config_.windowHeight)) {
    ShowMessageBox("ERROR: Could not create main window");
    return 0;
  }
  if (!CreateTextDisplay()) {
    ShowMessageBox("ERROR: Could not create text display");
    return 0;
  }
  // From here on failures are printed. The key that acknowledges them can only
  // arrive through this object, so it takes messages before it is complete.
  if (!CreateFSTextDisplay()) {
    TDPrintLine("ERROR: Could not create FS text display");
    SetMessageHandler(this);
    PressAnyKey();
    return 0;
  }
  control_.reset(new (std::nothrow) CGameUIControl());
  if (!control_) {
    TDPrintLine("ERROR: Could not create CGameUIControl object");
    SetMessageHandler(this);
    PressAnyKey();
    return 0;
  }
  SetMessageHandler(this);
  if (!configRead) {
    TDPrintLine("ERROR: Unable to read config file \"%s\"", tried.c_str());
    ReportUnreadConfig(tried);
  }
  LoadGameState(this);
  EnterTitleMenu();
  return 1;
}

void CGameUI::EnterTitleMenu() {
  control_->uiMode = kUIModeTitleMenu;
  fsDisplay_->EnableCaret(1);
  TDSwitch(fsDisplay_.get());
  ShowTitleMenu();
}

int CGameUI::HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t,
                           int64_t* result) {
  if (result) *result = 0;
  switch (message) {
    case WM_DESTROY:
      PostQuit();
      return 1;
    case WM_KEYDOWN:
      // The text-only view belongs to a running game; F9 is taken, even
      // inside waits, and does nothing without one.
      if (wParam == static_cast<uint64_t>(FunctionKey(9))) {
        ToggleFullText();
        return 1;
      }
      break;
    case WM_TIMER:
      // The map displays animate from here once a game runs.
      if (++tickCounter_ > config_.timerCountMax) tickCounter_ = 0;
      return 1;
    case WM_PAINT:
      ValidateWindow();
      break;
    default:
      break;
  }
  if (input_ && input_->HandleMessage(message, wParam)) return 1;
  // No command starts inside a timed pause.
  if (GetASleepDepth() != 0) return 1;
  // The key handler of each UI mode, by mode; 0 (no mode) ignores keys.
  using ModeHandler = int16_t (CGameUI::*)(unsigned, uint64_t);
  static constexpr ModeHandler kModeHandlers[] = {
      nullptr, &CGameUI::TitleMenuKey, &CGameUI::OHGameKey, &CGameUI::FPGameKey, &CGameUI::ViewMapKey,
      &CGameUI::ScreenImageKey,
  };
  const uint8_t mode = control_ ? control_->uiMode : kUIModeNone;
  const ModeHandler handler = mode < std::size(kModeHandlers) ? kModeHandlers[mode] : nullptr;
  const int ok = handler ? (this->*handler)(message, wParam) : 1;
  if (!ok) {
    TDPrintLine("ERROR (GAME UI): Error in game routine");
    if (game_) PromptCommand(game_);
  }
  return 0;
}

void CGameUI::AfterCommand() {
  if (!control_ || !control_->requestPending) return;
  if (control_->displayChanged) PlacePartyDisplay(1);
  control_->displayChanged = 0;
  // The end menu acts on a game; without one the request is only cleared.
  if (control_->gameEnded && game_) EndMenu();
  control_->gameEnded = 0;
  control_->requestPending = 0;
}
