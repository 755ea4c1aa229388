/*
 * Tests the life of a character record: the values a bare CGPC starts with, what InitNew builds
 * and then rebuilds, and what the destructor has to release. Ownership links them: body and
 * inventory are null until InitNew runs, so code that reaches through them must call it first and
 * check its result.
 */
#include "gamedata/character/character.h"

#include <gtest/gtest.h>

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"

namespace {

TEST(CharacterTest, DefaultsOfANewRecord) {
  CGPC pc;
  EXPECT_EQ(pc.vehicleAC, -1);
  EXPECT_EQ(pc.body, nullptr);
  EXPECT_EQ(pc.inventory, nullptr);
  EXPECT_EQ(pc.equipment.spell, 0);
}

TEST(CharacterTest, InitNewGivesABodyAndAnInventory) {
  CGPC pc;
  // The argument becomes the size of the item list, 12 here; the later call without one gives a
  // list of size 0.
  ASSERT_EQ(pc.InitNew(12), 1);
  ASSERT_NE(pc.body, nullptr);
  ASSERT_NE(pc.body->def, nullptr);
  EXPECT_EQ(pc.body->def->aiMode, ai_mode::kBody);
  EXPECT_EQ(pc.body->aiMode, ai_mode::kBody);
  EXPECT_EQ(pc.body->head.id, 0);
  ASSERT_NE(pc.inventory, nullptr);
  ASSERT_NE(pc.inventory->items, nullptr);
  EXPECT_EQ(pc.inventory->items->GetSize(), 12);
  // Called again it replaces body and inventory.
  ASSERT_EQ(pc.InitNew(), 1);
  EXPECT_EQ(pc.inventory->items->GetSize(), 0);
}

TEST(CharacterTest, TheDestructorFreesEverythingItOwns) {
  ItemDefs defs(3);
  // defs lives until the end of the test, after pc is deleted, so the torch's definition still
  // exists while the record frees its items.
  defs.Add(2, "Torch");
  auto* pc = new CGPC;
  ASSERT_EQ(pc->InitNew(3), 1);
  pc->body->flags2 |= kCreatureOwnsDef;  // the body's own claim does not free it twice
  pc->knownSpells = new CWList;
  pc->knownSpells->Add(4);
  pc->inventory->items->Set(2, MakeItem(2, defs.Get(2), 5));
  pc->moraleCategories = new CCountedArray;
  pc->moraleCategories->Create(3, 2);
  pc->pointMods = new CPointCounterModList;
  EXPECT_EQ(pc->pointMods->Set(1, 1, 5, 1), PointModSet::kAdded);
  pc->resistances = new CGPCResList;
  pc->resistances->AddPointPool(3);
  pc->vehicle = new CGVehicle;
  pc->flags = new CBList;
  pc->flags->Init(8);
  delete pc;  // the sanitizer build reports anything left
}

}  // namespace
