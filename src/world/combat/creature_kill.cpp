// The check after damage to a creature: a kill with its rewards, its kill
// result and its removal, or the flight of a badly wounded creature; and the
// retreat of a map's creatures that cannot answer a party fighting at range.
#include <cstdint>

#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "framework/utilities/map_context.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "world/combat/attack.h"
#include "world/combat/combat_support.h"
#include "world/combat/experience.h"
#include "world/combat/hostility.h"
#include "world/combat/treasure.h"
#include "world/creatures/creature_retreat.h"
#include "world/game/game.h"
#include "world/game/own_map_work.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/turns/passability.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zoom_encounter.h"

namespace {

constexpr uint8_t kKillTreasure = 2;

// The creature is dead: printed, rewarded, its kill result run, counted and
// taken off the map. kGoOn, else the result to give back.
EncounterResult KillCreature(CGame* game, CGCreature* creature, bool byParty, bool byAlly) {
  const CLiveRef<CGCreature> held(creature);
  const CMapContext context;
  // The dead leave the list of the map they died on, also when the kill
  // result takes the party away first: then the leaving removes them.
  COwnMapWork removal(game, [held](CGame* owner) {
    CGCreature* dead = held.Get();
    return !dead || RemoveCreatureLeaveVehicle(owner, dead, nullptr);
  });
  if (game->verbosity == 1 && byParty) TDPrint("KILLED");
  else if (game->verbosity >= 2) TDPrintLine("%s KILLED!", creature->def->head.name ? creature->def->head.name : "");
  const bool enemy = !IsCreatureNotEnemy(game, creature);
  if (byParty || byAlly) {
    if (!game->vehicleFire) {
      GiveTreasure(game, creature->def->killTreasure, nullptr, kKillTreasure, nullptr, 0);
      if (CGCreature* still = held.Get()) ApplyKillXP(game, still);
    }
    if (CGCreature* still = held.Get()) CheckKillResult(game, still);
  }
  // The short form's rewards run on from "KILLED" and leave the line open:
  // what is printed next goes on after them.
  // A kill result that took the party to another map (or out of the
  // battle) leaves nothing to count there.
  if (context.IsLeft()) return EncounterResult::kGoOn;
  if (enemy) CountHostileKill(game);
  // The kill-result script may already have taken the creature away.
  if (!removal.Finish()) return EncounterResult::kFailed;
  const EncounterResult result = ZoomAttackResult(game, byParty ? 1 : 0);
  if (result != EncounterResult::kGoOn) return result;
  DoGroupRetreat(game);
  RequestRedraw(game);
  return EncounterResult::kGoOn;
}

}  // namespace

EncounterResult CheckCreatureKilled(CGame* game, CGCreature* creature, CGCreature* killer) {
  if (!game || !creature || !creature->def) return EncounterResult::kFailed;
  const bool byParty = !killer || IsCharacterBody(killer);
  const bool byAlly = !byParty && IsPartyAlly(killer);
  const bool killed = creature->hp < 1;
  const bool wounded = creature->hp < creature->def->hpMax;
  if (killed) {
    const EncounterResult result = KillCreature(game, creature, byParty, byAlly);
    if (result != EncounterResult::kGoOn) return result;
  } else {
    const int threshold = creature->def->hpMax / (game->retreatType == 1 ? 4 : 2);
    if (creature->hp <= threshold && !KeepsModeWounded(creature->aiMode) && !(creature->def->behaviourFlags & kCreatureFearless)) {
      creature->aiMode = ai_mode::kRetreat;
      creature->attackTargets |= kTargetsSet;
    }
  }
  if (game->mapGameData && game->mapGameData->rangedRetreat && (killed || wounded)) RetreatIfOutranged(game);
  return EncounterResult::kGoOn;
}

int RetreatIfOutranged(CGame* game) {
  const CGCreature* body = game && game->activeChar ? game->activeChar->body : nullptr;
  if (!body || !body->def || body->def->range <= 1 || !game->creatures) return 1;
  for (int id = 1; id <= game->creatures->GetSize(); ++id) {
    auto* creature = static_cast<CGCreature*>(game->creatures->Get(id));
    if (!creature || !creature->def) continue;
    if (creature->def->range > 1) return 1;
    if (!IsCellTerrainBlocked(game, game->partyColumn, game->partyRow, creature->def->moveClass, nullptr)) return 1;
  }
  DebugMsg("Setting all creatures to retreat due to range");
  for (int id = 1; id <= game->creatures->GetSize(); ++id)
    if (auto* creature = static_cast<CGCreature*>(game->creatures->Get(id))) creature->aiMode = ai_mode::kRetreat;
  return 1;
}
