/*
 * Tests a container that keeps its items in a linked list and a running weight beside them. The
 * weight is a cached sum that is not kept up in every call, so it can differ from the true total;
 * some tests set it by hand to force that. The rest covers listings, searches by type or
 * definition ID, and InitLLInv, which ties items and vehicles to their definitions. Failures show
 * both in return values and in the exact text printed.
 */
#include "gamedata/character/container.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/linked_lists.h"
#include "gamedata/records_support.h"

namespace {

class ContainerTest : public ::testing::Test {
 protected:
  ContainerTest() : defs_(6) {
    container_.Init();
    rock_ = defs_.Add(1, "Rock", kItemTypeTool, 400);
    feather_ = defs_.Add(2, "Feather", kItemTypeTool, 0);
    boat_ = defs_.Add(3, "Boat", kItemTypeVehicle, 1000);
  }

  // Declared before container_, so it is destroyed after it, and items still in the container keep
  // valid definition pointers to the end.
  ItemDefs defs_;
  CIContainer container_;
  CGItemDef* rock_;
  CGItemDef* feather_;
  CGItemDef* boat_;
};

TEST_F(ContainerTest, CalcOverflowCountsTheUnitsThatDoNotFit) {
  container_.weight = 9000;
  // Room is 10000 - 9000 = 1000, which takes two rocks of 400, so 3 of the 5 are left over.
  EXPECT_EQ(container_.CalcOverflow(rock_, 5, 10000), 3);  // room for 2
  EXPECT_EQ(container_.CalcOverflow(rock_, 2, 10000), 0);
  // Capacity 0 means no limit, so nothing overflows; nor does an item of weight 0, whatever its
  // quantity.
  EXPECT_EQ(container_.CalcOverflow(rock_, 5, 0), 0);
  EXPECT_EQ(container_.CalcOverflow(feather_, 50, 10000), 0);
  EXPECT_EQ(container_.CalcOverflow(nullptr, 5, 10000), 0);
  container_.weight = 10500;  // already over: nothing fits
  EXPECT_EQ(container_.CalcOverflow(rock_, 2, 10000), 3);
}

TEST_F(ContainerTest, AddKeepsTheWeightOnlyWithACapacity) {
  EXPECT_EQ(container_.Add(MakeItem(1, rock_, 3), 0), 1);
  EXPECT_EQ(container_.weight, 0);  // capacity 0 leaves it alone
  EXPECT_EQ(container_.Add(MakeItem(2, rock_, 2), 1000), 1);
  // This is 2 * 400; the three rocks added with capacity 0 were not counted, so the figure is
  // below what the container holds.
  EXPECT_EQ(container_.weight, 800);
  CGItem* heavy = MakeItem(3, rock_, 1);
  // A refused item is not taken over, so the caller still has to delete it.
  EXPECT_EQ(container_.Add(heavy, 1000), 0);  // 1200 > 1000
  EXPECT_EQ(container_.weight, 800);
  delete heavy;
  EXPECT_EQ(container_.GetNth(nullptr, 0, 1)->id, 2);  // the latest is at the head
}

TEST_F(ContainerTest, RemovalsNeverLeaveTheWeightBelowZero) {
  container_.Add(MakeItem(1, rock_, 2), 0);
  container_.Add(MakeItem(2, rock_, 5), 0);
  // Taking out the five rocks gives 1000 - 2000 = -1000; the weight is then summed afresh from
  // what remains, 2 * 400 = 800.
  container_.weight = 1000;  // recorded lower than the true 2800
  CGItem* removed = nullptr;
  std::string output = CaptureOutput([&] { removed = container_.Remove(0, 1); });
  EXPECT_EQ(output, "ERROR (CIContainer::Remove): Container weight has attempted to drop to -1000; recalculating\n");
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->id, 2);
  EXPECT_EQ(container_.weight, 800);
  delete removed;

  CGItem* left = container_.GetNth(nullptr, 0, 1);
  container_.weight = 100;
  // 100 - 400 = -300. The new sum is taken after the decrement, so it sees the one rock left and
  // gives 400.
  output = CaptureOutput([&] { EXPECT_EQ(container_.DecItem(left, 1, 1), 1); });
  EXPECT_EQ(output, "ERROR (CIContainer::DecItem): Container weight has attempted to drop to -300; recalculating\n");
  EXPECT_EQ(container_.weight, 400);
  EXPECT_EQ(container_.DecItem(left, 2, 1), 0);  // it holds only 1
  container_.weight = 0;
  output = CaptureOutput([&] { EXPECT_EQ(container_.DecDelItemNC(left, 0, 1), 1); });
  EXPECT_EQ(output,
            "ERROR (CIContainer::DecDelItemNC): Container weight has attempted to drop to -400; recalculating\n");
  EXPECT_EQ(container_.items->GetHead(), nullptr);  // the last unit unlinks it
  EXPECT_EQ(container_.weight, 0);
  delete left;
  EXPECT_EQ(container_.Remove(0, 1), nullptr);
  EXPECT_EQ(container_.Remove(-1, 1), nullptr);
}

