// Readying and charges on the demo game: a two-handed weapon and a shield
// take each other's place, the damage multiplier scales the character's own
// bonus, a used-up charge takes one unit, and a torch too weak for the dark
// is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/maps/map_game_data.h"
#include "world/combat/combat_fixture.h"
#include "world/items/equipment.h"
#include "world/items/equipment_names.h"
#include "world/items/item_charges.h"

namespace {

constexpr uint16_t kTorch = 3;
constexpr uint16_t kSword = 6;
constexpr uint16_t kShield = 7;
constexpr uint16_t kBow = 13;  // 2H, ammunition type 1
constexpr uint16_t kArrows = 14;

class EquipmentTest : public CombatTest {
 protected:
  CGItemDef* Def(uint16_t id) { return static_cast<CGItemDef*>(game->itemDefs->Get(id)); }
};

TEST_F(EquipmentTest, ATwoHandedWeaponAndAShieldTakeEachOthersPlace) {
  const int16_t ac = body->def->ac;
  ASSERT_EQ(DoReady(game, Def(kShield), kSlotShield), 1);
  EXPECT_EQ(body->def->ac, ac + Def(kShield)->armour);
  ASSERT_EQ(DoReady(game, Def(kBow), kSlotWeapon), 1);
  EXPECT_EQ(pc->equipment.shield, 0);
  EXPECT_EQ(body->def->ac, ac);
  EXPECT_EQ(pc->ammoRequired[0], 1);
  ASSERT_EQ(DoReady(game, Def(kShield), kSlotShield), 1);
  EXPECT_EQ(pc->equipment.weapon, 0);
  EXPECT_EQ(pc->ammoRequired[0], 0);
  EXPECT_EQ(body->def->range, 0);
  // A one-handed weapon leaves the shield where it is.
  ASSERT_EQ(DoReady(game, Def(kSword), kSlotWeapon), 1);
  EXPECT_EQ(pc->equipment.shield, kShield);
}

TEST_F(EquipmentTest, TheDamageMultiplierScalesTheOwnBonusAndFittingAmmunitionAdds) {
  pc->baseCombat[kPCCombatDamageBonus] = 5;
  Def(kBow)->damageMultiplier = 50;
  Def(kBow)->weapon[3] = 1;  // damage bonus
  Def(kArrows)->weapon[3] = 2;
  Def(kArrows)->weapon[4] = 3;  // range
  ASSERT_EQ(DoReady(game, Def(kBow), kSlotWeapon), 1);
  EXPECT_EQ(body->def->damageBonus, 2 + 1);
  const uint16_t range = body->def->range;
  ASSERT_EQ(DoReady(game, Def(kArrows), kSlotAmmo), 1);
  EXPECT_EQ(body->def->damageBonus, 2 + 1 + 2);
  EXPECT_EQ(body->def->range, range + 3);
  ASSERT_EQ(DoReady(game, nullptr, kSlotAmmo), 1);
  EXPECT_EQ(body->def->damageBonus, 3);
  EXPECT_EQ(body->def->range, range);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(DoReady(game, nullptr, 7), 0); }), "ERROR (DoReady): Invalid type (7)\n");
}

TEST_F(EquipmentTest, TheLastChargeOfTheTopUnitTakesTheUnit) {
  Def(kTorch)->charges = 1;
  CGItem* torches = game->GetInvItemObj(kTorch);
  torches->quantity = 3;
  torches->charges = 1;
  UseItemCharge(game, torches);
  EXPECT_EQ(torches->quantity, 2);
  EXPECT_EQ(torches->charges, 1);
  EXPECT_EQ(HasItemCharges(torches, 2), 0);
  EXPECT_EQ(UseItemCharges(game, torches, 2), 0);
  EXPECT_EQ(torches->quantity, 2);
}

