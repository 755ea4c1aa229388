// The terrain's power for whoever stands on it: held back by the power's
// frequency, by a delay banked from an earlier map and by the turn rate's
// extra turns.
#include "framework/text/text_console.h"
#include "gamedata/definitions/definitions.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/turns/turn_timers.h"

int DoTerrainEffect(CGame* game, uint16_t effectID, CGCreature* user, CGCreature* target) {
  if (!game) return 0;
  if (!GetEffect(game, effectID)) {
    TDPrintLine("ERROR (DoTerrainEffect): No effect defined");
    return 0;
  }
  CGCreaturePower* power = GetEffectPower(game, effectID);
  if (!power) return 1;
  if (!CountTerrainEffectTurn(game, effectID, power->frequency, power->turnRate)) return 1;
  if (game->party && !game->splitSlot) return DoPowerParty(game, power, user);
  return DoPower(game, power, user, target, nullptr) == PowerResult::kError ? 0 : 1;
}

