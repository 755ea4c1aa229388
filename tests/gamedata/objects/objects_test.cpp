#include "gamedata/objects/objects.h"

#include <gtest/gtest.h>

#include "support/address_sanitizer.h"

#ifdef TQ_ASAN
// The sanitizer runtime's count; not every compiler ships its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#define TQ_ASAN 0
#endif

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "gamedata/character/container.h"
#include "gamedata/tables/treasure_ex.h"
#include "gamedata/records_support.h"

namespace {

TEST(CreatureSetDef, TakesFromTheDefinitionOnlyWhatIsUnset) {
  CGCreatureDef def;
  def.head.id = 9;
  def.hpMax = 20;
  def.aiMode = 5;
  def.behaviourFlags = kCreatureDefender;
  def.defFlags = kDefTempReplacement | kDefTemporary;

  CGCreature fresh;
  fresh.head.x = 4;
  fresh.head.y = 6;
  ASSERT_EQ(fresh.SetDef(3, &def), 1);
  EXPECT_EQ(fresh.head.id, 3);
  EXPECT_EQ(fresh.defID, 9);
  EXPECT_EQ(fresh.def, &def);
  EXPECT_EQ(fresh.hp, 20);
  EXPECT_EQ(fresh.aiMode, 5);
  EXPECT_EQ(fresh.anchorX, 4);
  EXPECT_EQ(fresh.anchorY, 6);
  EXPECT_EQ(fresh.head.facing, 255);  // faces nowhere until it takes the party's facing
  EXPECT_EQ(fresh.flags1 & kCreatureFlagDefender, kCreatureFlagDefender);
  EXPECT_EQ(fresh.flags2 & (kCreatureTempRepDef | kCreatureTempDef), kCreatureTempRepDef | kCreatureTempDef);

  CGCreature read;  // values read from a map file stay
  read.hp = 7;
  read.aiMode = 3;
  read.anchorX = 1;
  read.anchorY = 2;
  def.defFlags = 0;
  read.SetDef(1, &def);
  EXPECT_EQ(read.hp, 7);
  EXPECT_EQ(read.aiMode, 3);
  EXPECT_EQ(read.anchorX, 1);
  EXPECT_EQ(read.anchorY, 2);
  EXPECT_EQ(read.flags2, 0);
  EXPECT_EQ(read.SetDef(1, nullptr), 0);
}

TEST(CreatureNames, HiddenNPCNamesShowOnceMet) {
  CGCreatureDef def;
  def.head.SetName("Old man");
  CGNPCDef npc;
  npc.head.SetName("Merlin");
  npc.npcFlags = kNPCHideName;
  CGCreature creature;
  creature.SetDef(1, &def);
  EXPECT_STREQ(creature.GetName(), "Old man");
  creature.npc = &npc;
  EXPECT_STREQ(creature.GetName(), "Old man");
  EXPECT_STREQ(creature.GetTrueName(), "Merlin");
  creature.flags2 |= kCreatureMet;
  EXPECT_STREQ(creature.GetName(), "Merlin");
  npc.npcFlags = 0;
  creature.flags2 = 0;
  EXPECT_STREQ(creature.GetName(), "Merlin");
  npc.head.SetName(nullptr);
  EXPECT_STREQ(creature.GetName(), "Old man");
  EXPECT_STREQ(creature.GetTrueName(), "Old man");
}

TEST(CreatureCopies, TheCopyRefersToAPrivateDefinitionWithoutOwningIt) {
  CGCreature owner;
  owner.def = new CGCreatureDef;
  owner.flags2 = kCreatureOwnsDef | kCreatureSavesPC;
  owner.hp = 11;
  owner.sleep[1] = 3;
  CGCreature copy;
  ASSERT_EQ(CopyCreature(&owner, &copy), 1);
  EXPECT_EQ(copy.def, owner.def);
  EXPECT_EQ(copy.hp, 11);
  EXPECT_EQ(copy.sleep[1], 3);
  EXPECT_EQ(copy.flags2, kCreatureSavesPC);
}  // the owner alone deletes the definition

TEST(LocationAndVehicleNames, OwnNameElseTheDefinitions) {
  CGLocationDef locationDef;
  locationDef.head.SetName("Cave");
  CGLocation location;
  EXPECT_EQ(location.SetDef(2, &locationDef), 1);
  EXPECT_STREQ(location.GetName(), "Cave");
  location.name = AllocString("Dragon's lair");
  EXPECT_STREQ(location.GetName(), "Dragon's lair");
  EXPECT_EQ(location.linkFacing, 255);

  CGVehicleDef vehicleDef;
  vehicleDef.head.SetName("Ship");
  vehicleDef.hpMax = 50;
  CGVehicle vehicle;
  EXPECT_EQ(vehicle.SetDef(1, &vehicleDef), 1);
  EXPECT_EQ(vehicle.hp, 50);
  EXPECT_STREQ(vehicle.GetName(), "Ship");
  vehicle.name = AllocString("Pearl");
  EXPECT_STREQ(vehicle.GetName(), "Pearl");
  vehicle.cargo = new CIContainer;  // owned even though the definition has no capacity
  vehicle.cargo->Init();
}

TEST(ItemSetDef, ChargesFromTheDefinitionOnlyWhenZero) {
  ItemDefs defs(1);
  CGItemDef* wand = defs.Add(1, "Wand", kItemTypeSpell, 0, 6);
  CGItem fresh;
  fresh.SetDef(4, wand);
  EXPECT_EQ(fresh.id, 4);
  EXPECT_EQ(fresh.charges, 6);
  CGItem used;
  used.charges = 2;
  used.SetDef(4, wand);
  EXPECT_EQ(used.charges, 2);
}

TEST(ItemAttachments, DeletedAsWhatWasAttachedWhateverTheDefinitionSays) {
  ItemDefs defs(2);
  CGItemDef* chest = defs.Add(1, "Chest", kItemTypeContainer);
  CGItem item;
  item.SetDef(1, chest);
  CGVehicle* vehicle = new CGVehicle;
  item.Attach(vehicle);  // a V: line on a CONTAINER item
  EXPECT_EQ(item.GetVehicle(), vehicle);
  EXPECT_EQ(item.GetTreasureTable(), nullptr);
  item.Attach(new CGTreasureExTable);  // replaces and frees the vehicle
  EXPECT_NE(item.GetTreasureTable(), nullptr);
  EXPECT_EQ(item.GetVehicle(), nullptr);
  CIContainer* bag = new CIContainer;
  bag->Init();
  bag->Add(MakeItem(1, nullptr, 1, 2), 0);
  item.Attach(bag);
  uint16_t kind = 0;
  EXPECT_EQ(item.ReleaseAttached(&kind), bag);
  EXPECT_EQ(kind, kItemTypeIContainer);
  EXPECT_EQ(item.HasAttached(), 0);
  item.Attach(bag);
}

// What the heap holds: the sanitizer's live bytes under AddressSanitizer,
// else the number of operator new blocks not yet deleted (counted below).
#if !TQ_ASAN
std::atomic<long> g_liveNews{0};
#endif
long LiveHeap() {
#if TQ_ASAN
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return g_liveNews.load();
#endif
}

// Every record of a list, and what it owns, is deleted; empty positions are
// passed over. The heap holds no more than before, leak checker or not.
TEST(InstanceLists, FreeingSkipsEmptyPositions) {
  // The life marks' table is made at the first marked object and lasts the
  // process: made before the count, as the test's first in its program.
  delete new CGItem;
  const long before = LiveHeap();
  CGCreatureDef* privateDef = new CGCreatureDef;
  ASSERT_EQ(privateDef->head.SetName("Own body"), 1);
  CVPList* items = new CVPList;
  items->Init(3);
  CGItem* bagItem = new CGItem;
  bagItem->Attach(new CIContainer);
  items->Set(2, bagItem);
  items->Set(3, new CGItem);
  FreeItemList(items);
  CVPList* creatures = new CVPList;
  creatures->Init(3);
  CGCreature* owner = new CGCreature;
  owner->def = privateDef;
  owner->flags2 = kCreatureOwnsDef;
  creatures->Set(2, owner);
  FreeCreatureList(creatures);
  CVPList* locations = new CVPList;
  locations->Init(2);
  locations->Set(2, new CGLocation);
  FreeLocationList(locations);
  CVPList* vehicles = new CVPList;
  vehicles->Init(2);
  vehicles->Set(1, new CGVehicle);
  FreeVehicleList(vehicles);
  FreeItemList(nullptr);
  EXPECT_EQ(LiveHeap(), before);
}

}  // namespace

#if !TQ_ASAN
// Counted blocks for LiveHeap; the other forms of new and delete end here.
void* operator new(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++g_liveNews;
  return block;
}
void operator delete(void* block) noexcept {
  if (!block) return;
  --g_liveNews;
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
#endif
