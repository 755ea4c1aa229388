// The cheat and test keys of the map views: Tab, F12, Shift+F12, '=' and '-',
// F11. Each does nothing in a scenario without CHEAT.
#include <cstdio>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/rules/rule_utilities.h"
#include "tools/cheat/cheat_menu.h"
#include "tools/consoles/consoles.h"
#include "world/game/game.h"
#include "world/party/party_place.h"
#include "world/turns/turn_cycle.h"

void PrintCheatPosition(const CGame* game) {
  TDPrintLine("DBG: Position: %d %d, Facing: %s", game->partyColumn, game->partyRow, GetDirName(game->partyFacing));
}

// Turning the mode on stops automatic pausing for as long as it lasts; turning it off restores the
// pausing, prints the prompt again and resets the pause count. SetPartyIcon gets 0 on the way in
// and 1 on the way out, and the closing redraw shows the change.
int CGame::ToggleCheatMode() {
  if (!cheatsAllowed) return 1;
  if (!cheatMode) {
    cheatMode = 1;
    TDPrintLine("Cheat mode on");
    PrintCheatPosition(this);
    SetPartyIcon(this, 0);
    if (mainText) mainText->SetAutoPause(0);
    return RedrawAll();
  }
  cheatMode = 0;
  TDPrintLine("Cheat mode off");
  SetPartyIcon(this, 1);
  ResumeTextPause();
  PromptCommand(this);
  if (mainText) mainText->ResetPauseCount();
  return RedrawAll();
}

int CGame::CheatMenu() {
  if (!cheatsAllowed) return 1;
  return RunCheatMenu(this);
}

// Pausing stays off while the console runs and resumes only after the prompt is printed again.
int CGame::ScriptConsoleKey() {
  if (!cheatsAllowed) return 1;
  if (mainText) mainText->SetAutoPause(0);
  TDNewLine();
  ScriptConsole(this);
  PromptCommand(this);
  ResumeTextPause();
  return 1;
}

// Moves the animation counter of the current display by step, redraws and prints the new count. It
// needs cheat mode to be on, not merely allowed, and an active display; otherwise it does nothing
// and gives 1.
int CGame::AdjustAnimationFrame(int step) {
  if (!cheatMode || !displayActive) return 1;
  int counter = 0;
  if (displayType == kDisplayFirstPerson) {
    if (!firstPerson) return 0;
    firstPerson->AddAnimCounter(step);
    if (!firstPerson->Render() || !firstPerson->Display()) return 0;
    counter = firstPerson->GetAnimCounter();
  } else {
    if (!overhead) return 0;
    overhead->AddAnimCounter(step);
    // The steps build on each other, and the chain stops at the first that fails. The counter has
    // already moved by then.
    if (!overhead->CreateSFMap() || !overhead->RenderFSBuffer() || !overhead->Display()) return 0;
    counter = overhead->GetAnimCounter();
  }
  TDPrintLine("ADJUST ANIMATION FRAME: %d", counter);
  return PromptCommand(this);
}

namespace {
// The developer's own test hook: empty, it succeeds.
int TestRoutine(CGame*) { return 1; }
}  // namespace

int CGame::TestKey() {
  // The prompt is printed whatever the routine gives, and the routine's result is the one
  // returned.
  const int result = TestRoutine(this);
  PromptCommand(this);
  return result;
}
