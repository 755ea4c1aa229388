// A new demo game for the store, talk and look tests (the combat tests'
// fixture), with stores built in the test and the active character's gold.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/utilities/utilities.h"
#include "gamedata/stores/stores.h"
#include "world/combat/combat_fixture.h"

class StoreTest : public CombatTest {
 protected:
  void SetGold(int quantity) {
    CGItem* gold = game->GetInvItemObj(kDemoGold);
    ASSERT_NE(gold, nullptr);
    gold->quantity = quantity;
  }
  // A store of empty slots whose prices the buyer's price factor leaves alone.
  static void InitPlainStore(CGStore* store, int capacity) {
    ASSERT_EQ(store->Init(capacity), 1);
    store->pricing.usePriceFactor = 0;
  }
  // One good of a store.
  static CGStoreEntry* AddGood(CGStore* store, uint16_t kind, uint16_t id, int32_t price, int32_t amount,
                               const char* name) {
    CGStoreEntry* entry = store->AddEntry();
    if (!entry) return nullptr;
    entry->kind = kind;
    entry->id = id;
    entry->price = price;
    entry->amount = amount;
    entry->name = AllocString(name);
    return entry;
  }
};
