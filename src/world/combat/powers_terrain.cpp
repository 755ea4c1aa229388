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
  if (game->terrainEffectDelay > 0) {
    --game->terrainEffectDelay;
    return 1;
  }
  game->terrainEffectDelay = power->frequency;
  uint8_t& banked = game->terrainEffect.bankedDelay;
  uint8_t& skip = game->terrainEffect.frequency;
  if (game->terrainEffectID == effectID) {
    if (banked >= power->frequency + 1) {
      banked = static_cast<uint8_t>(banked - (power->frequency + 1));
      return 1;
    }
    if (skip > 0) {
      --skip;
      return 1;
    }
  } else {
    if (game->terrainEffectID) banked = skip = 0;
    game->terrainEffectID = effectID;
    game->terrainEffect.rate = power->turnRate;
    if (power->turnRate) UpdateTerrainRate(game);
    else ResetTerrainRate(game);
  }
  skip = static_cast<uint8_t>(skip + game->terrainInterval.inEffectLessOne);
  if (game->party && !game->splitSlot) return DoPowerParty(game, power, user);
  return DoPower(game, power, user, target, nullptr) == PowerResult::kError ? 0 : 1;
}

void EndTerrainEffect(CGame* game) {
  if (!game || !game->terrainEffectID) return;
  game->terrainEffectID = 0;
  game->terrainEffectDelay = 0;
  game->terrainEffect.bankedDelay = 0;
  game->terrainEffect.frequency = 0;
  ResetTerrainRate(game);
}
