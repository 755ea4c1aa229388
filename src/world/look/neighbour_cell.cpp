// The direction of a neighbouring-cell command.
#include "world/look/neighbour_cell.h"

#include "framework/text/text_console.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/turns/turn_cycle.h"

int AskNeighbourStep(CGame* game, const char* echo, int allowHere, int* dx, int* dy) {
  TDPrint("%s", echo);
  int nothing = 0;
  GetDirection(dx, dy, &nothing, allowHere);
  if (!nothing) return 1;
  // The prompt is given back here, so a caller that gets 0 simply returns; after a 1 the command
  // itself must prompt.
  PromptCommand(game);
  return 0;
}
