// What standing on a cell does before its triggers: the terrain's effect
// and the step trigger of the object on top of the cell.
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/locations/use_location.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/location_list.h"
#include "world/turns/map_triggers.h"
#include "world/turns/turn_timers.h"

int CheckBMapTriggers(CGame* game, CGCreature* mover) {
  if (!game || !mover) return 0;
  if (game->creaturesSkipTurn && game->mapEntryReason == kEntryLoaded) return 1;
  const int column = mover->head.x;
  const int row = mover->head.y;
  if (column < 0 || row < 0) {
    TDPrintLine("ERROR (CheckBMapTriggers): Invalid position less than 0");
    return 0;
  }
  const uint16_t effect = GetTerrainEffectIDAt(game, column, row);
  if (effect == 0) {
    ClearTerrainEffect(game);
    return 1;
  }
  if (IsGroundCoveredAt(game, column, row)) return 1;
  if (!DoTerrainEffect(game, effect, nullptr, mover)) {
    TDPrintLine("ERROR (CheckBMapTriggers): Effect %d failed", effect);
    return 0;
  }
  return 1;
}

int CheckObjectTriggers(CGame* game, CGCreature* mover) {
  if (!game || !mover) return 0;
  if (game->creaturesSkipTurn && (game->mapEntryReason == kEntryOrdinary || game->mapEntryReason == kEntryMapChanged)) return 1;
  const CGQMapEntry* top = GetQMapObject(game, mover->head.x, mover->head.y, 0, 0);
  if (!top || !top->mark) return 1;
  if (top->kind == kQMapCreature) {
    if (!RunCreatureStepScript(game)) {
      TDPrintLine("ERROR: Creature trigger failure");
      return 0;
    }
  } else if (top->kind == kQMapLocation) {
    if (!UseLocationTrigger(game, mover)) {
      TDPrintLine("ERROR: Location trigger failure");
      return 0;
    }
  }
  return 1;
}

void CheckActiveBodyTriggers(CGame* game) {
  if (!game) return;
  auto body = [game] { return game->activeChar ? game->activeChar->body : nullptr; };
  if (CGCreature* mover = body()) CheckBMapTriggers(game, mover);
  if (CGCreature* mover = body()) CheckObjectTriggers(game, mover);
  // The last of the three: whether it ran, found none or failed (its step
  // printed why), nothing follows here that it could stop.
  if (CGCreature* mover = body()) (void)CheckPosAndAreaTriggers(game, mover);
}
