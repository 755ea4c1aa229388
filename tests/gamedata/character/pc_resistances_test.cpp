/*
 * Checks that a character's resistance list stays consistent while point definitions, shared point
 * pools and item entries are added, replaced and removed. A pool is itself an entry in the list,
 * and its itemID field counts the point definitions drawing on it; removal through
 * RemoveDecRefUsage lowers that count and drops the pool at zero. New entries go in at the head,
 * so Kinds reads the newest first, and positions count from 1. The item tests build entries from
 * an item's definition, and the last ones cover point totals, printed listings and the pool-use
 * formula.
 */
#include "gamedata/character/pc_resistances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/counted_array.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/records_support.h"

namespace {

std::vector<uint8_t> Kinds(const CGPCResList& list) {
  std::vector<uint8_t> kinds;
  for (const CGResEntry* entry = list.GetHead(); entry; entry = entry->next) kinds.push_back(entry->kind);
  return kinds;
}

TEST(ResistancePointDefs, AHigherChanceRefusesAnEqualOneReplaces) {
  CGPCResList list;
  CGResEntry* old = list.AddPointDef(7, 50, 3, 0, nullptr);
  ASSERT_NE(old, nullptr);
  // The chance alone decides: 40 loses to the stored 50 even though 9 points would beat 3.
  EXPECT_EQ(list.AddPointDef(7, 40, 9, 0, nullptr), nullptr);
  EXPECT_EQ(list.GetHead(), old);
  CGResEntry* replacement = list.AddPointDef(7, 50, 9, 0, nullptr);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(list.GetHead(), replacement);
  EXPECT_EQ(list.GetHead()->next, nullptr);
  EXPECT_EQ(list.Find(7)->points, 9);
}

TEST(ResistancePools, UseCountsFollowTheEntriesThatShareThem) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(40);
  CGResEntry* fire = list.AddPointDef(3, 60, 2, 0, pool);
  CGResEntry* cold = list.AddPointDef(4, 60, 2, 0, pool);
  EXPECT_EQ(pool->itemID, 2);
  RemoveDecRefUsage(&list, fire);
  // One user is left, so the pool stays; with the fire entry gone, cold is at position 1 and the
  // pool at 2.
  EXPECT_EQ(pool->itemID, 1);
  EXPECT_EQ(list.GetIndex(pool), 2);
  RemoveDecRefUsage(&list, cold);
  EXPECT_EQ(list.GetHead(), nullptr);  // the last user takes the pool along
}

TEST(ResistancePools, ReplacingAnEntryOfTheSamePoolKeepsThePool) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(20);
  list.AddPointDef(5, 70, 1, 0, pool);
  // The old entry was the pool's sole user. Dropping it before the new one is counted would bring
  // the count to 0 and free the pool that the new entry needs.
  CGResEntry* again = list.AddPointDef(5, 70, 2, 0, pool);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pool, pool);
  EXPECT_EQ(pool->itemID, 1);
  EXPECT_EQ(Kinds(list), (std::vector<uint8_t>{kResPointDef, kResPointPool}));
}

TEST(ResistancePools, TheSameTRIDTakesThePoolAndAllItsUsers) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(20);
  list.AddPointDef(5, 70, 1, 9, pool);
  list.AddPointDef(6, 70, 1, 9, pool);
  CGResEntry* freshPool = list.AddPointPool(30);
  // Both earlier users carry TRID 9, so adding resistance 5 with that TRID also removes the entry
  // for resistance 6, together with their pool.
  CGResEntry* entry = list.AddPointDef(5, 70, 1, 9, freshPool);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->pool, freshPool);
  EXPECT_EQ(Kinds(list), (std::vector<uint8_t>{kResPointDef, kResPointPool}));
  // Given the very pool that goes, the new entry stands on its own points.
  CGResEntry* last = list.AddPointDef(5, 70, 4, 9, freshPool);
  // freshPool has left the list with its former user, so the new entry must not keep that pointer.
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->pool, nullptr);
  EXPECT_EQ(Kinds(list), (std::vector<uint8_t>{kResPointDef}));
}

