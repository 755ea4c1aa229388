/*
 * Reads and changes who fights whom, working from a creature's AI mode and its attack target bits.
 * Both group calls run through one list walk that hands each match to ProvokeCreature, which marks
 * a peaceful creature before turning it hostile. The map's game data supplies the reputation and
 * the attack type, from which the game's two mode flags are set.
 */
#include "world/combat/hostility.h"

#include <algorithm>
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/zoom/battle_state.h"

int IsCreaturePeaceful(const CGCreature* creature) {
  if (!creature) return 1;
  return IsPeacefulAIMode(creature->aiMode) ? 1 : 0;
}

int IsCreatureNotEnemy(const CGame* game, const CGCreature* creature) {
  if (!creature) return 0;
  if (IsCreaturePeaceful(creature)) return 1;
  // Outside closest-target mode a creature that is not peaceful is always an enemy, whatever its
  // targets.
  return game && game->closestTarget && !AttacksParty(creature) && !AttacksAll(creature) ? 1 : 0;
}

void SetCreatureAttacking(CGCreature* creature) {
  if (!creature) return;
  creature->aiMode = ProvokedAIMode(creature->aiMode);
}

int ProvokeCreature(CGame* game, CGCreature* creature) {
  if (!creature) return 0;
  // Must come before the mode changes, which ends the peaceful state. A second provocation
  // therefore adds no further kill to the target.
  if (IsCreaturePeaceful(creature)) {
    creature->flags2 |= kCreaturePeaceful;
    AddToKillTarget(game, 1);  // one more to kill, while a target is set
  }
  SetCreatureAttacking(creature);
  creature->attackTargets = FitCode<uint8_t>((creature->attackTargets | kTargetsParty) & ~kTargetsPartyEnemies);
  return 1;
}

namespace {

int ProvokeListed(CGame* game, CVPList* creatures, uint8_t key, int mode) {
  if (!creatures) return 1;
  for (int position = 1; position <= creatures->GetSize(); ++position) {
    auto* creature = static_cast<CGCreature*>(creatures->GetAt(position - 1));
    if (!creature) continue;
    // Group 0 means no group. A key of 0 with mode 0 thus still provokes the defenders.
    const bool inGroup = creature->groupID != 0 && creature->groupID == key;
    if (inGroup || (mode == 0 && IsDefender(creature))) ProvokeCreature(game, creature);
  }
  return 1;
}

}  // namespace

int ProvokeGroup(CGame* game, uint8_t key, int mode) {
  return game ? ProvokeListed(game, game->creatures, key, mode) : 1;
}

int ProvokeGroupOnList(CVPList* creatures, uint8_t key, int mode) { return ProvokeListed(nullptr, creatures, key, mode); }

int AdjustMapReputation(CGame* game, uint8_t group, int amount) {
  return game ? AdjustReputationOf(game->mapGameData, group, amount) : 1;
}

int AdjustReputationOf(CGMapGameData* data, uint8_t group, int amount) {
  if (!data) return 1;
  // A noRepGroup of 0 exempts nobody, so a change for group 0 still counts.
  if (data->noRepGroup != 0 && group == data->noRepGroup) return 1;
  AddToField(data->pcRep, amount);
  return 1;
}

void SetAttackTypeModes(CGame* game) {
  if (!game) return;
  const CGMapGameData* data = game->mapGameData;
  const uint8_t type =
      data && data->aiAttackType != ai_attack_type::kUnset ? data->aiAttackType : game->attackType;
  // Both flags are rewritten on each call, so a type that is neither clears what an earlier map
  // set.
  game->closestTarget = type == ai_attack_type::kClosest;
  game->zoomAttack = type == ai_attack_type::kZoom;
}
