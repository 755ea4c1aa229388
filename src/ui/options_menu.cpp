// The options menu (F2 during play) with its advanced and bug-fix
// sub-menus, and the named save of F3 and options S, which also keeps the
// save's name as the load name of game.dat.
#include <cstdlib>
#include <iterator>

#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/utilities.h"
#include "platform/key_codes.h"
#include "ui/game_ui.h"
#include "world/game/scenario/bug_fix_options.h"
#include "world/game/game.h"

namespace {

// The menu's lines with the main display's auto-pause off, then the text
// pause back on and the "> " prompt.
void ShowMenu(CGameUI& ui, CGame& game, const char* const* lines, size_t count) {
  // A missing main display is passed over, and the lines still go out through the console. The
  // pause has to be off before the loop so that the menu prints without stopping part way.
  if (CTextDisplay* main = ui.MainDisplay()) main->SetAutoPause(0);
  for (size_t i = 0; i < count; ++i) TDPrintLine("%s", lines[i]);
  game.ResumeTextPause();
  TDPrint("> ");
}

// A menu key and what it runs. A handler ends with the prompt itself, or
// leaves the game (after which neither the game nor its reference is used).
struct CMenuKey {
  // Compared for equality with what TDGetKey returns.
  int key;
  int (*run)(CGameUI& ui, CGame& game);
};

// Tries the table in order and runs the first entry that matches. A key without an entry does not
// show the menu again: it ends the line and goes back to play with the next command. Nothing here
// touches game after a handler has run, because MainMenuKey frees it.
int RunMenuKey(const CMenuKey* keys, size_t count, int key, CGameUI& ui, CGame& game) {
  for (size_t i = 0; i < count; ++i)
    if (keys[i].key == key) return keys[i].run(ui, game);
  TDNewLine();
  return game.NextCommand();
}

// ---- Options --------------------------------------------------------------------

int QuitKey(CGameUI&, CGame& game) {
  TDPrintLine("Quit");
  // A refused quit goes on with play. After PostQuit no next command is asked for, so the handler
  // just returns 1.
  if (!ConfirmQuit()) return game.NextCommand();
  PostQuit();
  return 1;
}

int MainMenuKey(CGameUI& ui, CGame& game) {
  TDPrintLine("Main Menu");
  if (!ConfirmQuit()) return game.NextCommand();
  TDNewLine();
  // Both displays are emptied while the game still exists: ClearDisplay is a call on the game, so
  // it cannot come after FreeGame.
  game.ClearDisplay();
  if (CTextDisplay* sidebar = ui.Sidebar()) sidebar->Blank();
  ui.FreeGame();  // the game is gone from here on
  ui.EnterTitleMenu();
  return 1;
}

int SaveKey(CGameUI& ui, CGame&) {
  TDPrintLine("Save Game");
  return ui.SaveGame();
}

int LoadKey(CGameUI&, CGame& game) {
  TDPrintLine("Load Game");
  return game.LoadGamePrompt();
}

int RestartKey(CGameUI&, CGame& game) {
  TDPrintLine("Restart");
  TDPrint("Are you sure you want to restart? ");
  // Anything but a yes leaves the running game as it is, and RestartGame then supplies the return
  // value.
  if (!AskYesNo()) return game.NextCommand();
  TDNewLine();
  return game.RestartGame();
}

int SoundKey(CGameUI&, CGame& game) {
  TDPrintLine("Toggle Sound On/Off");
  game.ToggleSound();
  return game.NextCommand();
}

int AnimationKey(CGameUI&, CGame& game) {
  TDPrintLine("Toggle Animation");
  // The new state is the opposite of the current one, and the line below prints it as 1 for on and
  // 0 for off. The flag is stored in both cases, while SetAnimation is called only with the
  // display active.
  const int animate = game.GetAnimation() ? 0 : 1;
  game.SetAnimationFlag(animate);
  if (game.displayActive) game.SetAnimation(animate);
  TDPrintLine("Animation: %d", animate);
  return game.NextCommand();
}

int TextPauseKey(CGameUI&, CGame& game) {
  TDPrintLine("Toggle Text Pause On/Off");
  game.ToggleTextPause();
  return game.NextCommand();
}

int VerbosityKey(CGameUI&, CGame& game) {
  TDPrintLine("Set Verbosity (current %d)", game.GetVerbosity());
  TDPrintLine("1: Minimum messages");
  TDPrintLine("2: Standard messages");
  TDPrintLine("3: Extra messages");
  TDPrintLine("4: Advanced messages");
  TDPrint("Level? ");
  int level = 0;
  // Input that is not a number, or one outside 1 to 4, leaves the verbosity unchanged and prints
  // no "Done"; entering 5, for example, goes straight to the next command.
  if (TDInputInt(&level) && level >= 1 && level <= 4) {
    game.SetVerbosity(level);
    TDPrintLine("Done");
  }
  return game.NextCommand();
}

int InventoryKey(CGameUI&, CGame& game) {
  TDPrintLine("Inventory options");
  return game.InventoryOptions();
}

int SpellListKey(CGameUI&, CGame& game) {
  TDPrintLine("Reorder Known Spell List");
  return game.ReorderKnownSpellList();
}

int CastingKey(CGameUI&, CGame& game) {
  TDPrintLine("Casting options");
  return game.CastingModeOptions();
}

int HelpFileKey(CGameUI&, CGame& game) {
  TDPrintLine("Output help to text file");
  return game.SaveHelpToFile();
}

// ---- Advanced options -----------------------------------------------------------

int BugFixKey(CGameUI& ui, CGame&) { return ui.BugFixMenu(); }

int DebugKey(CGameUI&, CGame& game) {
  TDPrintLine("Toggle DBG");
  // The toggle happens inside this call, and its result picks the line to print, so it must run
  // exactly once.
  TDPrintLine(ToggleDebug() ? "DBG ON" : "DBG OFF");
  return game.NextCommand();
}

int RedrawDebugKey(CGameUI&, CGame& game) {
  TDPrintLine("Toggle Redraw DBG");
  game.ToggleRedrawDebug();
  return game.NextCommand();
}

int DrawModeKey(CGameUI& ui, CGame& game) {
  TDPrintLine("Toggle Draw Mode");
  CMDisplay* overhead = ui.OverheadDisplay();
  // Read before the switch, because both the mode asked for and the message depend on the old
  // state: with wasOn 0 the call is SetFSBMode(1) and the line printed is "FSB Mode". A missing
  // overhead display gives the same message as a refused switch.
  const int wasOn = overhead ? overhead->GetFSBMode() : 0;
  if (!overhead || !overhead->SetFSBMode(wasOn ? 0 : 1)) {
    TDPrintLine("Failed to initialize FSB mode");
    return 1;
  }
  TDPrintLine(wasOn ? "Standard Mode" : "FSB Mode");
  return game.NextCommand();
}

// Letters stand as capitals, which are also their virtual-key codes. The table and the lines in
// AdvancedKey are separate, so a new option needs an entry in both.
const CMenuKey kAdvancedKeys[] = {
    {'B', BugFixKey},
    {'D', DebugKey},
    {'R', RedrawDebugKey},
    {'W', DrawModeKey},
};

// A sub-menu is a handler like the others: it shows its own lines, reads a second key and passes
// on what that key's handler returns.
int AdvancedKey(CGameUI& ui, CGame& game) {
  static const char* const kLines[] = {
      "ADVANCED OPTIONS",       "*** Advanced Options ***",       "B: Bug fix options",
      "D: Toggle Debug Messages", "R: Toggle Redraw Debug Mode", "W: Toggle Draw Mode",
  };
  ShowMenu(ui, game, kLines, std::size(kLines));
  return RunMenuKey(kAdvancedKeys, std::size(kAdvancedKeys), TDGetKey(), ui, game);
}

// Letters and function keys can share one table because their virtual-key codes do not overlap:
// the letters run from 0x41 to 0x5A and F1 is 0x70. The texts shown for these keys are in
// OptionsMenu and have to be kept in step.
const CMenuKey kOptionKeys[] = {
    {'Q', QuitKey},         {'M', MainMenuKey},  {'S', SaveKey},       {'L', LoadKey},
    {'R', RestartKey},      {'N', SoundKey},     {'A', AnimationKey},  {'P', TextPauseKey},
    {'V', VerbosityKey},    {'I', InventoryKey}, {'K', SpellListKey},  {'C', CastingKey},
    {VK_F1, HelpFileKey}, {FunctionKey(2), AdvancedKey},
};

}  // namespace

