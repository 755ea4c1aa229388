// The effects table's lookups and the effects applied by ID.
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/tables/effects.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_tiles.h"

// IDs count from 1 and go to Get unshifted: 0 stands for no effect and an ID equal to GetSize() is
// still in range, so a table of 40 takes 1 to 40.
CGEffect* GetEffect(const CGame* game, uint16_t effectID) {
  if (!game || !game->effects || effectID == 0 || effectID > game->effects->GetSize()) return nullptr;
  return static_cast<CGEffect*>(game->effects->Get(effectID));
}

CGCreaturePower* GetEffectEntryPower(const CGEffect* effect) {
  return effect && effect->type == kEffectPower ? effect->GetPower() : nullptr;
}

CGCreaturePower* GetEffectPower(const CGame* game, uint16_t effectID) {
  return GetEffectEntryPower(GetEffect(game, effectID));
}

CGEffect* GetTerrainEffect(const CGame* game, uint16_t tileID) { return GetEffect(game, GetTileEffect(game, tileID)); }

CGEffect* GetTerrainEffectAt(const CGame* game, int column, int row) {
  return GetEffect(game, GetTerrainEffectIDAt(game, column, row));
}

// Gives the tile's ID only when the table has an entry for it, so a nonzero result can be passed
// to GetEffect. The bounds are checked before the map is read, and a place off the map counts as
// having no effect.
uint16_t GetTerrainEffectIDAt(const CGame* game, int column, int row) {
  if (!game || !game->effects || column < 0 || row < 0 || column >= game->mapWidth || row >= game->mapHeight)
    return 0;
  const uint16_t effectID = GetTileEffect(game, GetMapTile(game, column, row));
  return GetEffect(game, effectID) ? effectID : 0;
}

// Only an undefined ID is an error here; an effect of another type, or one without a power, is
// kDone.
PowerResult DoEffect(CGame* game, uint16_t effectID, CGCreature* user, CGCreature* target, uint8_t* result) {
  CGEffect* effect = GetEffect(game, effectID);
  if (!effect) {
    TDPrintLine("ERROR (DoEffect): Effect %d undefined", effectID);
    return PowerResult::kError;
  }
  CGCreaturePower* power = GetEffectEntryPower(effect);
  return power ? DoPower(game, power, user, target, result) : PowerResult::kDone;
}

// No target is passed on, so DoPower falls back on the active character's body.
PowerResult DoEffectEntry(CGame* game, CGEffect* effect, CGCreature* user) {
  if (!effect) {
    TDPrintLine("ERROR (DoEffect): Effect undefined");
    return PowerResult::kError;
  }
  CGCreaturePower* power = GetEffectEntryPower(effect);
  return power ? DoPower(game, power, user, nullptr, nullptr) : PowerResult::kDone;
}

// Takes the target before the user, the reverse of DoEffect. The result is a plain success flag: 0
// for an undefined effect or a failed power, 1 also when there was no power to apply.
int DoEffectNPC(CGame* game, uint16_t effectID, CGCreature* target, CGCreature* user, const uint8_t* modifier) {
  CGEffect* effect = GetEffect(game, effectID);
  if (!effect) return 0;
  CGCreaturePower* power = GetEffectEntryPower(effect);
  return power ? DoPowerNPC(game, power, target, user, modifier) : 1;
}
