#include "world/maps/set_changes.h"

#include "display/overhead/map_display.h"
#include "world/game/game.h"
#include "world/objects/definition_binding.h"

void RefreshOverheadCells(CGame* game) {
  if (!game || !game->overhead) return;
  // Both passes only look up the cells' tiles; neither draws.
  if (game->overhead->CreateSFMap()) game->overhead->ApplyTileOL();
}

void AfterScenarioSetsChanged(CGame* game) {
  if (!game) return;
  RebindCreatureDefinitions(game);
  RefreshOverheadCells(game);
}
