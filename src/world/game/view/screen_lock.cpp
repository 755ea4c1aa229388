#include "world/game/view/screen_lock.h"

#include <algorithm>

#include "display/overhead/map_display.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"

namespace {

// The view's middle on one axis. A view that covers the map keeps the middle
// the lock gave it (the view's own), so the map does not jump on the first
// step; else the party, kept half a view from either edge.
int LockedCentre(int viewCells, int mapCells, int party) {
  if (viewCells >= mapCells) return viewCells / 2;
  return std::max(viewCells / 2, std::min(party, mapCells - 1 - viewCells / 2));
}

// Records the party's cell in the view; shows the party's cell in the
// centre instead when the view does not hold it. 1 / 0.
int RecordPartyCell(CGame* game) {
  int column = 0, row = 0;
  if (!game->overhead->MapToScreen(&column, &row, game->partyColumn, game->partyRow)) {
    game->overhead->SetPos(game->partyColumn, game->partyRow);
    return 0;
  }
  game->partyScreenColumn = FitCode<int16_t>(column);
  game->partyScreenRow = FitCode<int16_t>(row);
  return 1;
}

int LockView(CGame* game) {
  CMDisplay* display = game->overhead;
  if (!display) return 0;
  int columns = 0, rows = 0;
  display->GetSize(&columns, &rows);
  if (columns <= 2 || rows <= 2) return 0;
  // The view holds the map's middle; where that leaves the party out of it
  // (or the middle lies beyond a map smaller than the view), the view is
  // centred as a step out of it would centre it, and at last on the party.
  // A party on the map can always be locked in view: only a view too small
  // to hold it fails.
  if (!display->SetPos(std::max(columns, game->mapWidth) / 2, std::max(rows, game->mapHeight) / 2) ||
      !RecordPartyCell(game)) {
    if (!display->SetPos(LockedCentre(columns, game->mapWidth, game->partyColumn),
                         LockedCentre(rows, game->mapHeight, game->partyRow)) ||
        !RecordPartyCell(game)) {
      if (!display->SetPos(game->partyColumn, game->partyRow) || !RecordPartyCell(game)) return 0;
    }
  }
  game->lockWidth = FitAmount<int16_t>(columns - 1);
  game->lockHeight = FitAmount<int16_t>(rows - 1);
  game->viewLocked = 1;
  game->partyDrawnAtCell = 1;
  return 1;
}

}  // namespace

int SetScreenLockingByMap(CGame* game) {
  if (game && LockView(game)) return 1;
  TDPrintLine("ERROR (SetScreenLockingByMap): Failed");
  return 0;
}

int ClearScreenLocking(CGame* game) {
  if (!game) return 1;
  game->viewLocked = 0;
  game->partyDrawnAtCell = 0;
  return 1;
}

int UpdateScreenLocking(CGame* game) {
  if (!game || !game->viewLocked || !game->overhead) return 0;
  int columns = 0, rows = 0;
  game->overhead->GetSize(&columns, &rows);
  int column = LockedCentre(columns, game->mapWidth, game->partyColumn);
  int row = LockedCentre(rows, game->mapHeight, game->partyRow);
  if (!game->overhead->SetPos(column, row)) return 0;
  return RecordPartyCell(game);
}

void GetPartyScreenCell(const CGame* game, int* column, int* row) {
  if (game->viewLocked) {
    *column = game->partyScreenColumn;
    *row = game->partyScreenRow;
  } else if (game->overhead) {
    game->overhead->GetCentre(column, row);
  } else {
    *column = *row = 0;
  }
}

int ViewFollowsParty(const CGame* game) {
  return !game || !game->viewHeld || IsFirstPerson(game);
}

int LocksShownView(const CGame* game) {
  return game && game->viewLocked && game->overhead && !IsFirstPerson(game);
}

int MoveViewLocked(CGame* game, int column, int row) {
  if (!game) return 0;
  if (!LocksShownView(game)) return SetViewPos(game, column, row);
  int screenColumn = 0, screenRow = 0;
  if (game->overhead->MapToScreen(&screenColumn, &screenRow, column, row)) {
    game->partyScreenColumn = FitCode<int16_t>(screenColumn);
    game->partyScreenRow = FitCode<int16_t>(screenRow);
    return 1;
  }
  if (game->splitSlot != 0) return UpdateScreenLocking(game);
  if (!SetViewPos(game, column, row)) return 0;
  int centreColumn = 0, centreRow = 0;
  game->overhead->GetCentre(&centreColumn, &centreRow);
  game->partyScreenColumn = FitCode<int16_t>(centreColumn);
  game->partyScreenRow = FitCode<int16_t>(centreRow);
  return 1;
}
