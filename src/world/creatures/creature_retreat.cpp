#include "world/creatures/creature_retreat.h"

#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "world/combat/experience.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/own_map_work.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zoom_encounter.h"

namespace {

constexpr uint16_t kRetreatSound = 8;

CGCreature* CreatureAt(const CGame* game, int position) {
  return static_cast<CGCreature*>(game->creatures->GetAt(position - 1));
}

bool IsFearless(const CGCreature* creature) {
  return creature->def && (creature->def->behaviourFlags & kCreatureFearless);
}

bool IsHostileToParty(const CGCreature* creature) {
  return !IsPartyAlly(creature) && !IsCreaturePeaceful(creature);
}

}  // namespace

EncounterResult CreatureRetreated(CGame* game, CGCreature* creature) {
  if (!game || !creature) return EncounterResult::kFailed;
  const char* name = creature->def && creature->def->head.name ? creature->def->head.name : "";
  TDPrintLine("%s retreated!", name);
  PlaySoundID(game, kRetreatSound, 0);
  const int enemy = !IsCreatureNotEnemy(game, creature);
  if (enemy) ApplyKillXP(game, creature);
  const CLiveRef<CGCreature> held(creature);
  const CMapContext context;
  // The creature is gone from the map it fled, also when its kill result
  // takes the party away first: then the leaving removes it.
  COwnMapWork removal(game, [held](CGame* owner) {
    CGCreature* fled = held.Get();
    return !fled || RemoveCreature(owner, fled);
  });
  CheckKillResult(game, creature);
  // The party is on another map now: nothing of this one is counted there.
  if (context.IsLeft()) return EncounterResult::kGoOn;
  if (enemy) CountHostileKill(game);
  // The kill-result script may already have taken the creature away.
  if (!removal.Finish()) return EncounterResult::kFailed;
  const EncounterResult result = ZoomAttackResult(game, 0);
  if (result != EncounterResult::kGoOn) return result;
  DoGroupRetreat(game);
  RequestRedraw(game);
  return EncounterResult::kGoOn;
}

int DoGroupRetreat(CGame* game) {
  if (!game || !game->creatures || !(game->aiBits & kAIGroupRetreat)) return 1;
  if (game->hostileKillsToFlee == 0 || game->hostileKills < game->hostileKillsToFlee) return 1;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    CGCreature* creature = CreatureAt(game, position);
    if (creature && IsHostileToParty(creature) && !IsFearless(creature)) creature->aiMode = ai_mode::kRetreat;
  }
  return 1;
}

int SetGroupRetreatThreshold(CGame* game) {
  if (!game) return 1;
  int count = 0, allFearless = 0;
  CountHostileCreatures(game, &count, &allFearless);
  if (!allFearless) SetFleeThreshold(game, HostileKillsToFlee(game, count));
  return 1;
}

void CountHostileCreatures(const CGame* game, int* count, int* allFearless) {
  int counted = 0;
  bool fearless = true;
  if (game && game->creatures) {
    for (int position = 1; position <= game->creatures->GetSize(); ++position) {
      const CGCreature* creature = CreatureAt(game, position);
      if (!creature) break;
      if (!IsHostileToParty(creature)) continue;
      ++counted;
      if (!IsFearless(creature)) fearless = false;
    }
  }
  if (count) *count = counted;
  if (allFearless) *allFearless = fearless ? 1 : 0;
}

int16_t HostileKillsToFlee(const CGame* game, int count) {
  if (!game || count <= 0) return 0;
  // Hundredths of a kill, in whole numbers, rounded up from .01 on.
  const int64_t hundredths = (100 - int64_t{game->groupRetreat}) * count;
  // Above 100 percent the product turns negative: no creature would have to
  // die first, so such a map has no group retreat rather than an instant one.
  if (hundredths <= 0) return 0;
  return ClampTo<int16_t>((hundredths + 99) / 100);
}
