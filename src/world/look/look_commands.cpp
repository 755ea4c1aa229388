// The player's look (Ctrl+L) and unlock (U) commands, toward a chosen
// neighbouring cell or, in the first-person view, the cell ahead.
#include "framework/text/text_console.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/look/look.h"
#include "world/look/neighbour_cell.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/turn_cycle.h"

int CGame::Look() {
  if (!playing) return 1;
  int dx = 0, dy = 0;
  if (!AskNeighbourStep(this, "LOOK -- ", 1, &dx, &dy)) return 1;
  TDPrint(" -- ");
  return LOOK(this, partyColumn + dx, partyRow + dy);
}

int CGame::LookAhead() {
  if (!playing) return 1;
  TDPrint("LOOK -- ");
  int key = TDGetKey();
  if (key == VK_DOWN) key = 0;  // behind is not in sight
  int dx = 0, dy = 0, nothing = 0;
  GetRelativeDirKey(&dx, &dy, &nothing, key, partyFacing);
  if (nothing) return PromptCommand(this);
  TDPrint(" -- ");
  return LOOK(this, partyColumn + dx, partyRow + dy);
}

int CGame::Unlock() {
  if (!playing) return 1;
  int dx = 0, dy = 0;
  if (!AskNeighbourStep(this, "UNLOCK DIRECTION-", 0, &dx, &dy)) return 1;
  TDNewLine();
  return DoUnlock(this, partyColumn + dx, partyRow + dy);
}

int CGame::UnlockAhead() {
  if (!playing) return 1;
  TDPrintLine("UNLOCK");
  int dx = 0, dy = 0;
  GetFacingOffset(this, &dx, &dy, 1);
  return DoUnlock(this, partyColumn + dx, partyRow + dy);
}
