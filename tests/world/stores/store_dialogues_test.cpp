// The ordinary store's buying and selling dialogues and the repair store's,
// driven by keys: what is printed, what is paid, what the credit holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/stores/stores.h"
#include "world/objects/vehicle_list.h"
#include "world/stores/store_buying.h"
#include "world/stores/store_fixture.h"
#include "world/stores/store_repair.h"
#include "world/stores/store_selling.h"
#include "world/stores/store_visit.h"

namespace {

constexpr uint16_t kItem = 1, kFlag = 4;
constexpr uint16_t kDemoTorch = 3;

class StoreBuyTest : public StoreTest {
 protected:
  // One lot of torches in a store without a menu that asks "How many?" and
  // leaves through "Bye".
  static void InitTorchStore(CGStore* store, int32_t price, int32_t amount) {
    ASSERT_NO_FATAL_FAILURE(InitPlainStore(store, 1));
    store->menu = 0;
    store->quantity = 1;
    store->exitMessage = AllocString("Bye");
    AddGood(store, kItem, kDemoTorch, price, amount, "Torch");
  }
};

TEST_F(StoreBuyTest, TheStorekeepersCreditPaysFirst) {
  struct Row {
    int16_t credit;
    int32_t money;
    int32_t moneyAfter;
    int16_t creditAfter;
    const char* printed;
  };
  const Row rows[] = {
      {6, 5, 1, 0,
       "1: 1 Torch for 10\nCredit: 6\n? You have already paid 6 of 10\n"},  // 4 of the 5 taken
      {12, 5, 5, 2, "1: 1 Torch for 10\nCredit: 12\n? You have already paid 12 of 10\n"},
      {0, 10, 0, 0, "1: 1 Torch for 10\n? "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.credit);
    CGStore store;
    ASSERT_NO_FATAL_FAILURE(InitPlainStore(&store, 2));
    store.useCredit = 1;
    AddGood(&store, kItem, kDemoTorch, 10, 1, "Torch");
    CGCreature keeper;
    keeper.credit = row.credit;
    int32_t money = row.money;
    CGStoreEntry result;
    ASSERT_NO_FATAL_FAILURE(QueueKeys("text 1\nkey RETURN\n"));
    const std::string printed = CaptureOutput(
        [&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 0.93f, &keeper), 1); });
    EXPECT_EQ(printed, row.printed);  // the typed line is the input's own
    EXPECT_EQ(money, row.moneyAfter);
    EXPECT_EQ(keeper.credit, row.creditAfter);
    EXPECT_EQ(result.kind, kItem);
    EXPECT_EQ(result.id, kDemoTorch);
    EXPECT_EQ(result.amount, 1);
  }
}

TEST_F(StoreBuyTest, MoneyShortOfThePriceMayBeLeftWithTheStorekeeper) {
  CGStore store;
  ASSERT_NO_FATAL_FAILURE(InitPlainStore(&store, 1));
  store.useCredit = 1;
  store.menu = 0;
  AddGood(&store, kItem, kDemoTorch, 10, 1, "Torch");
  CGCreature keeper;
  int32_t money = 3;
  CGStoreEntry result;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key Y\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 1.0f, &keeper), 0); });
  EXPECT_EQ(printed,
            "You don't have that much! (costs 10, you have 3)\nWould you like to pay for some of that now? YES\n");
  EXPECT_EQ(money, 0);
  EXPECT_EQ(keeper.credit, 3);
}

