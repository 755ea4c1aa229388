/*
 * Checks that an array object hands out zeroed storage with an element count, and that two helpers
 * delete the arrays a list holds. The lists do not own their items, so each helper takes its list
 * by unique_ptr and disposes of both.
 */
#include "framework/containers/counted_array.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"

namespace {

TEST(CountedArrayTest, CreateGivesAZeroedBlock) {
  CCountedArray array;
  auto* data = static_cast<int16_t*>(array.Create(6, 2));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(array.GetCount(), 6);
  EXPECT_EQ(array.GetData(), data);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(data[i], 0);

  // A failed Create also drops the earlier count of 6.
  EXPECT_EQ(array.Create(0, 2), nullptr);
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.Create(3, 0), nullptr);
}

// The lists own nothing; these two free what they hold (checked by the leak
// sanitizer in sanitized builds).
TEST(CountedArrayTest, ListFreeingDeletesEveryArray) {
  auto list = std::make_unique<CVPList>();
  ASSERT_EQ(list->Init(3), 1);
  // Position 2 stays empty, so the freeing must cope with null entries.
  for (int position : {1, 3}) {
    auto* array = new CCountedArray;
    array->Create(4, 4);
    list->Set(position, array);
  }
  FreeCountedArrayList(std::move(list));

  auto ilist = std::make_unique<CVPIList>();
  ASSERT_EQ(ilist->Init(3, 0), 1);
  auto* array = new CCountedArray;
  array->Create(2, 8);
  ilist->SetAt(2, 12, array);
  FreeCountedArrayIList(std::move(ilist));
  FreeCountedArrayList(nullptr);
}

}  // namespace