TEST_F(ContainerTest, DecDelItemNCUnlinksOnlyTheItemItWasGiven) {
  CGItem* first = MakeItem(1, rock_, 1);
  CGItem* second = MakeItem(2, rock_, 3);
  container_.Add(first, 0);
  container_.Add(second, 0);  // head: second, first
  EXPECT_EQ(container_.DecDelItemNC(second, 0, 0), 1);
  EXPECT_EQ(second->quantity, 2);
  // Index 0 holds second, not first, so using up first's last unit fails instead of unlinking the
  // wrong item. Its quantity stays 1, as the count of 1 + 2 = 3 units below confirms.
  std::string output = CaptureOutput([&] { EXPECT_EQ(container_.DecDelItemNC(first, 0, 0), 0); });
  EXPECT_EQ(output, "ERROR (CIContainer::DecDelItemNC): Content remove of item object failed\n");
  EXPECT_EQ(container_.CountID(1), 3);
  CGItem* empty = MakeItem(3, rock_, 0);
  output = CaptureOutput([&] { EXPECT_EQ(container_.DecDelItemNC(empty, 0, 0), 0); });
  EXPECT_EQ(output, "ERROR (CIContainer::DecDelItemNC): Cannot decrement item with quantity 0\n");
  delete empty;
}

TEST_F(ContainerTest, ListingsAndLookups) {
  CGItem* boatItem = MakeItem(7, boat_, 1);
  CGVehicle* vehicle = new CGVehicle;
  vehicle->name = AllocString("Otter");
  boatItem->Attach(vehicle);
  container_.Add(MakeItem(1, rock_, 4), 0);
  container_.Add(boatItem, 0);
  container_.Add(MakeItem(2, feather_, 9), 0);  // head: feather, boat, rock
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(container_.Display(), 3); }), "1: 9 Feather\n2: 1 Boat (Otter)\n3: 4 Rock\n");
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(container_.DisplayType(kItemTypeTool, 10), 2); }),
            "11: 9 Feather\n12: 4 Rock\n");
  int position = -1;
  // The 2 counts matching items from 1, while position is an index from 0 over the whole list:
  // feather 0, boat 1, rock 2.
  EXPECT_EQ(container_.GetNth(&position, kItemTypeTool, 2)->id, 1);
  EXPECT_EQ(position, 2);
  // A miss sets position to 0, which is also a valid index, so only the null result tells the two
  // apart.
  EXPECT_EQ(container_.GetNth(&position, kItemTypeTool, 3), nullptr);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(container_.FindID(&position, 3), boatItem);
  EXPECT_EQ(position, 1);
  container_.RecalcWeight();
  EXPECT_EQ(container_.weight, 1000 + 4 * 400);

  CGVehicle carrier;
  EXPECT_EQ(CountVehicleCargo(&carrier, 1), 0);
  carrier.cargo = new CIContainer;
  carrier.cargo->Init();
  carrier.cargo->Add(MakeItem(1, rock_, 2), 0);
  carrier.cargo->Add(MakeItem(2, rock_, 3), 0);
  EXPECT_EQ(CountVehicleCargo(&carrier, 1), 5);
  EXPECT_EQ(CountVehicleCargo(nullptr, 1), 0);
}

TEST_F(ContainerTest, InitLLInvBindsEveryItemAndEveryVehicle) {
  CVPLinkedList items;
  // Definition ID 5 does not exist. This item ends up at the head, so the test also shows that a
  // failure does not stop the binding of the items behind it, and that the result is still 1.
  CGItem* unknown = MakeItem(1, nullptr, 1, 5);
  CGItem* boatItem = MakeItem(2, nullptr, 0, 3);  // a VEHICLE item of quantity 0 is bound too
  CGVehicle* vehicle = new CGVehicle;
  vehicle->defID = 2;
  boatItem->Attach(vehicle);
  CGItem* rock = MakeItem(3, nullptr, 1, 1);
  items.AddHead(rock);
  items.AddHead(boatItem);
  items.AddHead(unknown);
  CVPList vehicleDefs;
  vehicleDefs.Init(2);
  CGVehicleDef raftDef;
  raftDef.head.id = 2;
  vehicleDefs.Set(2, &raftDef);
  std::string output = CaptureOutput([&] { EXPECT_EQ(InitLLInv(&items, defs_.List(), &vehicleDefs), 1); });
  EXPECT_EQ(output, "ERROR (InitLLInv, item 0): Could not apply item - no definition for 5\n");
  EXPECT_EQ(rock->def, rock_);
  EXPECT_EQ(vehicle->def, &raftDef);
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(InitLLInv(&items, nullptr, nullptr), 0); }),
            "ERROR (InitLLInv): Missing parameter (item definition list)\n");
  for (CVPNode* node = items.GetHead(); node; node = node->next) delete static_cast<CGItem*>(node->item);
}

TEST(ContainerOpts, Defaults) {
  CContainerOpts options;
  EXPECT_EQ(options.takeAllowed, 1);
  EXPECT_EQ(options.destroyAllowed, 0);
}

}  // namespace
