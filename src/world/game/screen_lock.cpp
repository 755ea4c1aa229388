/*
 * Keeps the map view and the party's screen cell in step with a move, shifting a locked view only
 * when the cell is off it.
 */
#include "world/game/screen_lock.h"

#include "display/overhead/map_display.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/map_view.h"

int ViewFollowsParty(const CGame* game) {
  // A hold counts only in the overhead view, so first person gives 1 even while viewHeld is set; a
  // null game gives 1 too.
  return !game || !game->viewHeld || IsFirstPerson(game);
}

int MoveViewLocked(CGame* game, int column, int row) {
  if (!game) return 0;
  if (!game->viewLocked || !game->overhead) return SetViewPos(game, column, row);
  int screenColumn = 0, screenRow = 0;
  if (game->overhead->MapToScreen(&screenColumn, &screenRow, column, row)) {
    game->partyScreenColumn = static_cast<int16_t>(screenColumn);
    game->partyScreenRow = static_cast<int16_t>(screenRow);
    return 1;
  }
  if (game->splitSlot != 0) return UpdateScreenLocking(game);
  if (!SetViewPos(game, column, row)) return 0;
  int centreColumn = 0, centreRow = 0;
  game->overhead->GetCentre(&centreColumn, &centreRow);
  game->partyScreenColumn = static_cast<int16_t>(centreColumn);
  game->partyScreenRow = static_cast<int16_t>(centreRow);
  return 1;
}