// A count of charges to use below 0 or past what the item holds is refused
// whole: the charges and the stack stay as they were.
TEST_F(EquipmentTest, UsingChargesNeverAddsOrWraps) {
  struct Case {
    int n;
    int used;
    int charges;  // after
    int quantity;
  };
  const Case kCases[] = {
      {-1, 0, 5, 3},      {-40000, 0, 5, 3}, {INT32_MIN, 0, 5, 3}, {INT32_MAX, 0, 5, 3},
      {6, 0, 5, 3},       {0, 1, 5, 3},      {4, 1, 1, 3},         {5, 1, 5, 2},
  };
  Def(kTorch)->charges = 5;
  CGItem* torches = game->GetInvItemObj(kTorch);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.n);
    torches->quantity = 3;
    torches->charges = 5;
    EXPECT_EQ(HasItemCharges(torches, c.n), c.used);
    EXPECT_EQ(UseItemCharges(game, torches, c.n), c.used);
    EXPECT_EQ(torches->charges, c.charges);
    EXPECT_EQ(torches->quantity, c.quantity);
  }
  // An item without charges counts its units the same way.
  Def(kTorch)->charges = 0;
  torches->quantity = 3;
  EXPECT_EQ(HasItemCharges(torches, -2), 0);
  EXPECT_EQ(UseItemCharges(game, torches, -2), 0);
  EXPECT_EQ(UseItemCharges(game, torches, INT32_MAX), 0);
  EXPECT_EQ(torches->quantity, 3);
}

// A unit of an item lying on the map is not the character's to carry: the
// carried weight stays.
TEST_F(EquipmentTest, AChargeOfAMapItemLeavesTheCarriedWeightAlone) {
  Def(kTorch)->charges = 1;
  Def(kTorch)->weight = 500;
  game->encumbrance = 1;
  CGItem onGround;
  onGround.def = Def(kTorch);
  onGround.defID = kTorch;
  onGround.quantity = 2;
  onGround.charges = 1;
  pc->carriedWeight = 4000;
  UseItemCharge(game, &onGround, 0);
  EXPECT_EQ(onGround.quantity, 1);
  EXPECT_EQ(onGround.charges, 1);
  EXPECT_EQ(pc->carriedWeight, 4000u);
  // A carried one lightens the load.
  CGItem* torches = game->GetInvItemObj(kTorch);
  torches->quantity = 2;
  torches->charges = 1;
  UseItemCharge(game, torches);
  EXPECT_EQ(pc->carriedWeight, 3500u);
}

TEST_F(EquipmentTest, ATorchTooWeakForTheDarkIsKept) {
  game->playing = 1;
  Def(kTorch)->strength = 1;
  game->mapGameData->dark = 2;
  game->lightPoints = 0;
  const int held = Quantity(kTorch);
  ASSERT_GT(held, 0);
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Ignite(), 1); });
  EXPECT_EQ(printed, "NO EFFECT!\nCMD: ");
  EXPECT_EQ(Quantity(kTorch), held);
}

// NEGATE TIME gives as many turns as the item's CHARGES, held to the
// byte of turns: 300 charges are 255 turns, never the 44 of the low byte.
TEST_F(EquipmentTest, NegatedTimeHoldsTheChargesToTheTurnsItCounts) {
  game->playing = 1;
  ASSERT_NE(game->GetInvItemObj(kTorch), nullptr);
  game->GetInvItemObj(kTorch)->quantity = 5;
  for (const auto& [charges, turns] : {std::pair{300, 255}, {256, 255}, {12, 12}, {-1, 0}}) {
    SCOPED_TRACE(charges);
    Def(kTorch)->head.type = kItemTypeNegate;
    Def(kTorch)->charges = static_cast<int16_t>(charges);
    game->extraTurns = 0;
    ASSERT_GT(Quantity(kTorch), 0);
    CaptureOutput([&] { EXPECT_EQ(game->NegateTime(), 1); });
    EXPECT_EQ(game->extraTurns, turns);
  }
}

}  // namespace