TEST(ResistancePools, RemovingAPoolLeavesNoEntryPointingAtIt) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(20);
  CGResEntry* a = list.AddPointDef(1, 50, 1, 0, pool);
  CGResEntry* b = list.AddPointDef(2, 50, 1, 0, pool);
  pool->itemID = 1;  // a wrong use count, as a file may hold
  // The count falls from 1 to 0 and the pool goes, although b still used it; b stays in the list
  // with its pool pointer cleared.
  RemoveDecRefUsage(&list, a);
  EXPECT_EQ(list.GetHead(), b);
  EXPECT_EQ(b->pool, nullptr);
  std::string output = CaptureOutput([&] { RemovePPoolAndRefs(&list, nullptr); });
  EXPECT_EQ(output, "ERROR (RemovePPoolAndRefs): Remove failed\n");
}

TEST(ResistancePools, EmptyPoolsGoWithTheirReferences) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(5);
  list.AddPointDef(1, 50, 1, 0, pool);
  list.AddItemEntry(8, 100, 12, 0, 0);
  // With 5 points left the call changes nothing: item, definition and pool still stand at
  // positions 1 to 3.
  RemovePPoolIfEmpty(&list, pool);
  EXPECT_EQ(list.GetIndex(pool), 3);
  pool->points = 0;
  RemovePPoolIfEmpty(&list, pool);
  EXPECT_EQ(Kinds(list), std::vector<uint8_t>{kResItem});
}

TEST(ResistanceItems, RemoveItemEntriesNeverTakesAPool) {
  CGPCResList list;
  CGResEntry* pool = list.AddPointPool(10);
  // The field means an item ID in one kind of entry and a use count in another, so removal has to
  // test the kind too.
  pool->itemID = 12;  // a use count that equals the item ID
  list.AddItemEntry(3, 100, 12, 2, 0);
  list.AddItemEntry(4, 50, 12, 0, 0);
  list.AddItemEntry(4, 50, 13, 0, 0);
  // The result is a flag, not a count: two entries go and it is still 1.
  EXPECT_EQ(list.RemoveItemEntries(12), 1);
  EXPECT_EQ(Kinds(list), (std::vector<uint8_t>{kResItem, kResPointPool}));
  EXPECT_EQ(list.RemoveItemEntries(12), 0);
}

TEST(ResistanceItems, AGroupItemAddsOneEntryPerMemberAndLosingItRemovesThem) {
  CVPList* groups = new CVPList;
  groups->Init(4);
  CCountedArray* group = new CCountedArray;
  CResistanceEntry* members = static_cast<CResistanceEntry*>(group->Create(3, sizeof(CResistanceEntry)));
  members[0] = {2, 30};
  members[1] = {5, 60};
  members[2] = {9, 100};
  groups->Set(4, group);
  ItemDefs defs(12);
  CGItemDef* amulet = defs.Add(12, "Amulet");
  amulet->itemFlags |= kItemFlagRes;
  amulet->res = new CGItemRes;
  amulet->res->isGroup = 1;
  amulet->res->id = 4;
  amulet->res->useCharges = 3;
  CGItem item;
  item.SetDef(12, amulet);

  CGPCResList* list = nullptr;
  // The list pointer starts null and the call creates the list through it, which leaves the test
  // to delete it at the end.
  CheckAddItemPCRes(&list, &item, groups);
  ASSERT_NE(list, nullptr);
  std::vector<int> ids;
  for (const CGResEntry* entry = list->GetHead(); entry; entry = entry->next) {
    EXPECT_EQ(entry->itemID, 12);
    EXPECT_EQ(entry->points, 3);
    ids.push_back(entry->resistanceID);
  }
  EXPECT_EQ(ids, (std::vector<int>{9, 5, 2}));  // added in group order, each at the head
  item.quantity = 1;
  CheckRemoveItemPCRes(list, &item);  // still held
  EXPECT_NE(list->GetHead(), nullptr);
  item.quantity = 0;
  CheckRemoveItemPCRes(list, &item);
  EXPECT_EQ(list->GetHead(), nullptr);

  // Position 3 of the table is empty, so the group lookup fails with a message. Once isGroup is 0,
  // the same id names the resistance itself and the chance comes from the definition, so a null
  // table will do.
  amulet->res->id = 3;
  EXPECT_EQ(CaptureOutput([&] { CheckAddItemPCRes(&list, &item, groups); }),
            "ERROR (CheckAddItemPCRes): Missing resistance table entry 3 for item 12\n");
  EXPECT_EQ(CaptureOutput([&] { CheckAddItemPCRes(&list, &item, nullptr); }),
            "ERROR (CheckAddItemPCRes): Missing PC resistance table for item 12\n");
  amulet->res->isGroup = 0;
  amulet->res->chance = 80;
  CheckAddItemPCRes(&list, &item, nullptr);
  EXPECT_EQ(list->GetHead()->resistanceID, 3);
  EXPECT_EQ(list->GetHead()->chance, 80);
  delete list;
  FreeCountedArrayList(std::unique_ptr<CVPList>(groups));
}

