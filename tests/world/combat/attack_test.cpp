// The attack roll on the demo game: the messages of each VERBOSITY for the
// party's and a creature's blows, critical hits and misses, the order of the
// draws under a fixed seed, the kill check's flight and removal, and the
// party's attack command on a neighbouring cell.
#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/utilities.h"
#include "gamedata/records_support.h"
#include "world/combat/attack.h"
#include "world/combat/combat_fixture.h"
#include "world/objects/creature_list.h"

namespace {

// Takes chance out of the attack code so that its messages and hit points can be compared exactly.
// A test places a goblin beside the party, sets the attacker's bonus and dice, finds a seed with
// the wanted first roll, seeds again with it and captures what the blow prints. Seeding again just
// before the blow is essential, because the search for a seed has already used up its first draw.
// The later tests go through the commands for attacking and firing, whose keys must be queued
// before the call.
struct VerbosityCase {
  int verbosity;
  bool hit;
  const char* printed;  // %R the roll, %M the modified total
};

// Both marks are two characters long, hence the fixed length in replace. The search starts again
// from the front after a replacement and still ends, as a printed number holds no % sign.
std::string Fill(std::string text, int roll, int total) {
  for (auto [mark, value] : {std::pair{"%R", roll}, std::pair{"%M", total}})
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, std::to_string(value));
  return text;
}

TEST_F(CombatTest, ThePartysBlowIsToldAtEachVerbosity) {
  // The damage is fixed at 3, so a goblin with 10 hit points is left with 7, told as 70%.
  const VerbosityCase cases[] = {
      {0, true, ""},
      {1, true, "HIT!!!\n"},
      {2, true, "HIT!!! (70% Goblin)\n"},
      {3, true, "HIT!!! (Goblin)\nRoll: %R  Modified: %M\nDamage: 3  HP: 70%\n"},
      {4, true, "Goblin\nHIT!\nRoll: %R  Modified: %M\nDamage: 3  HP: 70%\n"},
      {1, false, "MISS\n"},
      {2, false, "MISS (Goblin)\n"},
      {3, false, "MISS (Goblin)\nRoll: %R  Modified: %M\n"},
      {4, false, "Goblin\nMISS!\nRoll: %R  Modified: %M\n"},
  };
  for (const VerbosityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "verbosity " << c.verbosity << (c.hit ? " hit" : " miss"));
    CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
    ASSERT_NE(goblin, nullptr);
    // An ordinary roll lies between 2 and 99, so a bonus of this size settles the outcome alone.
    const int16_t attackBonus = c.hit ? 500 : -500;
    Arm(attackBonus, 0, 0, 3);
    int roll = 0;
    // OrdinarySeed writes the roll it found to roll; seeding with its result makes DoAttack draw
    // that same number, which the expected text needs.
    SeedRandomWith(OrdinarySeed(&roll));
    game->verbosity = static_cast<uint8_t>(c.verbosity);
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(DoAttack(game, body, goblin), 1); });
    EXPECT_EQ(printed, Fill(c.printed, roll, roll + attackBonus));
    EXPECT_EQ(goblin->hp, c.hit ? 7 : 10);
    // Clears the cell, so the next row starts with a goblin of full hit points in the same place.
    EXPECT_EQ(RemoveCreature(game, goblin), 1);
  }
}

TEST_F(CombatTest, ACreaturesBlowOnTheCharacterIsToldWithItsHitPoints) {
  const int hp = body->hp;
  const int maximum = body->def->hpMax;
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  goblin->def->attackBonus = 500;
  // Without dice the damage is the bonus alone, 2 for a blow.
  goblin->def->damageCount = 0;
  goblin->def->damageBonus = 2;
  int roll = 0;
  SeedRandomWith(OrdinarySeed(&roll));
  EXPECT_EQ(CaptureOutput([&] { DoAttack(game, goblin, body); }), "HIT!!! (D:2)\n");
  // The first blow moved the generator on, so an ordinary roll must be set up afresh.
  SeedRandomWith(OrdinarySeed(&roll));
  game->verbosity = 3;
  // Two blows of 2 have landed by now, hence hp - 4.
  EXPECT_EQ(CaptureOutput([&] { DoAttack(game, goblin, body); }),
            "HIT!!!\nDamage: 2  HP: " + std::to_string(hp - 4) + "/" + std::to_string(maximum) + "\n");
  EXPECT_EQ(body->hp, hp - 4);
}

