/*
 * Shared helpers for powers that strike creatures and characters: they link bodies to party
 * members, choose where graphics appear, roll saves and damage, and supply printable names. Party
 * slots count from 1 throughout, with 0 for no slot. RollSave separates a save that cannot be made
 * from a low total, so its result must be checked before the total is used. Damage comes from
 * RollPowerDamage and may then be reduced by PartOfDamage.
 */
#include "world/combat/powers_support.h"

#include <algorithm>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "world/combat/saving_throws.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_fx.h"

namespace powers {

CGPC* MemberAt(const CGame* game, int slot) {
  if (!game || !game->party || slot < 1 || slot > game->party->GetSize()) return nullptr;
  return static_cast<CGPC*>(game->party->GetAt(slot - 1));
}

int SlotOf(const CGame* game, const CGPC* member) {
  if (!game || !game->party || !member) return 0;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot)
    if (MemberAt(game, slot) == member) return slot;
  return 0;
}

// A result does not prove that the body belongs to that character: a null body or one outside the
// party gives the active character. IsBody answers the strict question.
CGPC* CharacterOfBody(CGame* game, const CGCreature* body) {
  if (!game) return nullptr;
  if (game->party)
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      CGPC* member = MemberAt(game, slot);
      if (member && body && member->body == body) return member;
    }
  return game->activeChar;
}

// The active character is tested first, so this also works without a party.
int IsBody(CGame* game, const CGCreature* creature) {
  if (!game || !creature) return 0;
  if (game->activeChar && game->activeChar->body == creature) return 1;
  if (game->party)
    for (int slot = 1; slot <= game->party->GetSize(); ++slot) {
      const CGPC* member = MemberAt(game, slot);
      if (member && member->body == creature) return 1;
    }
  return 0;
}

// Only a split party has members on tiles of their own; otherwise the party's tile stands for all.
void PlaceOf(const CGame* game, const CGCreature* target, int* column, int* row) {
  if (game->splitSlot && target) {
    *column = target->head.x;
    *row = target->head.y;
  } else {
    *column = game->partyColumn;
    *row = game->partyRow;
  }
}

int ShowPowerFX(CGame* game, const CGCreaturePower* power, int column, int row) {
  return DoFX(game, power->fx[0], power->fx[1], column, row);
}

int RollSave(CGame* game, const CGCreaturePower* power, uint8_t defaultType, CGCreature* creature, CGPC* pc,
             int* total) {
  const uint8_t type = power && power->saveType ? power->saveType : defaultType;
  // The errors come before the roll, so that a low total is only a low total.
  if (!power || !creature || !creature->def || type < kSaveFort || type > kSaveWill) {
    // Called only for the errors it reports; its total is dropped and the caller's is left
    // untouched.
    GetPowerSave(game, power, defaultType, creature, pc);
    return 0;
  }
  *total = GetPowerSave(game, power, defaultType, creature, pc);
  return 1;
}

void NoteSave(const char* what, int difficulty, int total) { DebugMsg("%s save=%d (%d)", what, difficulty, total); }

int RollPowerDamage(const CGCreaturePower* power, int countFactor) {
  // A power's points are never below none: a negative bonus neither heals
  // through a blow nor takes through a cure.
  const int roll = DiceRoll(ClampToInt32(MultiplyWide(power->damage[0], countFactor)), power->damage[1],
                            FitCode<int16_t>(power->damage[2]));
  return std::max(0, roll);
}

int PartOfDamage(int damage, int percent) {
  // Multiplied in a wider type and rounded down, with at least 1 left: 50% of 15 is 7, and 10% of
  // 5 is 1.
  const int part = static_cast<int>(static_cast<long long>(damage) * percent / 100);
  return part < 1 ? 1 : part;
}

std::string DamageMessage(const char* message, int damage) {
  std::string text = message;
  const size_t at = text.find("%d");
  // Only the first "%d" is replaced; any other percent sign stays plain text.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(damage));
  return text;
}

const char* NameOf(const CGCreaturePower* power) { return power && power->name ? power->name : ""; }

const char* NameOf(const CGCreature* creature) {
  const char* name = creature ? creature->GetName() : nullptr;
  return name ? name : "";
}

void PlayEvadeSound(CGame* game) { PlayFXSound(game, kEvadeSound); }

}  // namespace powers