TEST(ResistancePoints, PoolPointsAndRemoval) {
  CGPCResList list;
  list.AddItemEntry(1, 100, 5, 9, 0);
  CGResEntry* pool = list.AddPointPool(4);
  list.AddPointDef(2, 50, 3, 7, nullptr);
  list.AddPointDef(3, 50, 10, 0, pool);  // pooled: its own points do not count
  list.SetTRID(pool, 8);
  // Each point counts five times, and the argument names a TRID to leave out: 7 drops the 3 loose
  // points, giving 20, and 8 drops the pool's 4, giving 15. The item entry's 9 charges are not
  // part of the sum.
  EXPECT_EQ(list.GetPoolPoints(0), 5 * (4 + 3));
  EXPECT_EQ(list.GetPoolPoints(7), 5 * 4);
  EXPECT_EQ(list.GetPoolPoints(8), 5 * 3);
  EXPECT_EQ(list.GetTRID(list.GetAt(4)), 0);  // ITEM entries have no TRID
  EXPECT_EQ(list.RemovePoints(), 1);
  EXPECT_EQ(Kinds(list), std::vector<uint8_t>{kResItem});
  EXPECT_EQ(list.RemovePoints(), 0);
}

TEST(ResistanceListings, DisplayAndDump) {
  CGPCResList list;
  EXPECT_EQ(CaptureOutput([&] { list.Display(); }), "");
  list.AddItemEntry(1, 100, 5, 9, 14);
  CGResEntry* pool = list.AddPointPool(12);
  list.SetTRID(pool, 2);
  list.AddPointDef(3, 40, 2, 0, pool);
  list.AddPointDef(6, 25, 8, 4, nullptr);
  // Display leaves out the item entry and the pool's own line. For a pooled definition the stored
  // 2 is the use per hit and the 12 comes from the pool; a loose one prints a use of 1.
  EXPECT_EQ(CaptureOutput([&] { list.Display(); }),
            "Charge-based resistances:\n"
            " Type: 6  Chance: 25  Points: 1 8\n"
            " Type: 3  Chance: 40  Points: 2 12 (pool)\n");
  EXPECT_EQ(CaptureOutput([&] { list.Dump(); }),
            "POINTDEF: ResID: 6  Chance: 25  UsePoints: 1  Points: 8  TRID: 4\n"
            "POINTDEF: ResID: 3  Chance: 40  UsePoints: 2  Points: 12 (pool)\n"
            "POINTPOOL: Points: 12  TRID: 2\n"
            "ITEM: ResID: 1  Chance: 100  ID: 5  Charges: 9  RepItem: 14\n");
}

TEST(CalcPoolUse, FifthsOfWhatIsLeftUpToTheMaximum) {
  // The use is a fifth of what remains, rounded down and capped by the second argument: 12 / 5
  // gives 2, 40 / 5 gives 8 and is cut to 3, and (9 - 5) / 5 gives 0.
  EXPECT_EQ(CalcPoolUse(0, 3, 12), 2);
  EXPECT_EQ(CalcPoolUse(0, 3, 40), 3);
  EXPECT_EQ(CalcPoolUse(12, 3, 12), 0);
  EXPECT_EQ(CalcPoolUse(5, 3, 9), 0);
}

}  // namespace