TEST_F(CombatTest, ACriticalHitDealsTwiceTheDiceMostWithoutRolling) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 100);
  ASSERT_NE(goblin, nullptr);
  // With a maximum of 100 the hit points left are also the percentage printed.
  goblin->def->hpMax = 100;
  Arm(-500, 2, 6, 1);  // even a hopeless attacker hits on 100
  SeedRandomWith(SeedForFirstRoll(100));
  // The dice at their most give 2 x 6, plus 1 is 13, doubled is 26, which leaves 74 of 100.
  EXPECT_EQ(CaptureOutput([&] { DoAttack(game, body, goblin); }), "CRITICAL HIT!!! (74% Goblin)\n");
  EXPECT_EQ(goblin->hp, 100 - 26);
}

TEST_F(CombatTest, ACriticalMissNamesTheCreatureAndDealsNothing) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  Arm(500, 2, 6, 1);  // even a certain hit misses on 1
  // The modified total would be 501, so only the rule for a roll of 1 can make this blow miss.
  SeedRandomWith(SeedForFirstRoll(1));
  EXPECT_EQ(CaptureOutput([&] { DoAttack(game, body, goblin); }), "CRITICAL MISS!!! (Goblin)\n");
  EXPECT_EQ(goblin->hp, 10);
}

TEST_F(CombatTest, TheAttackRollComesBeforeTheDamageDice) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 100);
  ASSERT_NE(goblin, nullptr);
  Arm(500, 3, 20, 1);
  int roll = 0;
  const uint32_t seed = OrdinarySeed(&roll);
  SeedRandomWith(seed);
  // Draws the numbers in the order expected of DoAttack. Leaving out this draw would shift the
  // dice by one and give another damage.
  RandomInt(1, 100);  // the attack roll
  int damage = 1;
  for (int die = 0; die < 3; ++die) damage += RandomInt(1, 20);
  // Goes back to the start of the sequence just replayed. The damage is at most 1 + 3 x 20 = 61,
  // so the goblin survives and no limit on hit points comes into play.
  SeedRandomWith(seed);
  CaptureOutput([&] { DoAttack(game, body, goblin); });
  EXPECT_EQ(goblin->hp, 100 - damage);
}

TEST_F(CombatTest, AHugeCriticalHitIsHeldAtTheLowestHitPoints) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  // 65535 x 65535 + 32767 is 4294868992, which still fits 32 unsigned bits; doubling it to
  // 8589737984 does not. A sum that wrapped could come out as small damage.
  Arm(0, 65535, 65535, 32767);  // 2 x (65535 x 65535 + 32767) passes 32 bits
  SeedRandomWith(SeedForFirstRoll(100));
  CaptureOutput([&] { DoAttack(game, body, goblin); });
  // Reads the goblin after a deadly blow, so the test relies on DoAttack leaving the creature in
  // place.
  EXPECT_EQ(goblin->hp, INT16_MIN);
}

TEST_F(CombatTest, AWoundedCreatureFleesAtHalfItsHitPointsUnlessFearless) {
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 5);  // of 10
  ASSERT_NE(goblin, nullptr);
  EXPECT_EQ(CheckCreatureKilled(game, goblin, nullptr), EncounterResult::kGoOn);
  EXPECT_EQ(goblin->aiMode, 6);  // RETREAT
  EXPECT_TRUE(goblin->attackTargets & 1);

  CGCreature* bold = Spawn(kDemoGoblin, 0, 1, 5);
  ASSERT_NE(bold, nullptr);
  // The flag belongs to the definition, so it is set only after the first goblin's flight has been
  // checked.
  bold->def->behaviourFlags |= kCreatureFearless;
  const uint8_t mode = bold->aiMode;
  EXPECT_EQ(CheckCreatureKilled(game, bold, nullptr), EncounterResult::kGoOn);
  EXPECT_EQ(bold->aiMode, mode);
}

TEST_F(CombatTest, TheAttackCommandHitsTheCreatureInTheChosenDirection) {
  // With zoom attacks off the blow is struck on the map itself instead of starting an encounter.
  game->zoomAttack = 0;
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  Arm(500, 0, 0, 3);
  int roll = 0;
  SeedRandomWith(OrdinarySeed(&roll));
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key RIGHT\n"));  // east
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Attack(), 1); });
  // rfind from position 0 tests only how the text begins; what the command prints after the blow
  // is left open.
  EXPECT_EQ(printed.rfind("ATTACK--EAST--HIT!!! (70% Goblin)\n", 0), 0u) << printed;
  EXPECT_EQ(goblin->hp, 7);
}

TEST_F(CombatTest, OnAMapOfZoomAttacksTheAttackStartsAnEncounterWithoutATurn) {
  game->zoomAttack = 1;
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  // No seed or arms are set up, because provoking the goblin must not strike a blow: its 10 hit
  // points stay.
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(PCAttackAt(game, game->partyColumn + 1, game->partyRow, 0), PartyAttack::kNoTurn); });
  EXPECT_EQ(printed.rfind("--Goblin\n", 0), 0u) << printed;
  EXPECT_EQ(goblin->hp, 10);
  EXPECT_EQ(goblin->aiMode, 8);  // provoked: ATTACK
}

