// The title menu (UI mode 1) on the full-screen text display: the screen, and
// its keys, which start, load or convert a game, change the data set, open
// the special tools or quit.
#include "ui/title_menu.h"

#include <cstdio>
#include <string>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/saves/save_conversion.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"
#include "ui/game_ui.h"
#include "ui/title_char_menu.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/party/party_setup.h"

// A flow that cannot go on frees what it built and returns to the menu.
void Abandon(CGameUI& ui) {
  ui.FreeGame();
  PressAnyKey();
  ui.EnterTitleMenu();
}

int StartOrAbandon(CGameUI& ui) {
  if (!ui.StartGame()) Abandon(ui);
  return 1;
}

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
    config.dataSet = FitCode<uint16_t>(number);
    if (ui.ReadConfig(path.c_str())) {
      config.dataSet = FitCode<uint16_t>(number);
    } else {
      TDPrintLine("ERROR: Failed to read config file (%s)", path.c_str());
      PressAnyKey();
      config.dataSet = 0;  // every game start refuses until a valid one is set
    }
  }
  ui.ShowTitleMenu();
}

void ShowMenuKey(CGameUI& ui) { ui.ShowTitleMenu(); }

int HasValidDataSet(CGameUI& ui) {
  if (ui.Config().dataSet != 0) return 1;
  TDPrintLine("Please select a valid scenario first");
  PressAnyKey();
  ui.ShowTitleMenu();
  return 0;
}

// The game object for a flow: InitGame and a new line. 0 (the title menu
// shown again) when it cannot be built.
int BuildGame(CGameUI& ui) {
  if (!ui.InitGame()) {
    ui.ShowTitleMenu();
    return 0;
  }
  TDNewLine();
  return 1;
}

// A loaded game started; a game that ended at once opens its end menu.
void StartLoadedGame(CGameUI& ui) {
  if (!ui.StartGame()) {
    Abandon(ui);
    return;
  }
  ui.AfterCommand();
}

// 1: a new game with the scenario's default character.
void NewGameDefaultKey(CGameUI& ui) {
  if (!HasValidDataSet(ui) || !BuildGame(ui)) return;
  if (GetInitialPartySize(ui.Game()) > 1) {
    TDPrintLine("Warning: This will start with a singular character but a party is allowed.");
    TDPrint("Are you sure you wish to proceed? ");
    if (!AskYesNo()) {
      TDPrintLine("Canceled");
      Abandon(ui);
      return;
    }
  }
  if (!ui.Game()->NewGameDChar()) {
    TDPrintLine("ERROR: Failed to create new game");
    Abandon(ui);
    return;
  }
  StartOrAbandon(ui);
}

// 2: the character-creation menu (title_char_menu.cpp).
void NewGameCreateKey(CGameUI& ui) {
  if (!HasValidDataSet(ui) || !BuildGame(ui)) return;
  RunCharacterCreationMenu(ui);
}

// 3: the game of the running save directory.
void LoadCurrentKey(CGameUI& ui) {
  if (!HasValidDataSet(ui)) return;
  if (!ui.SaveExists()) {
    TDPrintLine("Current save does not exist");
    PressAnyKey();
    ui.ShowTitleMenu();
    return;
  }
  if (!BuildGame(ui)) return;
  if (const SaveVersionCheck accepted = ui.Game()->CheckSaveVersion(nullptr); accepted != SaveVersionCheck::kAccepted) {
    if (accepted == SaveVersionCheck::kUnreadable) TDPrintLine("ERROR: Failed to load current game");
    Abandon(ui);
    return;
  }
  if (!ui.Game()->LoadCurrentGame()) {
    TDPrintLine("ERROR: Failed to load current game");
    Abandon(ui);
    return;
  }
  StartLoadedGame(ui);
}

// The save the player names, made loadable: a directory in *path, or an
// archive unpacked aside; else the title menu after a key and kNone.
LoadSetup AskSaveToLoad(CGameUI& ui, std::string* path) {
  const LoadSetup setup = PromptSetupLoad(path, ui.LoadNameHolder(), ui.Config().dataSet);
  if (setup != LoadSetup::kNone) return setup;
  PressAnyKey();
  ui.ShowTitleMenu();
  return LoadSetup::kNone;
}

// 4: a named save.
void LoadSavedKey(CGameUI& ui) {
  if (!HasValidDataSet(ui)) return;
  std::string path;
  const LoadSetup setup = AskSaveToLoad(ui, &path);
  if (setup == LoadSetup::kNone || !BuildGame(ui)) return;
  const char* from = path.c_str();
  if (const SaveVersionCheck accepted = ui.Game()->CheckSaveVersion(from); accepted != SaveVersionCheck::kAccepted) {
    if (accepted == SaveVersionCheck::kUnreadable) TDPrintLine("ERROR: Failed to load saved game");
    Abandon(ui);
    return;
  }
  if (!ui.Game()->LoadGameFrom(from)) {
    TDPrintLine("ERROR: Failed to load saved game");
    Abandon(ui);
    return;
  }
  StartLoadedGame(ui);
}

// A: the advanced options, where an old save is converted and loaded.
void AdvancedKey(CGameUI& ui) {
  CTextDisplay* d = ui.FSDisplay();
  d->Clear();
  d->SetRowFraction(0.5, 9);
  d->PrintAligned(0.5, "Advanced Options Menu", 1);
  d->NewLine();
  d->PrintAlignedMargin(0.5, "1: Convert and load from old save", 1);
  d->NewLine();
  d->Print("CHOICE: ", 0, 0);
  if (TDGetKey() != '1') {
    TDPrintLine("NONE");
    PressAnyKey();
    ui.ShowTitleMenu();
    return;
  }
  TDPrintLine("1");
  if (!HasValidDataSet(ui)) return;
  std::string path;
  const LoadSetup setup = AskSaveToLoad(ui, &path);
  if (setup == LoadSetup::kNone || !BuildGame(ui)) return;
  // An unpacked combined file is converted from where it was unpacked.
  const GameLoad loaded = ConvertSaveAndLoad(ui.Game(), path.c_str());
  if (setup == LoadSetup::kUnpacked) ClearLoadDir(ui.Config().dataSet);
  if (loaded == GameLoad::kLoaded && ui.StartGame()) {
    ui.AfterCommand();
    return;
  }
  Abandon(ui);
}

void SpecialToolsKey(CGameUI& ui) {
  ui.SpecialToolsMenu();
  ui.ShowTitleMenu();
}

void TestRoutineKey(CGameUI& ui) {
  TDPrintLine("Test Routine");
  ui.TitleTestRoutine();
  ui.ShowTitleMenu();
}

struct TitleKey {
  int key;
  int echo;  // the key is printed as a line first
  void (*run)(CGameUI& ui);
};

const TitleKey kTitleKeys[] = {
    {'1', 1, NewGameDefaultKey},
    {'2', 1, NewGameCreateKey},
    {'3', 1, LoadCurrentKey},
    {'4', 1, LoadSavedKey},
    {'A', 1, AdvancedKey},
    {'Q', 1, QuitKey},
    {'S', 1, SetScenarioKey},
    {'D', 1, SetScenarioKey},
    {VK_F1, 0, ShowMenuKey},
    {FunctionKey(2), 0, SpecialToolsKey},
    {FunctionKey(11), 0, TestRoutineKey},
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