TEST_F(StoreBuyTest, QuantityAndVerifyQuestionShapeThePurchase) {
  CGStore store;
  ASSERT_NO_FATAL_FAILURE(InitPlainStore(&store, 1));
  store.menu = 0;
  store.quantity = 1;
  // A text of the file is filled in by the game, never used as a format:
  // a stray conversion stays as it is written.
  store.verifyPrompt = AllocString("%s x%d for %d (%n%x)? ");
  AddGood(&store, kItem, kDemoTorch, 4, 5, "Torch");
  int32_t money = 20;
  CGStoreEntry result;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("text 3\nkey RETURN\nkey Y\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 1.0f, nullptr), 1); });
  EXPECT_EQ(printed, "How many? Torch x12 for 5 (%n%x)? YES\n");
  EXPECT_EQ(money, 8);
  EXPECT_EQ(result.amount, 15);
}

TEST_F(StoreBuyTest, APurchaseBeyondWhatCanBeGivenOrPaidIsRefused) {
  struct Row {
    int32_t price, amount;
    const char* count;
    const char* printed;
    float modifier = 1.0f;
  };
  const Row rows[] = {
      // 2,000,000,000 x 3 passes 32 bits: no wrap to a small price.
      {2000000000, 1, "3", "How many? You don't have that much! (costs 6000000000, you have 2147483647)\n"},
      // Price times count past 64 bits is held at their edge, never negative.
      {2000000000, 1, "2147483647",
       "How many? You don't have that much! (costs 9223372036854775807, you have 2147483647)\n", 3.0f},
      {1, 1, "3", "How many? You don't have that much! (costs 9223372036854775807, you have 2147483647)\n", 3e30f},
      // A count past its field is no count: the purchase ends as at any bad answer.
      {1, 1, "2147483648", "How many? Bye\n", 3.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    CGStore store;
    ASSERT_NO_FATAL_FAILURE(InitTorchStore(&store, row.price, row.amount));
    store.pricing.priceModifier = row.modifier;
    int32_t money = INT32_MAX;
    CGStoreEntry result;
    ASSERT_NO_FATAL_FAILURE(QueueKeys((std::string("text ") + row.count + "\nkey RETURN\n").c_str()));
    const std::string printed = CaptureOutput(
        [&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 1.0f, nullptr), 0); });
    EXPECT_EQ(printed, row.printed);
    EXPECT_EQ(money, INT32_MAX);
  }
}

// What a purchase gives is a 32-bit amount: a count whose units pass it is
// held to the lots that fit, and only those are paid for (never a silent
// end of the dialogue).
TEST_F(StoreBuyTest, ACountPastTheUnitsAPurchaseCanGiveIsHeldToTheLotsThatFit) {
  struct Row {
    int32_t amount;
    const char* count;
    int32_t units, paid;
  };
  const Row rows[] = {
      {1000000000, "3", 2000000000, 2},
      {65535, "40000", 65535 * 32768, 32768},
      {-1000000000, "3", -2000000000, 2},
      {1000000000, "2", 2000000000, 2},  // within the amount: as asked
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    CGStore store;
    ASSERT_NO_FATAL_FAILURE(InitTorchStore(&store, 1, row.amount));
    int32_t money = INT32_MAX;
    CGStoreEntry result;
    ASSERT_NO_FATAL_FAILURE(QueueKeys((std::string("text ") + row.count + "\nkey RETURN\n").c_str()));
    const std::string printed = CaptureOutput(
        [&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 1.0f, nullptr), 1); });
    EXPECT_EQ(printed.find("Bye"), std::string::npos) << printed;
    EXPECT_EQ(result.amount, row.units);
    EXPECT_EQ(money, INT32_MAX - row.paid);
  }
}

TEST_F(StoreBuyTest, AChoiceOutsideTheGoodsEndsThroughTheExitMessage) {
  for (const char* choice : {"0", "3", "2", "x"}) {
    SCOPED_TRACE(choice);
    CGStore store;
    ASSERT_EQ(store.Init(3), 1);  // slot 2 and 3 empty
    store.exitMessage = AllocString("Come again!");
    AddGood(&store, kFlag, 7, 5, 1, "Blessing");
    int32_t money = 50;
    CGStoreEntry result;
    ASSERT_NO_FATAL_FAILURE(QueueKeys((std::string("text ") + choice + "\nkey RETURN\n").c_str()));
    const std::string printed = CaptureOutput(
        [&] { EXPECT_EQ(BuyFromStore(store, &result, &money, 1.0f, nullptr), 0); });
    EXPECT_NE(printed.find("Come again!\n"), std::string::npos) << printed;
    EXPECT_EQ(money, 50);
  }
}

class StoreSellTest : public StoreTest {
 protected:
  // A store without a menu that buys torches one at a time at the price,
  // paying the percent of it with no price factor, and the character's own
  // torches, held of them.
  void InitTorchBuyer(CGStore* store, uint8_t sellPercent, int32_t price, int32_t held, CGItem** torches) {
    ASSERT_EQ(store->Init(1), 1);
    store->menu = 0;
    store->sellPercent = sellPercent;
    store->pricing.usePriceFactor = 0;
    AddGood(store, kItem, kDemoTorch, price, 1, "Torch");
    *torches = game->GetInvItemObj(kDemoTorch);
    ASSERT_NE(*torches, nullptr);
    (*torches)->quantity = held;
  }
};

