#include "world/maps/buffered_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/overhead/overlay_map.h"

// Ownership is shown by the sanitizer build: every record below must be freed
// by the buffer or the list, and none twice.
namespace {

template <class T>
CVPList* ListOf(int size, int used) {
  auto* list = new CVPList;
  list->Init(size);
  for (int position = 1; position <= used; ++position) list->Set(position, new T);
  return list;
}

// A map left with every part created.
std::unique_ptr<CMapBuffer> FullBuffer() {
  auto buffer = std::make_unique<CMapBuffer>();
  buffer->map = std::make_unique<CGMap>();
  buffer->map->CreateArray();
  buffer->map->SetAllBorders(new CGBorder);
  buffer->gameData = std::make_unique<CGMapGameData>();
  buffer->objectMap = std::make_unique<CGQMap>();
  buffer->objectMap->Create(6, 4, 16);
  buffer->objectMap->AddObject(1, 1, kQMapItem, 1);
  buffer->objectMap->AddObject(1, 1, kQMapCreature, 2);
  buffer->overlay = NewOverlayMap(6, 4);
  buffer->creatures.reset(ListOf<CGCreature>(4, 2));
  buffer->vehicles.reset(ListOf<CGVehicle>(4, 1));
  buffer->locations.reset(ListOf<CGLocation>(4, 1));
  CVPList* items = ListOf<CGItem>(4, 1);
  static_cast<CGItem*>(items->Get(1))->Attach(new CGVehicle);  // what an item holds goes with it
  buffer->items.reset(items);
  buffer->encounters = std::make_unique<CGEncTable>();
  buffer->encounters->Init(2);
  buffer->encounters->AddEntry(5, 1, 3);
  auto* triggers = new CVPIList;
  triggers->Init(4, 0);
  triggers->AddNext(1, new CGTrigger);
  buffer->triggers.reset(triggers);
  buffer->zones.reset(ListOf<CGZoneTrigger>(2, 1));
  buffer->state = 3;
  return buffer;
}

TEST(MapBuffer, FreeingTheListFreesEveryRecordOnceAndKeepsTheSlots) {
  CVPIList list;
  ASSERT_EQ(list.Init(8, 0), 1);
  // A whole record, one made before most of its parts, one with none of
  // them, and empty slots between.
  std::unique_ptr<CMapBuffer> full = FullBuffer();
  ASSERT_EQ(PutMapBuffer(&list, 3, &full), 1);
  EXPECT_EQ(full, nullptr);
  auto partial = std::make_unique<CMapBuffer>();
  partial->map = std::make_unique<CGMap>();
  partial->creatures.reset(ListOf<CGCreature>(2, 1));
  list.SetAt(5, 9, partial.release());
  auto empty = std::make_unique<CMapBuffer>();
  ASSERT_EQ(PutMapBuffer(&list, 11, &empty), 1);
  FreeMapBufferList(&list);
  EXPECT_EQ(list.GetSize(), 8);
  for (int slot = 0; slot < list.GetSize(); ++slot) {
    EXPECT_EQ(list.GetAt(slot), nullptr);
    EXPECT_EQ(list.GetIDAt(slot), 0);
  }
  // A second time there is nothing left to free.
  FreeMapBufferList(&list);
  FreeMapBufferList(nullptr);
}

TEST(MapBuffer, AHeldMapIsNeverOverwritten) {
  CVPIList list;
  ASSERT_EQ(list.Init(2, 0), 1);
  std::unique_ptr<CMapBuffer> first = FullBuffer();
  CMapBuffer* held = first.get();
  ASSERT_EQ(PutMapBuffer(&list, 4, &first), 1);
  // A second record for map 4 is refused and stays with the caller.
  auto second = std::make_unique<CMapBuffer>();
  EXPECT_EQ(PutMapBuffer(&list, 4, &second), 0);
  ASSERT_NE(second, nullptr);
  // So is one that finds the list full.
  auto other = std::make_unique<CMapBuffer>();
  ASSERT_EQ(PutMapBuffer(&list, 5, &other), 1);
  auto third = std::make_unique<CMapBuffer>();
  EXPECT_EQ(PutMapBuffer(&list, 6, &third), 0);
  ASSERT_NE(third, nullptr);

  std::unique_ptr<CMapBuffer> back = TakeMapBuffer(&list, 4);
  EXPECT_EQ(back.get(), held);
  EXPECT_EQ(back->state, 3);
  EXPECT_EQ(TakeMapBuffer(&list, 4), nullptr);
  EXPECT_EQ(PutMapBuffer(&list, 4, &second), 1);  // the slot is free again
  FreeMapBufferList(&list);
}

}  // namespace
