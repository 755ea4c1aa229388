// Food, light, wind, poison and sleep of a world turn (world_upkeep.h).
#include "world/turns/world_upkeep.h"

#include <algorithm>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "world/combat/powers.h"
#include "world/combat/powers_support.h"
#include "world/combat/saving_throws.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/party/acting_member.h"
#include "world/party/party_list.h"
#include "world/turns/turn_timers.h"
#include "world/turns/wind.h"

namespace {

constexpr int kWindChangeChance = 25;  // percent, every second turn

// The result goes to %s, which must not be given a null pointer.
const char* CreatureName(const CGCreature* creature) {
  const char* name = creature->GetName();
  return name ? name : "";
}

int IsCharacterBody(const CGCreature* creature) {
  return creature->def && creature->def->aiMode == ai_mode::kBody;
}

// The character whose body the creature is: the active one, a party
// member, or the one its private definition names.
CGPC* CharacterOf(CGame* game, const CGCreature* body) {
  // Tried before the party list, so a lone character is found when there is no list at all.
  if (game->activeChar && game->activeChar->body == body) return game->activeChar;
  if (game->party) {
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      auto* member = static_cast<CGPC*>(game->party->GetAt(slot - 1));
      if (member && member->body == body) return member;
    }
  }
  // May be null even for a character's body; callers must allow for that.
  return body->def ? body->def->pc : nullptr;
}

// The counter is unsigned: without the test, 0 would wrap to 255 and start the effect anew.
void CountDown(uint8_t* counter) {
  if (*counter) --*counter;
}

// A poison tick is due: without a duration rate every turn, else when the
// creature's counter reaches its interval in effect.
int PoisonDue(CGame* game, CGCreature* creature, int isBody) {
  if (game->poisonDurationRate == 0) return 1;
  // The party's bodies and all other creatures have separate intervals; an interval of 0 means the
  // poison never ticks.
  const int interval = game->poisonRatesOnMap[isBody ? kPoisonPartyRate : kPoisonCreatureRate];
  if (interval == 0) return 0;
  // With an interval of 3 the counter goes 1, 2, then 3, which is due and puts it back to 0:
  // damage on every third call.
  if (++creature->poison < interval) return 0;
  creature->poison = 0;
  return 1;
}

void ApplyPoison(CGame* game, CGCreature* creature, int isBody) {
  if (!PoisonDue(game, creature, isBody)) return;
  // creature->poisoned is the number of the power that poisoned it, so that power's dice and
  // pictures serve for each tick. A number with no power does nothing.
  const CGCreaturePower* power = GetEffectPower(game, FitCode<uint16_t>(creature->poisoned));
  if (!power) return;
  // The dice as every power reads them (the bonus signed); below 0 they do
  // no damage: taken off, they would heal past the maximum.
  const int damage = MultiplyClamped<int32_t>(std::max(0, powers::RollPowerDamage(power, 1)),
                                              game->poisonRatesOnMap[kPoisonDamageFactor]);
  // The hit points may end at or below 0. Nothing here handles the death; that is left to the
  // caller.
  creature->hp = SubtractClamped<int16_t>(creature->hp, damage);
  if (isBody && !game->party) TDPrintLine("Poison damage: %d", damage);
  else TDPrintLine("%s takes poison damage: %d", CreatureName(creature), damage);
  if (isBody) DoFXAtParty(game, power->fx[0], power->fx[1]);
}

// Picks the wording by who sleeps: other creatures by name, a lone character as "You", a party
// member by the body's name. While splitSlot is set, a party member's sleep is not announced.
void AnnounceSleep(const CGame* game, const CGCreature* creature, const CGPC* character) {
  if (!character) {
    TDPrintLine("%s is asleep!", CreatureName(creature));
  } else if (!game->party) {
    TDPrintLine("You are asleep!");
  } else if (!game->splitSlot) {
    TDPrintLine("%s is asleep!", BodyName(creature));
  }
}

void Wake(const CGame* game, CGCreature* creature, CGPC* character) {
  if (character && !game->party) TDPrintLine("You wake up!");
  else TDPrintLine("%s wakes up!", character ? BodyName(creature) : CreatureName(creature));
  // The power number, the turn count and the difficulty are cleared together, so that a later
  // sleep does not start with old turns. Of the character's flags only kPCSleepEx is taken off;
  // the others stay.
  creature->asleep = 0;
  creature->sleep[0] = 0;
  creature->sleep[1] = 0;
  if (character) character->pcFlags = FitCode<uint8_t>(character->pcFlags & ~kPCSleepEx);
}

