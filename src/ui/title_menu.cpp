// The title menu (UI mode 1) on the full-screen text display: the screen, and
// its keys.
#include <cstdio>
#include <string>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "ui/game_ui.h"
#include "world/game/game.h"

namespace {

constexpr const char* kSubtitle = "Tile-based role-playing game engine";

// Below the first choice, from its column on.
constexpr const char* kMenuLines[] = {
    "2: Start new game (create character)",
    "3: Load and start current game",
    "4: Load and start saved game",
    "S: Set scenario ID",
    "A: Advanced options",
    "Q: Quit",
};

void QuitKey(CGameUI& ui) {
  if (ConfirmQuit()) PostQuit();
  else ui.ShowTitleMenu();
}

// S or D: another data set, whose main.cfg is read in place of the current
// settings. Its INCLUDE lines resolve against that data set.
void SetScenarioKey(CGameUI& ui) {
  TDPrint("Scenario ID? ");
  int number = 0;
  if (TDInputInt(&number) && number > 0 && number <= 0xFFFF) {
    CUIConfig& config = ui.Config();
    std::string path = MainConfigPath(static_cast<unsigned>(number));
    ui.ResetConfig();
    config.dataSet = static_cast<uint16_t>(number);
    if (ui.ReadConfig(path.c_str())) {
      config.dataSet = static_cast<uint16_t>(number);
    } else {
      TDPrintLine("ERROR: Failed to read config file (%s)", path.c_str());
      PressAnyKey();
      config.dataSet = 0;  // every game start refuses until a valid one is set
    }
  }
  ui.ShowTitleMenu();
}

void ShowMenuKey(CGameUI& ui) { ui.ShowTitleMenu(); }

// A flow that cannot go on frees what it built and returns to the menu.
void Abandon(CGameUI& ui) {
  ui.FreeGame();
  PressAnyKey();
  ui.EnterTitleMenu();
}

int HasValidDataSet(CGameUI& ui) {
  if (ui.Config().dataSet != 0) return 1;
  TDPrintLine("Please select a valid scenario first");
  PressAnyKey();
  ui.ShowTitleMenu();
  return 0;
}

// 1: a new game with the scenario's default character.
void NewGameDefaultKey(CGameUI& ui) {
  if (!HasValidDataSet(ui)) return;
  if (!ui.InitGame()) {
    ui.ShowTitleMenu();
    return;
  }
  TDNewLine();
  if (!ui.Game()->NewGameDChar()) {
    TDPrintLine("ERROR: Failed to create new game");
    Abandon(ui);
    return;
  }
  if (!ui.StartGame()) Abandon(ui);
}

struct TitleKey {
  int key;
  int echo;  // the key is printed as a line first
  void (*run)(CGameUI& ui);
};

const TitleKey kTitleKeys[] = {
    {'1', 1, NewGameDefaultKey},
    {'Q', 1, QuitKey},
    {'S', 1, SetScenarioKey},
    {'D', 1, SetScenarioKey},
    {VK_F1, 0, ShowMenuKey},
};

}  // namespace

void CGameUI::ShowTitleMenu() {
  CTextDisplay* d = fsDisplay_.get();
  if (!d) return;
  d->Clear();
  d->SetRowFraction(0.25, 18);
  d->PrintAligned(0.5, "Tarquell Engine", 1);
  d->PrintAligned(0.5, kSubtitle, 1);
  d->NewLine();
  char line[32];
  snprintf(line, sizeof line, "Scenario ID: %d", config_.dataSet);
  d->PrintAligned(0.5, line, 1);
  if (config_.title) {
    d->SetMarginFraction(0.05);
    d->PrintAlignedWrap(0.5, config_.title->c_str(), 1);
  }
  d->NewLine();
  d->PrintAlignedMargin(0.5, "1: Start new game (default character)", 1);
  for (const char* text : kMenuLines) d->PrintClipped(text, 1, 0);
  d->NewLine();
  d->Print("CHOICE: ", 0, 0);
}

int16_t CGameUI::TitleMenuKey(unsigned message, uint64_t key) {
  if (message != WM_KEYDOWN) return 1;
  for (const TitleKey& entry : kTitleKeys) {
    if (static_cast<uint64_t>(entry.key) != key) continue;
    if (entry.echo) TDPrintLine("%c", entry.key);
    entry.run(*this);
    break;
  }
  return 1;
}
