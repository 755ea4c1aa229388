#include "world/creatures/creature_actions.h"

#include <cstdlib>
#include <iterator>

#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/combat/hostility.h"
#include "world/creatures/creature_planners.h"
#include "world/creatures/creature_strikes.h"
#include "world/creatures/creature_targets.h"
#include "world/creatures/npc_move.h"
#include "world/game/game.h"
#include "world/turns/line_of_sight.h"
#include "world/turns/passability.h"

namespace {

// What a mode does on its turn.
enum class Turn { kError, kIdle, kWander, kApproach, kFollow, kMerchant, kRetreat, kAttack, kHostile };

struct CModeRule {
  Turn turn;
  bool hostile;  // searches for a target in closest-target mode
};

// By AI mode, from their list.
constexpr CModeRule kModeRules[] = {
#define TQ_AI_MODE(constant, code, dataWord, scriptWord, shownName, turn, hostile, peaceful, provoked, retreat, keepsWounded, \
                   behaviour) {Turn::k##turn, hostile},
#include "gamedata/definitions/ai_mode_list.h"
#undef TQ_AI_MODE
};
static_assert(std::size(kModeRules) == ai_mode::kCount, "one turn rule per AI mode");

CGCreature* PartyBody(const CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

// One axis of the step toward the goal, the shorter way across a wrapping
// edge: the step to *step, the distance left.
int AxisStep(const CGame* game, int delta, int extent, int upperSide, int lowerSide, int* step) {
  const int half = extent / 2;
  if (delta > 0) {
    *step = 1;
    if (delta >= half && BorderCrossingWraps(game, upperSide)) {
      *step = -1;
      delta -= extent;
    }
  } else if (delta < 0) {
    *step = -1;
    if (delta <= -half && BorderCrossingWraps(game, lowerSide)) {
      *step = 1;
      delta += extent;
    }
  } else {
    *step = 0;
  }
  return std::abs(delta);
}

// The merchant's goal: a cell at its counter facing the target, or its
// anchor. 0 when it stays as it is (it faces the target already).
int MerchantGoal(const CGame* game, const CGCreature* a, const CGCreature* t, int* goalX, int* goalY) {
  const int dx = std::abs(t->head.x - a->head.x), dy = std::abs(t->head.y - a->head.y);
  if ((dx <= 2 && dy == 0) || (dy <= 2 && dx == 0)) return 0;
  *goalX = a->anchorX;
  *goalY = a->anchorY;
  const bool counter = IsCounterDiagonal(game, t->head.x, t->head.y, a->head.x, a->head.y);
  if (dx == 2 && dy == 1 && counter) *goalY = t->head.y;
  if (dy == 2 && dx == 1 && counter) *goalX = t->head.x;
  return 1;
}

// Step 12 with arms locked: the creature keeps its distance instead of
// closing in. 0 it stays, else the steps it takes (reversed or not).
int KeepDistance(const CGame* game, const CGCreature* a, int dx, int dy, int* sx, int* sy) {
  int reverse = 0;
  if (IsRangedAttacker(game, a)) {
    const int distance = ApproxDistance(dx, dy);
    if (distance == a->def->range) return 0;
    reverse = distance < a->def->range;
  } else {
    if ((dx == 2 && dy == 0) || (dx == 0 && dy == 2)) return 0;
    reverse = (dx == 1 && dy == 0) || (dx == 0 && dy == 1);
  }
  if (reverse) *sx = -*sx, *sy = -*sy;
  return 1;
}

// A planner's step as the creature's turn: done, but for a failed one.
CreatureAction PlannedAction(PlannedStep planned) {
  switch (planned) {
    case PlannedStep::kFailed: return CreatureAction::kFailed;
    case PlannedStep::kNoStep:
    case PlannedStep::kStepped: return CreatureAction::kNext;
  }
  return CreatureAction::kFailed;
}

// A strike that was made as the creature's turn.
CreatureAction StruckAction(StrikeResult struck) {
  switch (struck) {
    case StrikeResult::kStop: return CreatureAction::kStop;
    case StrikeResult::kNext: return CreatureAction::kNext;
    case StrikeResult::kNone:
    case StrikeResult::kFailed: break;
  }
  return CreatureAction::kFailed;
}

// The creature's turn after its mode has been read.
class CCreatureTurn {
 public:
  CCreatureTurn(CGame* game, CGCreature* creature) : game_(game), a_(creature), held_(creature) {}

  CreatureAction Run(const CModeRule& rule) {
    if (rule.turn == Turn::kRetreat && a_->aiMode == ai_mode::kCornered) a_->aiMode = ai_mode::kRetreat;
    retreat_ = rule.turn == Turn::kRetreat;
    attack_ = rule.turn == Turn::kAttack;
    if (!ChooseTarget(rule.hostile)) return CreatureAction::kNext;
    if (rule.turn == Turn::kMerchant) {
      if (std::abs(aim_.target->head.x - a_->anchorX) > 2 || std::abs(aim_.target->head.y - a_->anchorY) > 2)
        return PlannedAction(CreatureWander(game_, a_));
      if (!MerchantGoal(game_, a_, aim_.target, &aim_.goalX, &aim_.goalY)) return CreatureAction::kNext;
    }
    aim_.distX = AxisStep(game_, aim_.goalX - a_->head.x, game_->mapWidth, 1, 3, &sx_);
    aim_.distY = AxisStep(game_, aim_.goalY - a_->head.y, game_->mapHeight, 2, 0, &sy_);
    if (rule.turn == Turn::kMerchant && aim_.distX == 0 && aim_.distY == 0) return CreatureAction::kNext;
    if (rule.turn == Turn::kHostile && !Aggravate()) return CreatureAction::kNext;
    if (a_->armsParalysed) attack_ = false;
    if (retreat_) Flee();
    if (attack_) {
      StrikeResult result = UseCreaturePower(game_, a_, aim_);
      if (result == StrikeResult::kNone) result = StrikeWithWeapon(game_, a_, aim_);
      if (result != StrikeResult::kNone) return StruckAction(result);
      approach_ = true;
    }
    return Move();
  }

 private:
  // Step 3: in closest-target mode a hostile creature looks about for any
  // enemy; everyone else goes for the party.
  bool ChooseTarget(bool hostileMode) {
    aim_.target = nullptr;
    if (game_->closestTarget && hostileMode) {
      aim_.target = FindCreatureTarget(game_, a_, &aim_.isParty);
      if (!aim_.target && !AttacksParty(a_) && !AttacksAll(a_)) return false;
    }
    if (!aim_.target) {
      aim_.target = PartyBody(game_);
      aim_.isParty = 1;
    }
    if (!aim_.target) return false;
    aim_.goalX = aim_.target->head.x;
    aim_.goalY = aim_.target->head.y;
    return true;
  }

  // Step 7: a HOSTILE creature with a range waits for its target to come
  // within it (and into sight), then its group joins in.
  bool Aggravate() {
    if (a_->aiDist != 0) {
      if (aim_.distX > a_->aiDist || aim_.distY > a_->aiDist) return false;
      if (a_->flags1 & kCreatureFlagAgroLOS) {
        uint8_t sight = kSightBlocked;
        CheckLineOfSight(game_, &sight, a_->head.x, a_->head.y, aim_.goalX, aim_.goalY);
        if (sight == kSightBlocked) return false;
      }
      if (a_->groupID) ProvokeGroup(game_, a_->groupID, 1);
    }
    a_->aiMode = ai_mode::kAttack;
    attack_ = true;
    return true;
  }

  // Step 9: away from the target; under AIRETREATTYPE 0 the third turn of
  // flight turns into rage.
  void Flee() {
    sx_ = -sx_, sy_ = -sy_;
    if (game_->retreatType != 0) return;
    if (a_->retreat < 2) {
      ++a_->retreat;
    } else {
      a_->retreat = 0;
      a_->aiMode = ai_mode::kEnraged;
    }
  }

  // Steps 12 and 13.
  CreatureAction Move() {
    const bool still = a_->legsParalysed || a_->def->moveClass == kTerrainBlocked;
    if (!still) {
      int sx = sx_, sy = sy_;
      const bool moves = !a_->armsParalysed || KeepDistance(game_, a_, aim_.distX, aim_.distY, &sx, &sy);
      if (moves) {
        const PlannedStep planned = PlanCreatureStep(game_, a_, sx, sy, aim_.distX, aim_.distY);
        if (planned != PlannedStep::kNoStep) return PlannedAction(planned);
      }
    }
    // The creature may have gone during a planner's failed tries only
    // through its own error; it is still here.
    if (approach_ && game_->mapGameData && game_->mapGameData->aiAttackMapVehicle) RamPartyVehicle(game_, a_, sx_, sy_);
    if (retreat_ && game_->retreatType == 1 && held_.Get()) a_->aiMode = ai_mode::kCornered;
    return CreatureAction::kNext;
  }

  CGame* game_;
  CGCreature* a_;
  CLiveRef<CGCreature> held_;  // a_ while it lives
  CStrikeTarget aim_;
  int sx_ = 0, sy_ = 0;
  bool retreat_ = false, attack_ = false, approach_ = false;
};

}  // namespace

CreatureAction DoCreatureAction(CGame* game, CGCreature* creature) {
  if (!game || !creature || !creature->def) return CreatureAction::kFailed;
  if (creature->asleep) return CreatureAction::kNext;
  if (creature->delay) {
    --creature->delay;
    return CreatureAction::kNext;
  }
  const int mode = creature->aiMode;
  const CModeRule* rule = mode < static_cast<int>(std::size(kModeRules)) ? &kModeRules[mode] : nullptr;
  if (!rule || rule->turn == Turn::kError) {
    // One creature's bad record does not stop the others, the food and the
    // encounters of the world turn.
    TDPrintLine("ERROR (DoCreatureAction): Invalid AI mode %d", mode);
    return CreatureAction::kNext;
  }
  switch (rule->turn) {
    case Turn::kIdle:
      return CreatureAction::kNext;
    case Turn::kWander:
      return PlannedAction(CreatureWander(game, creature));
    default:
      return CCreatureTurn(game, creature).Run(*rule);
  }
}