TEST_F(StoreSellTest, SellingOffersWholeBatchesAndAllOfThem) {
  CGStore store;
  ASSERT_EQ(store.Init(1), 1);
  store.sellPercent = 50;
  store.pricing.usePriceFactor = 0;
  AddGood(&store, kItem, kDemoTorch, 10, 3, "Torch");
  CGItem* torches = game->GetInvItemObj(kDemoTorch);
  ASSERT_NE(torches, nullptr);
  torches->quantity = 7;
  CGStoreEntry result;
  CGStoreSale sale;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("text 1\nkey RETURN\ntext A\nkey RETURN\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(SellToStore(store, &result, &sale, 1.0f, pc), 1); });
  EXPECT_EQ(printed, "1: 3 Torch for 5\n? How many (you have 2, A=ALL)\n? You sell 6 Torch for 10\n");
  EXPECT_EQ(sale.position, kDemoTorch);
  EXPECT_EQ(sale.units, 6);
  EXPECT_EQ(sale.earnings, 10);
  EXPECT_EQ(torches->quantity, 7);  // the visit takes them
}

// Earnings past what a purse holds are held to its range, as the purse is
// when the goods are sold one at a time: the sale goes through.
TEST_F(StoreSellTest, EarningsPastThePurseAreHeld) {
  CGStore store;
  CGItem* torches = nullptr;
  ASSERT_NO_FATAL_FAILURE(InitTorchBuyer(&store, 100, 1800000000, 2, &torches));
  CGStoreEntry result;
  CGStoreSale sale;
  ASSERT_NO_FATAL_FAILURE(QueueKeys("text A\nkey RETURN\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(SellToStore(store, &result, &sale, 1.0f, pc), 1); });
  EXPECT_NE(printed.find("You sell 2 Torch for 3600000000\n"), std::string::npos) << printed;
  EXPECT_EQ(sale.units, 2);
  EXPECT_EQ(sale.earnings, INT32_MAX);
}

TEST_F(StoreSellTest, SellingRefusals) {
  struct Row {
    int32_t held;
    uint8_t sellPercent;
    const char* printed;
  };
  const Row rows[] = {
      {0, 50, "You don't have any!\n"},
      {2, 50, "You don't have enough!\n"},
      {6, 0, "Bye\n"},  // a store that pays nothing buys nothing
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.printed);
    CGStore store;
    ASSERT_EQ(store.Init(1), 1);
    store.menu = 0;
    store.sellPercent = row.sellPercent;
    store.exitMessage = AllocString("Bye");
    AddGood(&store, kItem, kDemoTorch, 10, 3, "Torch");
    CGItem* torches = game->GetInvItemObj(kDemoTorch);
    ASSERT_NE(torches, nullptr);
    torches->quantity = row.held;
    CGStoreEntry result;
    CGStoreSale sale;
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(SellToStore(store, &result, &sale, 1.0f, pc), 0); });
    EXPECT_EQ(printed, row.printed);
  }
}

TEST_F(StoreSellTest, NothingLeavesBeforeThePaymentHasSomewhereToGo) {
  for (const bool currency : {false, true}) {
    SCOPED_TRACE(currency);
    CGStore store;
    CGItem* torches = nullptr;
    ASSERT_NO_FATAL_FAILURE(InitTorchBuyer(&store, 50, 10, 1, &torches));
    ASSERT_NO_FATAL_FAILURE(SetGold(7));
    // Without a currency stack the character has no purse to be paid into.
    CGItem* gold = game->GetInvItemObj(kDemoGold);
    CGItemDef* goldDef = const_cast<CGItemDef*>(gold->def);
    if (!currency) goldDef->head.type = 0;
    const std::string printed = CaptureOutput([&] { EXPECT_EQ(Sell(game, &store, 1.0f), currency ? 1 : 0); });
    goldDef->head.type = kItemTypeCurrency;
    if (currency) {
      EXPECT_EQ(printed, "You sell 1 Torch for 5\n");
      EXPECT_EQ(game->GetInvItemObj(kDemoTorch)->quantity, 0);
      EXPECT_EQ(gold->quantity, 12);
    } else {
      EXPECT_EQ(printed, "You sell 1 Torch for 5\nERROR (Sell): Failed\n");
      EXPECT_EQ(torches->quantity, 1);  // the goods stay
      EXPECT_EQ(gold->quantity, 7);
    }
  }
}

// A hero who carries no gold is paid into a new stack of the scenario's
// currency, within the pack's limits as a purchase of gold would be.
TEST_F(StoreSellTest, ACharacterWithoutGoldIsPaidIntoANewStack) {
  CGStore store;
  CGItem* torches = nullptr;
  ASSERT_NO_FATAL_FAILURE(InitTorchBuyer(&store, 50, 10, 1, &torches));
  CVPList* items = game->activeChar->inventory->items;
  delete static_cast<CGItem*>(items->Get(kDemoGold));
  ASSERT_EQ(items->Set(kDemoGold, nullptr), 1);
  ASSERT_EQ(game->activeChar->inventory->FindType(kItemTypeCurrency), nullptr);
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(Sell(game, &store, 1.0f), 1); });
  EXPECT_EQ(printed, "You sell 1 Torch for 5\n");
  EXPECT_EQ(torches->quantity, 0);
  const CGItem* gold = game->activeChar->inventory->FindType(kItemTypeCurrency);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->defID, kDemoGold);
  EXPECT_EQ(gold->quantity, 5);
}

