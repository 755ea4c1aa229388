// A new demo game for the combat tests (on the turn tests' game directory of
// links, so a test may add a file of its own), with helpers to put creatures
// beside the party, arm the character and pick seeds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "world/game/game.h"
#include "world/objects/creature_list.h"
#include "world/turns/turn_game_fixture.h"

inline constexpr uint16_t kDemoGold = 1;
inline constexpr uint16_t kDemoSword = 6;
inline constexpr uint16_t kDemoGoblin = 2;

class CombatTest : public TurnGameTest {
 protected:
  void SetUp() override {
    TurnGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    pc = game->activeChar;
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(pc->body, nullptr);
    body = pc->body;
    game->verbosity = 2;
  }

  // A creature of the definition at an offset from the party, with its hit points.
  CGCreature* Spawn(uint16_t defID, int dx, int dy, int16_t hp) {
    CGCreature* creature = CreateApplyCreature(game, defID, game->partyColumn + dx, game->partyRow + dy, 0);
    if (creature) creature->hp = hp;
    return creature;
  }

  // The body's blow: attack bonus and dice.
  void Arm(int16_t attackBonus, uint16_t count, uint16_t sides, int16_t bonus) {
    body->def->attackBonus = attackBonus;
    body->def->damageCount = count;
    body->def->damageSides = sides;
    body->def->damageBonus = bonus;
  }

  // A seed whose first d100 roll is the one wanted (the generator is the program's own).
  static uint32_t SeedForFirstRoll(int wanted) {
    for (uint32_t seed = 1;; ++seed) {
      SeedRandomWith(seed);
      if (RandomInt(1, 100) == wanted) return seed;
    }
  }
  // A seed whose first d100 roll is neither critical; the roll to *roll.
  static uint32_t OrdinarySeed(int* roll) {
    for (uint32_t seed = 7;; ++seed) {
      SeedRandomWith(seed);
      *roll = RandomInt(1, 100);
      if (*roll != 1 && *roll != 100) return seed;
    }
  }

  int Quantity(uint16_t itemID) const {
    const CGItem* item = pc->inventory ? pc->inventory->GetChecked(itemID, 1) : nullptr;
    return item ? item->quantity : 0;
  }

  CGPC* pc = nullptr;
  CGCreature* body = nullptr;
};