// One turn of sleep: announce it, then roll a will save against the difficulty kept in sleep[1].
// sleep[0] counts the failed turns. When it reaches kMaxSleepTurns no save is rolled and the
// sleeper wakes.
void ApplySleep(CGame* game, CGCreature* creature, CGPC* character) {
  const CGCreaturePower* power = GetEffectPower(game, FitCode<uint16_t>(creature->asleep));
  if (!power) return;
  AnnounceSleep(game, creature, character);
  // A reference, so that the increment below lands in the creature and not in a copy.
  uint8_t& turns = creature->sleep[0];
  const uint8_t difficulty = creature->sleep[1];
  if (turns < kMaxSleepTurns) {
    const int roll = GetPowerSave(game, power, kSaveWill, creature, character);
    DebugMsg("Sleep save=%d (%d)", roll, difficulty);
    // A failed roll (below 1) counts as a failed save: the sleeper still
    // wakes by the turn limit.
    if (roll < difficulty || roll < 1) {
      // With a difficulty of 12, a roll of 11 adds a turn and sleeps on, while 12 wakes. With a
      // difficulty of 0, a roll of 0 still sleeps on because of the second test.
      ++turns;
      return;
    }
  }
  Wake(game, creature, character);
}

}  // namespace

int UpdateFood(CGame* game) {
  // No meal is due yet: nothing is eaten and nobody starves this turn.
  if (!CountMealTurn(game)) return 1;
  if (game->party) return FeedParty(game);
  return EatFood(game, game->activeChar);
}

int FeedParty(CGame* game) {
  if (!game || !game->party) return 1;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
    auto* member = static_cast<CGPC*>(game->party->GetAt(slot - 1));
    // Members without hit points neither use up food nor take starvation damage.
    if (!member || !member->body || member->body->hp <= 0) continue;
    // A named object, so that it lasts until the member has eaten; an unnamed one would end before
    // EatFood runs.
    const CActingMember eater(game, member);  // the carried weight is the eater's
    EatFood(game, member);
  }
  return 1;
}

int EatFood(CGame* game, CGPC* character) {
  if (!game || !character || !character->body) return 0;
  // Any food held: a first food stack that is empty does not starve a
  // character who carries another.
  CGItem* food = character->inventory ? character->inventory->FindTypeHeld(kItemTypeFood) : nullptr;
  if (food && food->quantity > 0) {
    game->UseUpFoodItem(food);
    return 1;
  }
  CGCreature* body = character->body;
  // A noFoodDamage of 0 means death at the first missed meal, not starvation without damage.
  if (game->noFoodDamage == 0) {
    body->hp = 0;
    return 1;
  }
  const int maximum = body->def ? body->def->hpMax : 0;
  // A maximum of 30 at 10 percent loses 3; a maximum of 7 gives 70 / 100 = 0, raised to 1 below.
  // The product is taken wide so that it cannot overflow before the division.
  int damage = static_cast<int>(MultiplyWide(maximum, game->noFoodDamage) / 100);
  if (damage < 1) damage = 1;
  body->hp = SubtractClamped<int16_t>(body->hp, damage);
  TDPrintLine("Starvation damage: %d", damage);
  return 1;
}

int UpdateWind(CGame* game) {
  if (!game) return 0;
  // The countdown alternates between 1 and 0: one call only lowers it, the next finds 0, sets it
  // to 1 again and may change the wind.
  if (game->windCountdown) {
    SetWindCountdown(game, FitCode<uint8_t>(game->windCountdown - 1));
    return 1;
  }
  SetWindCountdown(game, 1);
  // Two separate rolls: the first decides whether the wind changes, the second whether it falls
  // calm. With windCalm at 20, a due turn brings calm in 5 percent of cases and a random direction
  // in 20, which may be the one already blowing.
  if (RandomInt(1, 100) <= kWindChangeChance) {
    if (RandomInt(1, 100) <= game->windCalm) SetCurrentWind(game, kWindCalm);
    else SetCurrentWind(game, FitCode<uint8_t>(RandomInt(1, 4)));
  }
  return 1;
}

int UpdatePoisonSleep(CGame* game, CGCreature* creature) {
  if (!game || !creature) return 0;
  const int isBody = IsCharacterBody(creature);
  // Stays null for other creatures, and may be null for a body; the sleep step below tests it.
  CGPC* character = isBody ? CharacterOf(game, creature) : nullptr;
  CountDown(&creature->armsParalysed);
  CountDown(&creature->legsParalysed);
  if (creature->poisoned) ApplyPoison(game, creature, isBody);
  // A character's body goes through the sleep step only while kPCSleepEx is set; other creatures
  // need just their asleep number. A body whose character is not found is passed over.
  const int sleepCounts = !isBody || (character && (character->pcFlags & kPCSleepEx));
  if (creature->asleep && sleepCounts) ApplySleep(game, creature, character);
  return 1;
}

int DoPCConditionTurn(CGame* game) {
  // Having no active character is no error here, so the result is 1 and not the 0 of
  // UpdatePoisonSleep.
  if (!game || !game->activeChar || !game->activeChar->body) return 1;
  return UpdatePoisonSleep(game, game->activeChar->body);
}
