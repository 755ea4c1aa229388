// The script object holds its object by kind while the object lives and the
// party is on the map it was set on.
#include "world/game/script_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/utilities/map_context.h"
#include "gamedata/objects/objects.h"

namespace {

TEST(ScriptObjectTest, HoldsItsObjectByKindWhileItLivesOnTheMapItWasSetOn) {
  CScriptObject held;
  EXPECT_EQ(held.IsNone(), 1);
  EXPECT_STREQ(held.KindName(), "none");

  auto item = std::make_unique<CGItem>();
  held.Set(item.get());
  EXPECT_EQ(held.Holds<CGItem>(), 1);
  EXPECT_EQ(held.Get<CGItem>(), item.get());
  EXPECT_EQ(held.Get<CGPC>(), nullptr);
  EXPECT_STREQ(held.KindName(), "item");
  item.reset();
  EXPECT_EQ(held.IsNone(), 1);
  EXPECT_EQ(held.Get<CGItem>(), nullptr);
  EXPECT_STREQ(held.KindName(), "none");

  item = std::make_unique<CGItem>();
  held.Set(item.get());
  BeginNewContext();
  EXPECT_EQ(held.IsNone(), 1);
  EXPECT_EQ(held.Holds<CGItem>(), 0);
  held.Set(item.get());
  EXPECT_EQ(held.Get<CGItem>(), item.get());
  held.Clear();
  EXPECT_EQ(held.IsNone(), 1);
}

}  // namespace
