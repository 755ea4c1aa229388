/*
 * Reads one cheat code from the keyboard, key by key, and runs its action. RunCheatMenu matches
 * the first key against CheatCodes(), and RunCode follows the groups from there until it reaches a
 * row with an action. The action's result and the row's flags then decide how the menu closes: at
 * once, or with a redraw, an error line and a new prompt. Automatic pausing of the text is turned
 * off at the start, and both ways out call ResumeTextPause.
 */
#include "tools/cheat/cheat_menu.h"

#include <cstddef>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "platform/key_codes.h"
#include "tools/cheat/cheat_codes.h"
#include "world/game/game.h"
#include "world/turns/turn_cycle.h"

namespace {

// The menu's outcome of one code: the action's own result, or none when no
// action ran (Return, an unknown key).
constexpr int kNoAction = -1;

// This is display text only. Keys are matched against CheatCodes(), so a code added to that table
// appears in the help only if a line is added here as well.
const char* const kHelpLines[] = {
    "*** Cheat Menu ***",
    "AD: Anger defenders",
    "AI: AI on/off",
    "AL: Set ally",
    "AN: Anger NPC",
    "AT: Alter tile",
    "B: Display balance",
    "CI: Display creature info",
    "CO: Conv count tool",
    "CS: Display creature stats",
    "D: Darkness on/off",
    "EC: Empty cspell buffer",
    "EN: Encumbrance on/off",
    "EZ: Empty ZM encounter list",
    "F: Display flags",
    "IN: Invincible PC",
    "IP: Improve PC",
    "IS: Invincible PC saving throws",
    "J: Jump to position (arrow for edge or space for center)",
    "K: Kill creature",
    "L?: List creatures, items, locations, triggers, or vehicles",
    "LP: List point counter modifiers",
    "LR: List PC resistance",
    "LZ: List ZM saved encounters",
    "MA?: Make creature, item, vehicle, or trigger",
    "MI: Map info",
    "MO: Morale, clear",
    "N: Name change",
    "PAA: Party add member",
    "PAC: Party create character",
    "PAM: Party, set max size",
    "PAS: Party split/unsplit unrestricted",
    "PM: Point counter modifier list, clear",
    "ReD: Redraw (main display only)",
    "ReF: Refresh (entire screen via draw message)",
    "ReL: Reload map",
    "RecN: Recalculate encumbrance",
    "ResE: Reset game from current point (save, reload defs, reload)",
    "ResU: Resurrect dead PC",
    "RMA: Remove all creatures",
    "RMC: Remove creature",
    "RS: Run script",
    "SA: Set AI",
    "SC: Set creature HP",
    "SF: Set flag",
    "SI: Set inventory",
    "SL: Set light on/off",
    "SS: Set PC stat",
    "SV: Save on (allow save when normally not allowed)",
    "SW: Set wind",
    "TD: Text display lines",
    "TE: Teleport",
    "TI: Tile info",
    "VA: List internal game variables",
    "VI: Visibility on/off",
    "VM: Display view map",
    "X: Exit",
    "ZE: Zoom enter",
    "ZW: Zoom win",
    "1: Benchmarks",
    "2: OH display engine benchmarks",
    "3: FP display engine benchmarks",
    "4: Utility benchmarks/tests",
    "5: Load map (for testing)",
    "6: Run full-screen character creation (for testing)",
    "-: Plugin console",
    "=: Script console",
    "(Return to exit)",
};

void PrintHelp() {
  TDPrintLine("HELP/MENU");
  for (const char* line : kHelpLines) TDPrintLine("%s", line);
}

// The first row with the key wins, so a key repeated within one set would hide the later row. The
// result points into the table itself.
const CCheatCode* FindCode(const CCheatCodeSet& set, int key) {
  for (size_t i = 0; i < set.count; ++i)
    if (set.codes[i].key == key) return &set.codes[i];
  return nullptr;
}

// Follows the keys through the groups to one code and runs it. A group's
// word is echoed without a line end, a code's word as a line.
int RunCode(CGame* game, const CCheatCode* code, int* endsMenu) {
  // Each pass reads one more key. The first was matched by RunCheatMenu, so a code of three keys
  // goes round twice.
  while (code->next) {
    if (code->echo) TDPrint("%s", code->echo);
    const CCheatCode* next = FindCode(*code->next, TDGetKey());
    if (!next) {
      TDPrintLine("- INVALID SELECTION");
      return kNoAction;
    }
    code = next;
  }
  if (code->echo) {
    // An open echo lets the action continue on the same line, for instance with a question.
    if (code->flags & kCheatEchoOpen) TDPrint("%s", code->echo);
    else TDPrintLine("%s", code->echo);
  }
  *endsMenu = (code->flags & kCheatEndsMenu) != 0;
  // The action is called without a null test, so every row that has no next set must have one.
  return code->action(game);
}

}  // namespace

// Runs at most one code per call. Only F1 returns to the prompt; Return, an unknown key or a
// finished code leaves the loop.
int RunCheatMenu(CGame* game) {
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("CHEAT");
  TDPrintLine("Press F1 for cheat help/menu");
  int result = kNoAction, endsMenu = 0;
  for (;;) {
    TDPrint("> ");
    const int key = TDGetKey();
    if (key == VK_F1) {
      PrintHelp();
      continue;
    }
    if (key == VK_RETURN) {
      TDNewLine();
      break;
    }
    const CCheatCode* code = FindCode(CheatCodes(), key);
    if (!code) {
      TDPrintLine("- INVALID SELECTION");
      break;
    }
    result = RunCode(game, code, &endsMenu);
    break;
  }
  // Both conditions are needed: a code marked to end the menu that fails goes on to the normal
  // ending, so that its error is shown. On success the redraw and the prompt are skipped.
  if (endsMenu && result == 1) {
    game->ResumeTextPause();
    return 1;
  }
  if (game->redrawNeeded) game->RedrawAll();
  // Only 0 is an error. kNoAction (-1) and kCheatDeclined (2) pass without a message.
  if (result == 0) TDPrintLine("ERROR: Command failed");
  PromptCommand(game);
  game->ResumeTextPause();
  return 1;
}
