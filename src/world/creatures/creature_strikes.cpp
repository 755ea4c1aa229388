#include "world/creatures/creature_strikes.h"

#include <algorithm>
#include <climits>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/combat/attack.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/combat/targeting.h"
#include "world/creatures/npc_move.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/party/party_place.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/zoom_encounter.h"

namespace {

const char* DefName(const CGCreature* creature) {
  return creature && creature->def && creature->def->head.name ? creature->def->head.name : "";
}

StrikeResult GoOn(const CGame* game) { return game->playing ? StrikeResult::kNext : StrikeResult::kStop; }

bool SightClear(const CGame* game, const CGCreature* a, const CStrikeTarget& aim) {
  uint8_t sight = kSightBlocked;
  CheckLineOfSight(game, &sight, a->head.x, a->head.y, aim.goalX, aim.goalY);
  return sight == kSightClear;
}

// The power the creature uses: its definition's effect power, else its own.
CGCreaturePower* CreaturePower(const CGame* game, const CGCreatureDef* def) {
  if (def->effectPower != 0) return GetEffectPower(game, def->effectPower);
  return def->power;
}

// After a creature's power or blow landed on another creature: the target
// answers (its group too, when an ally of the party hit it), and may die.
// StrikeResult::kNone to go on, else the kill's result. Either may be gone after the
// blow (a script it ran); a target left dying meets its end on its own turn.
StrikeResult AfterHittingCreature(CGame* game, const CLiveRef<CGCreature>& heldAttacker, const CLiveRef<CGCreature>& heldTarget) {
  CGCreature* attacker = heldAttacker.Get();
  CGCreature* target = heldTarget.Get();
  if (!attacker || !target) return StrikeResult::kNone;
  if (target->aiMode == ai_mode::kHostile && IsPartyAlly(attacker)) ProvokeGroup(game, target->groupID, 1);
  SetCreatureAttacking(target);
  switch (CheckCreatureKilled(game, target, attacker)) {
    case EncounterResult::kGoOn: return StrikeResult::kNone;
    case EncounterResult::kWon: return StrikeResult::kStop;  // the turn ends: the party is back overland
    case EncounterResult::kFailed: break;
  }
  return StrikeResult::kFailed;
}

void AnnounceAttack(const CGame* game, const CGCreature* a, const CStrikeTarget& aim) {
  if (game->verbosity >= 4) {
    if (aim.isParty && game->splitSlot == 0) TDPrintLine("%s attacks you!", DefName(a));
    else TDPrintLine("%s attacks %s!", DefName(a), DefName(aim.target));
  } else if (game->verbosity >= 2) {
    if (aim.isParty) TDPrint("%s ATTACKS--", DefName(a));
    else TDPrint("%s ATTACKS %s--", DefName(a), DefName(aim.target));
  }
}

// A zoom-attack map: the creature's blow at the party starts a tactical encounter.
StrikeResult StartEncounter(CGame* game, CGCreature* a) {
  if (game->verbosity >= 4) TDPrintLine("%s attacks you!", DefName(a));
  else if (game->verbosity >= 2) TDPrintLine("%s ATTACKS", DefName(a));
  if (game->autoTurns && game->mapGameData) game->mapGameData->flags |= kMapFlagDoTriggers;
  StartZoomMapEncounter(game, a->head.x, a->head.y, a, 2);
  MoveActiveBodyToPartyCell(game);
  SetCreaturesSkipTurn(game, 0);
  return StrikeResult::kStop;
}

}  // namespace

bool IsRangedAttacker(const CGame* game, const CGCreature* attacker) {
  const CGCreatureDef* def = attacker->def;
  if (!def || def->range <= 1) return false;
  if (game->zoomAttack) return def->behaviourFlags & kCreatureZoomRanged;
  return game->mapGameData && game->mapGameData->rangedAttack;
}

