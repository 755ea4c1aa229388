/*
 * Checks the in-memory records of creatures, NPCs, items, locations and vehicles: their starting
 * values, who owns their strings and sub-records, and what copying and deleting do with that
 * ownership. Records on the stack free what was put into them when a test ends, and lists are
 * handed to the Free functions, so no test deletes anything itself. Freed memory is not asserted
 * on; a leak would show only under a heap checker.
 */
#include "gamedata/definitions/definitions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/containers/vpi_list.h"
#include "gamedata/character/character.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/records_support.h"

namespace {

TEST(Definitions, ConstructorDefaults) {
  CGItemDef item;
  EXPECT_EQ(item.itemFlags, kItemFlagGet);
  EXPECT_EQ(item.useCharges, 1);
  EXPECT_EQ(item.damageMultiplier, 100);
  EXPECT_EQ(item.strength, 0);  // no file gives a light or view item a strength
  CGVehicleDef vehicle;
  EXPECT_EQ(vehicle.speed, 1.0f);
  EXPECT_EQ(vehicle.ac, -1);
  CGItemRes res;
  EXPECT_EQ(res.chance, 100);
  CGCreatureDef creature;
  EXPECT_EQ(creature.power, nullptr);
  EXPECT_EQ(creature.hpMax, 0);
}

TEST(Definitions, SetNameReplacesAndNullFrees) {
  CGDef head;
  EXPECT_EQ(head.SetName("Orc"), 1);
  EXPECT_STREQ(head.name, "Orc");
  EXPECT_EQ(head.SetName("Goblin king"), 1);
  EXPECT_STREQ(head.name, "Goblin king");
  EXPECT_EQ(head.SetName(nullptr), 1);
  EXPECT_EQ(head.name, nullptr);
}

TEST(Definitions, CopyCreatureDefHasOwnTextsAndNoPower) {
  CGCreatureDef source;
  source.head.SetName("Troll");
  source.head.look = AllocString("Big.");
  source.head.id = 4;
  source.hpMax = 30;
  source.saves[2] = 7;
  source.xp = 250;
  source.defFlags = kDefTemporary;
  source.power = new CGCreaturePower;
  source.power->name = AllocString("Stomp");
  CGCreatureDef target;
  // The target begins with a name and a power of its own, so the copy must replace the one and
  // drop the other, not merely fill an empty record.
  target.head.SetName("old");
  target.power = new CGCreaturePower;
  ASSERT_EQ(CopyCreatureDef(&source, &target), 1);
  EXPECT_STREQ(target.head.name, "Troll");
  // Same text at another address: with a shared pointer both records would free one string.
  EXPECT_NE(target.head.name, source.head.name);
  EXPECT_NE(target.head.look, source.head.look);
  EXPECT_EQ(target.power, nullptr);
  EXPECT_EQ(target.head.id, 4);
  EXPECT_EQ(target.hpMax, 30);
  EXPECT_EQ(target.saves[2], 7);
  EXPECT_EQ(target.xp, 250);
  EXPECT_EQ(target.defFlags, kDefTemporary);
}

TEST(Definitions, ACopyNeverOwnsTheSourcesCharacterRecord) {
  CGCreatureDef source;
  source.defFlags = kDefOwnsCharacter | kDefTemporary;
  source.pc = new CGPC;  // freed with the source alone
  CGCreatureDef target;
  ASSERT_EQ(CopyCreatureDef(&source, &target), 1);
  // The ownership flag is left out and the other kept. A copy holding both that flag and the
  // pointer would free the same character record as the source.
  EXPECT_EQ(target.defFlags, kDefTemporary);
  EXPECT_EQ(target.pc, nullptr);
}

TEST(Definitions, CopyNPCDefLeavesTalkOfferAndGiveBehind) {
  CGNPCDef source;
  source.head.SetName("Ada");
  source.talk = AllocString("Hello.");
  source.store = 3;
  source.npcFlags = kNPCHideName;
  source.offer = new CGNPCOffer;
  source.offer->successMessage = AllocString("Thanks");
  source.give = new CGNPCGive;
  CGNPCDef target;
  ASSERT_EQ(CopyNPCDef(&source, &target), 1);
  EXPECT_STREQ(target.head.name, "Ada");
  EXPECT_NE(target.head.name, source.head.name);
  EXPECT_EQ(target.talk, nullptr);
  EXPECT_EQ(target.offer, nullptr);
  EXPECT_EQ(target.give, nullptr);
  EXPECT_EQ(target.store, 3);
  EXPECT_EQ(target.npcFlags, kNPCHideName);
}

TEST(Definitions, PowersFreeTheirScriptOrTheirIDRanges) {
  CGCreaturePower ranges;
  ranges.idRangeCount = 2;
  // Two ranges take four numbers, a low and a high for each: 1-5 and 9-12.
  ranges.reference = new uint16_t[4]{1, 5, 9, 12};
  CGCreaturePower scripted;
  scripted.kind = kPowerKindScript;
  CVPIList* script = new CVPIList;
  script->Init(1, 0);
  script->SetAt(0, 1, new CScriptLine);
  scripted.reference = script;
  SeedRandomWith(1);  // 1 + 41 % 100 = 42
  scripted.chance = 42;
  EXPECT_EQ(scripted.RollChance(), 1);
  // The roll of 42 passes a chance of 42 and fails 41, so it must be no higher than the chance.
  // The first roll used up the seeded number, hence the second seeding.
  scripted.chance = 41;
  SeedRandomWith(1);
  EXPECT_EQ(scripted.RollChance(), 0);
}

TEST(Definitions, DeleteAndFreeListsSkipEmptyPositions) {
  CVPList* creatures = new CVPList;
  creatures->Init(4);
  creatures->Set(2, new CGCreatureDef);
  creatures->Set(4, new CGCreatureDef);
  EXPECT_EQ(DeleteCreatureDef(creatures, 2), 1);
  // Set and DeleteCreatureDef count positions from 1, GetAt from 0, so this looks at the deleted
  // position 2.
  EXPECT_EQ(creatures->GetAt(1), nullptr);
  // Position 3 was never filled. Had the deletion closed the gap, creature 4 would sit here and be
  // deleted.
  EXPECT_EQ(DeleteCreatureDef(creatures, 3), 0);
  FreeCreatureDefList(creatures);

  CVPList* npcs = new CVPList;
  npcs->Init(2);
  npcs->Set(1, new CGNPCDef);
  EXPECT_EQ(DeleteNPCDef(npcs, 1), 1);
  FreeNPCDefList(npcs);

  CVPList* locations = new CVPList;
  locations->Init(3);
  locations->Set(3, new CGLocationDef);
  FreeLocationDefList(locations);
  CVPList* vehicles = new CVPList;
  vehicles->Init(1);
  vehicles->Set(1, new CGVehicleDef);
  FreeVehicleDefList(vehicles);
  CVPList* items = new CVPList;
  items->Init(2);
  CGItemDef* item = new CGItemDef;
  item->res = new CGItemRes;  // freed even without the RES flag
  item->spell = new CGItemSpell;
  items->Set(2, item);
  FreeItemDefList(items);
}

}  // namespace