// Without a game nothing is printed and no key is read. The game may be gone when RunMenuKey
// returns, so its result is handed straight back without another look at game_.
int CGameUI::OptionsMenu() {
  if (!game_) return 1;
  static const char* const kLines[] = {
      "OPTIONS",
      "*** Options ***",
      "Q: Quit Game",
      "M: Quit to Main Menu",
      "S: Save Game",
      "L: Load Game",
      "R: Restart Game (from current save)",
      "N: Toggle Sound",
      "A: Toggle Animation",
      "P: Toggle Text Pause",
      "V: Set Verbosity",
      "I: Inventory options",
      "K: Reorder Known Spell List",
      "C: Casting options",
      "F1: Output help to text file",
      "F2: Advanced options",
  };
  ShowMenu(*this, *game_, kLines, std::size(kLines));
  return RunMenuKey(kOptionKeys, std::size(kOptionKeys), TDGetKey(), *this, *game_);
}

// Reached through B in the advanced options. The choice is read as a number and not as a single
// key, so it is checked here: 1 to 4 go to BugFixOptions, while 0, 5 or failed input continue with
// the next command.
int CGameUI::BugFixMenu() {
  if (!game_) return 1;
  static const char* const kLines[] = {
      "BUG FIX OPTIONS",
      "*** Bug Fix Options ***",
      "1: Remove invalid exit point",
      "2: Recalculate attribute-related values",
      "3: Restore lost flags from party member",
      "4: Recalculate encumbrance",
  };
  ShowMenu(*this, *game_, kLines, std::size(kLines));
  int option = 0;
  if (TDInputInt(&option) && option >= 1 && option <= 4) return BugFixOptions(game_, option);
  return game_->NextCommand();
}

int CGameUI::SaveGame() {
  if (!game_) return 1;
  // A save that failed said why and asked for the next command.
  if (game_->SaveNamedGame() != NamedSaveResult::kSaved) return 1;
  // The string handed out becomes this object's own and replaces the old one, which is released
  // with free, so names kept here must come from malloc or its kin. When no name is given the old
  // one stays. SaveGameState comes last so that it runs with the new name in place.
  char* name = nullptr;
  if (game_->GetSaveName(&name)) {
    free(loadName_);
    loadName_ = name;
  }
  SaveGameState(this);
  return 1;
}