StrikeResult UseCreaturePower(CGame* game, CGCreature* a, const CStrikeTarget& aim) {
  const CGCreatureDef* def = a->def;
  CGCreaturePower* applied = CreaturePower(game, def);
  if (!applied || game->zoomAttack) return StrikeResult::kNone;
  // An area power is tested by the power it spreads; the area is applied.
  const CGCreaturePower* tested = applied->kind == kPowerCircle ? GetEffectPower(game, applied->param1) : applied;
  if (!tested || !tested->RollChance()) return StrikeResult::kNone;
  if (tested->kind == kPowerHealSelf && a->hp >= def->hpMax) return StrikeResult::kNone;
  if (!aim.isParty &&
      (tested->kind == kPowerTheft || tested->kind == kPowerDarkness || tested->kind == kPowerPenalty))
    return StrikeResult::kNone;
  if (tested->range != 0 && ApproxDistance(aim.distX, aim.distY) > tested->range) return StrikeResult::kNone;
  if (tested->checkLOS && !SightClear(game, a, aim)) return StrikeResult::kNone;
  TDPrintLine("%s uses a power!", DefName(a));
  if (tested->rangeFX) DrawProjectileLine(game, a->head.x, a->head.y, aim.goalX, aim.goalY, tested->rangeFX);
  if (aim.isParty || tested->kind == kPowerHealSelf) {
    // Whatever the power came to, the turn goes on: resisted, saved against
    // and done change nothing here, and a power that failed has printed why
    // and left the party as it was. Only a kill, below, ends the turn.
    (void)DoPower(game, applied, a, aim.target, nullptr);
  } else {
    const CLiveRef<CGCreature> attacker(a), target(aim.target);
    DoPowerNPC(game, applied, aim.target, a, nullptr);
    const StrikeResult killed = AfterHittingCreature(game, attacker, target);
    if (killed != StrikeResult::kNone) return killed;
  }
  return GoOn(game);
}

StrikeResult StrikeWithWeapon(CGame* game, CGCreature* a, const CStrikeTarget& aim) {
  const CGCreatureDef* def = a->def;
  const bool ranged = IsRangedAttacker(game, a);
  if (ranged) {
    if (ApproxDistance(aim.distX, aim.distY) > def->range || !SightClear(game, a, aim)) return StrikeResult::kNone;
  } else {
    if (aim.distX > 1 || aim.distY > 1) return StrikeResult::kNone;
    if (!game->diagonalOnMap && aim.distX == 1 && aim.distY == 1) return StrikeResult::kNone;
    if (game->zoomAttack) return StartEncounter(game, a);
  }
  const CLiveRef<CGCreature> attacker(a);
  const uint8_t attackDelay = def->attackDelay;
  AnnounceAttack(game, a, aim);
  if (ranged) DrawProjectileLine(game, a->head.x, a->head.y, aim.goalX, aim.goalY, def->rangeFX);
  game->attackMissSound = kCreatureMissSound;
  game->attackHitSound = kCreatureHitSound;
  // At the lowest verbosity the blow is silent, the roll's lines too.
  const bool silent = game->verbosity == 1;
  if (silent) game->verbosity = 0;
  const CLiveRef<CGCreature> target(aim.isParty ? nullptr : aim.target);
  DoAttack(game, a, aim.target);
  if (silent) game->verbosity = 1;
  if (!aim.isParty) {
    const StrikeResult killed = AfterHittingCreature(game, attacker, target);
    if (killed != StrikeResult::kNone) return killed;
  }
  if (attackDelay && attacker.Get()) a->delay = attackDelay;
  return GoOn(game);
}

int RamPartyVehicle(CGame* game, CGCreature* a, int stepX, int stepY) {
  if (!game || !a || !a->def || !game->activeChar) return 1;
  CGVehicle* vehicle = game->activeChar->vehicle;
  if (!vehicle || !vehicle->def || vehicle->def->hpMax == 0 || vehicle->hp <= 0 || IsPartyAlly(a)) return 1;
  const int x = a->head.x, y = a->head.y;
  const int cells[3][2] = {{x + stepX, y + stepY}, {x + stepX, y}, {x, y + stepY}};
  const int* cell = nullptr;
  for (int i = game->diagonalOnMap ? 0 : 1; i < 3 && !cell; ++i) {
    const int cx = cells[i][0], cy = cells[i][1];
    if (cx < 0 || cy < 0 || cx >= game->mapWidth || cy >= game->mapHeight || (cx == x && cy == y)) continue;
    if (IsCellTerrainBlocked(game, cx, cy, a->def->moveClass, nullptr)) cell = cells[i];
  }
  if (!cell) return 1;
  const char* vehicleName = vehicle->def->head.name ? vehicle->def->head.name : "";
  if (game->verbosity >= 4) TDPrintLine("%s attacks %s!", DefName(a), vehicleName);
  else if (game->verbosity >= 2) TDPrint("%s ATTACKS %s", DefName(a), vehicleName);
  game->attackHitSound = kCreatureHitSound;
  ShowHitFXAt(game, cell[0], cell[1]);
  const int damage = DiceRoll(a->def->damageCount, a->def->damageSides, a->def->damageBonus);
  vehicle->hp = SubtractClamped<int16_t>(vehicle->hp, damage);
  if (game->verbosity == 2) {
    if (vehicle->hp > 0) TDPrintLine(" (HP:%d)", vehicle->hp);
    else TDNewLine();
  } else if (game->verbosity >= 3) {
    TDNewLine();
    TDPrint("Damage: %d", damage);
    if (vehicle->hp > 0) TDPrintLine("  HP: %d/%d", vehicle->hp, vehicle->def->hpMax);
    else TDNewLine();
  }
  return 1;
}
