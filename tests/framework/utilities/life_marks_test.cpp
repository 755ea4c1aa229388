// Live references: a reference finds its object while the object lives and
// the party is on the map it was taken on, and nothing once either ends; a
// carried reference outlives the map.
#include "framework/utilities/life_marks.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "framework/utilities/map_context.h"

namespace {

struct Marked {
  Marked() : mark(this) {}
  CLifeMark mark;
  int value = 0;
};

struct Unmarked {
  int value = 0;
};

TEST(LiveRefTest, FindsItsObjectOnlyWhileItLivesAndTheMapHolds) {
  auto first = std::make_unique<Marked>();
  CLiveRef<Marked> ref(first.get());
  CCarriedRef<Marked> carried(first.get());
  EXPECT_EQ(ref.Get(), first.get());
  EXPECT_EQ(ref.Is(first.get()), 1);
  EXPECT_EQ(ref.IsGone(), 0);

  // Leaving the map: the live reference finds nothing, the carried one its object.
  BeginNewContext();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(ref.IsGone(), 1);
  EXPECT_EQ(carried.Get(), first.get());

  // Taken again on the new map, it holds until the object is freed, and a
  // new object made in the same place is not the one it was taken of.
  ref = first.get();
  EXPECT_EQ(ref.Get(), first.get());
  Marked* place = first.get();
  first->~Marked();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(carried.Get(), nullptr);
  new (place) Marked;
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(carried.Get(), nullptr);
  EXPECT_EQ(CLiveRef<Marked>(place).Get(), place);

  CLiveRef<Marked> none;
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(none.IsGone(), 0);
  ref.Clear();
  EXPECT_EQ(ref.IsGone(), 0);
}

TEST(LiveRefTest, AnUnmarkedObjectIsHeldWhileTheMapHolds) {
  Unmarked object;
  CLiveRef<Unmarked> ref(&object);
  CLiveRef<const void> untyped(&object);
  EXPECT_EQ(ref.Get(), &object);
  EXPECT_EQ(untyped.Get(), &object);
  // A copy of the reference keeps the map it was taken on.
  const CLiveRef<Unmarked> copy = ref;
  BeginNewContext();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(untyped.Get(), nullptr);
  EXPECT_EQ(CCarriedRef<Unmarked>(&object).Get(), nullptr);  // never listed: nothing to carry
}

}  // namespace