TEST_F(CombatTest, AnAttackOnAnEmptyCellMissesAndTheTurnPasses) {
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(PCAttackAt(game, game->partyColumn, game->partyRow - 1, 0), PartyAttack::kTurnPasses); });
  EXPECT_EQ(printed, "--MISS\n");
}

TEST_F(CombatTest, ParalysedArmsCannotAttack) {
  body->armsParalysed = 3;
  // The refusal replaces the "--MISS" that an attack on an empty cell prints, and it costs no
  // turn.
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(PCAttackAt(game, game->partyColumn + 1, game->partyRow, 0), PartyAttack::kNoTurn); });
  EXPECT_EQ(printed, " -- NOTHING!\nCan't attack (arms paralyzed)\nCMD: ");
}

}  // namespace

namespace {

// Puts the character aboard a vehicle so that Fire has a weapon to use. Board changes the game's
// own vehicle definition, and returns the vehicle so that a test can ready ammunition on it.
class FireTest : public CombatTest {
 protected:
  // The character rows the demo's boat, armed with the item as its weapon.
  CGVehicle* Board(uint16_t weapon) {
    auto* def = static_cast<CGVehicleDef*>(game->vehicleDefs->Get(1));
    // Slot 2 is the one Fire takes its weapon from; 0 there means no weapon.
    def->items[2] = weapon;
    auto* vehicle = new CGVehicle;
    vehicle->SetDef(1, def);
    pc->vehicle = vehicle;
    return vehicle;
  }
  CGItemDef* ItemDef(uint16_t id) { return static_cast<CGItemDef*>(game->itemDefs->Get(id)); }
};

TEST_F(FireTest, WithoutAVehicleWeaponThereIsNothingToFire) {
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->Fire(), 1); }), "FIRE WHAT?\nCMD: ");
  // A vehicle without a weapon must give the same answer as no vehicle at all.
  Board(0);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(game->Fire(), 1); }), "FIRE WHAT?\nCMD: ");
}

TEST_F(FireTest, AWeaponThatNeedsAmmunitionRefusesWithoutItAndNoTurnPasses) {
  CGVehicle* boat = Board(kDemoSword);
  // A weapon with an ammunition type needs a shot readied, and the new boat has none.
  ItemDef(kDemoSword)->ammoType = 3;
  EXPECT_EQ(CaptureOutput([&] { game->Fire(); }), "FIRE \nAmmo not readied!\nCMD: ");
  ItemDef(3)->ammoType = 3;  // torches as its shot
  // The shot is now readied and its type matches the sword's, but the test puts none aboard, so
  // the refusal changes from "not readied" to "out of ammo".
  boat->ammo = 3;
  boat->def->cargoCapacity = 10000;
  EXPECT_EQ(CaptureOutput([&] { game->Fire(); }), "FIRE \nOut of ammo!\nCMD: ");
}

TEST_F(FireTest, TheWeaponsValuesServeForOneShotOnly) {
  game->zoomAttack = 0;
  Board(kDemoSword);
  CGItemDef* sword = ItemDef(kDemoSword);
  sword->weapon[0] = 500;  // attack bonus
  sword->weapon[1] = sword->weapon[2] = 0;  // no dice
  sword->weapon[3] = 5;                     // damage bonus
  sword->weapon[4] = 1;                     // range: a direct shot
  // Kept to show at the end that the sword's 500 was only lent to the character for the shot.
  const int16_t attackBonus = body->def->attackBonus;
  CGCreature* goblin = Spawn(kDemoGoblin, 1, 0, 10);
  ASSERT_NE(goblin, nullptr);
  int roll = 0;
  SeedRandomWith(OrdinarySeed(&roll));
  // Clears the character's own damage here and in the base values below, so that the 5 points can
  // come only from the sword: 10 - 5 = 5, told as 50%.
  body->def->damageCount = 0;
  pc->baseCombat[kPCCombatDamageCount] = 0;
  pc->baseCombat[kPCCombatDamageSides] = 0;
  pc->baseCombat[kPCCombatDamageBonus] = 0;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key RIGHT\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Fire(), 1); });
  EXPECT_EQ(printed.rfind("FIRE DIRECT-EAST--HIT!!! (50% Goblin)\n", 0), 0u) << printed;
  EXPECT_EQ(goblin->hp, 5);
  EXPECT_EQ(body->def->attackBonus, attackBonus);
}

}  // namespace