TEST_F(StoreBuyTest, ThePriceFactorHasAFloor) {
  struct Row {
    int16_t intelligence, charisma;
    float factor;
  };
  const Row rows[] = {
      {20, 20, 0.9f},
      {100, 100, 0.5f},
      {180, 18, 0.505f},
      {198, 198, 0.01f},
      {30000, 30000, 0.01f},  // past any made: not below 0.01, never below 0
      {32767, 32767, 0.01f},
      {-32768, -32768, 164.84f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.intelligence);
    pc->attributes[3] = row.intelligence;
    pc->attributes[5] = row.charisma;
    game->pcAttribMod = 0;
    EXPECT_NEAR(GetPriceFactor(game, 0), row.factor, 1e-4);
  }
}

class RepairTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    boat.defID = 1;
    boat.def = &boatDef;
    boatDef.hpMax = 50;
    ASSERT_EQ(boatDef.head.SetName("Rowing Boat"), 1);
    boat.head.x = static_cast<int16_t>(game->partyColumn);
    boat.head.y = static_cast<int16_t>(game->partyRow + 2);
    ASSERT_EQ(vehicles.Init(1), 1);
    vehicles.Set(1, &boat);
  }
  std::string Repair(CGRepStore* store, int32_t* money, const char* keys) {
    if (keys) QueueKeys(keys);
    return CaptureOutput([&] {
      EXPECT_EQ(RepairAtStore(*store, money, 1.0f, &vehicles, nullptr, game->partyColumn, game->partyRow), 1);
    });
  }
  CGVehicleDef boatDef;
  CGVehicle boat;
  CVPList vehicles;
};

TEST_F(RepairTest, MoneyShortOfTheCostBuysPartOfTheWork) {
  CGRepStore store;
  store.pricePerHP = 3;
  boat.hp = 40;  // 10 to mend for 30
  int32_t money = 12;
  const std::string printed = Repair(&store, &money, "key Y\nkey Y\n");
  EXPECT_EQ(printed,
            "Vehicles:\n1: Rowing Boat 40/50 (0W 2S)\nCost: 30, pay? YES\n"
            "You don't have that much! (costs 30, you have 12)\nPartial work for 12? YES\nDone\n");
  EXPECT_EQ(boat.hp, 44);  // 12 x 10 / 30 = 4 points
  EXPECT_EQ(money, 0);
}

TEST_F(RepairTest, LimitsOfARepairStore) {
  struct Row {
    int16_t maxPercent;
    uint8_t minPercent;
    int16_t hp;
    const char* answer;
    const char* printed;
  };
  const Row rows[] = {
      {80, 0, 45, nullptr, "No more can be done\n"},
      {0, 0, 50, nullptr, "Not damaged\n"},
      {0, 50, 20, nullptr, "None\n"},
      // 80% of 50 is 40, exactly: the 10 points up to it cost 10.
      {80, 0, 30, "key Y\n", "Cost: 10, pay? YES\nDone\n"},
      // Nine tenths of the 50-point hull is 45, never 44.
      {90, 0, 40, "key Y\n", "Cost: 5, pay? YES\nDone\n"},
      {0, 0, 30, "key N\n", "Cost: 20, pay? NO\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.printed);
    CGRepStore store;
    store.pricePerHP = 1;
    store.maxPercent = row.maxPercent;
    store.minPercent = row.minPercent;
    boat.hp = row.hp;
    int32_t money = 100;
    const std::string printed = Repair(&store, &money, row.answer);
    EXPECT_EQ(printed, "Vehicles:\n1: Rowing Boat " + std::to_string(row.hp) + "/50 (0W 2S)\n" + row.printed);
  }
}

TEST_F(RepairTest, OnlyTheVehicleTypesOfTheStoreAreListed) {
  CGRepStore store;
  store.types = new CBListEx;
  ASSERT_EQ(store.types->Init(1), 1);
  store.types->GetData()[0] = 4;
  boatDef.typeValue = 3;
  int32_t money = 0;
  EXPECT_EQ(Repair(&store, &money, nullptr), "Vehicles:\nNone\n");
}

}  // namespace
