/*
 * Exercises a linked list of point modifiers, each with a target, a group, signed points and a
 * maximum per use. Set holds the list to one modifier per group, Apply spends points for a target
 * and drops what is used up, and the remove calls pick by size or sign. Most tests fill a fresh
 * list through Fill and read back the points in list order.
 */
#include "gamedata/character/point_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/records_support.h"

namespace {

struct Mod {
  uint8_t target;
  uint16_t group;
  int16_t points;
  uint8_t useMax;
};

void Fill(CPointCounterModList* list, const std::vector<Mod>& mods) {
  // A failed ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well. Groups within one call must differ, or Set would not report kAdded.
  for (const Mod& m : mods) ASSERT_EQ(list->Set(m.target, m.group, m.points, m.useMax), PointModSet::kAdded);
}

std::vector<int> Points(const CPointCounterModList& list) {
  std::vector<int> points;
  for (const CPointCounterMod* node = list.GetHead(); node; node = node->next) points.push_back(node->points);
  return points;
}

TEST(PointCounterSet, OneModifierPerGroupKeptWhenAtLeastAsStrong) {
  struct Case {
    int16_t points;
    uint8_t useMax;
    PointModSet result;
    int pointsAfter;
  };
  constexpr PointModSet kOverwritten = PointModSet::kOverwritten, kKept = PointModSet::kKept;
  // Against the stored 4 points with maximum 2, the use maximum is compared first: 9 points with
  // maximum 1 lose, 1 point with maximum 3 wins. At equal maximum the size without sign decides,
  // so -5 wins and -4, a tie, is kept out. The target differs throughout, which shows that the
  // group alone is the key.
  const Case cases[] = {{-5, 2, kOverwritten, -5}, {3, 2, kKept, 4}, {9, 1, kKept, 4}, {-4, 2, kKept, 4}, {1, 3, kOverwritten, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " max " << int(c.useMax));
    CPointCounterModList list;
    ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetAB, 3, 4, 2}}));
    EXPECT_EQ(list.Set(kModTargetFort, 3, c.points, c.useMax), c.result);
    EXPECT_EQ(Points(list), std::vector<int>{c.pointsAfter});
  }
  CPointCounterModList list;
  ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetAB, 1, 1, 1}, {kModTargetAC, 2, 2, 1}}));
  EXPECT_EQ(Points(list), (std::vector<int>{1, 2}));  // appended at the end
}

TEST(PointCounterApply, GivesAtMostTheUseMaximumAndDropsSpentModifiers) {
  CPointCounterModList list;
  ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetAB, 1, 5, 2}, {kModTargetAll, 2, -1, 3}, {kModTargetAC, 3, 4, 4}, {kModTargetWill, 4, 6, 0}}));
  // The AB modifier gives 2 of its 5 points and keeps 3; the ALL modifier gives its single -1, is
  // spent and leaves the list.
  EXPECT_EQ(list.Apply(kModTargetAB), 2 - 1);
  EXPECT_EQ(Points(list), (std::vector<int>{3, 4, 6}));
  EXPECT_EQ(list.Apply(kModTargetAC), 4);  // ALL never applies to AC
  EXPECT_EQ(Points(list), (std::vector<int>{3, 6}));
  EXPECT_EQ(list.Apply(kModTargetWill), 0);  // a use maximum of 0 gives nothing
  EXPECT_EQ(Points(list), (std::vector<int>{3, 6}));
}

TEST(PointCounterRemove, OneByBoundAllBySign) {
  CPointCounterModList list;
  ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetAB, 1, -5, 1}, {kModTargetAB, 2, -2, 1}, {kModTargetAB, 3, 4, 1}}));
  EXPECT_FALSE(list.RemoveOne(0));
  // The bound takes a modifier of its own sign that is no larger than itself: -3 removes -2 and
  // passes over -5, while 3 is too small for the 4.
  EXPECT_TRUE(list.RemoveOne(-3));
  EXPECT_EQ(Points(list), (std::vector<int>{-5, 4}));
  EXPECT_FALSE(list.RemoveOne(3));
  EXPECT_FALSE(list.RemoveSign(0));
  EXPECT_EQ(list.FindNegative()->points, -5);
  EXPECT_TRUE(list.RemoveSign(-1));
  EXPECT_EQ(list.FindNegative(), nullptr);
  EXPECT_FALSE(list.RemoveSign(-1));
  EXPECT_TRUE(list.RemoveSign(1));
  EXPECT_EQ(list.GetHead(), nullptr);
}

TEST(PointCounterCalcRoom, RoomBesideTheOtherGroups) {
  CPointCounterModList list;
  ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetAB, 1, 3, 1}, {kModTargetAC, 2, -2, 1}}));
  struct Case {
    int amount, limit;
    uint16_t group;
    int room;
  };
  // Other groups take up room by size without sign, here 3 + 2 = 5. A limit of 7 leaves 2 of the 4
  // wanted; leaving out group 1 frees its 3, so a limit of 5 leaves 5 - 2 = 3.
  const Case cases[] = {{4, 10, 0, 4}, {4, 7, 0, 2}, {4, 5, 0, 0}, {4, 5, 1, 3}, {4, 6, 2, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(list.CalcRoom(c.amount, c.limit, c.group), c.room) << c.limit << " group " << c.group;
}

TEST(PointCounterListings, DisplayAndDump) {
  CPointCounterModList list;
  EXPECT_EQ(CaptureOutput([&] { list.Display(); }), "");
  ASSERT_NO_FATAL_FAILURE(Fill(&list, {{kModTargetFort, 7, -3, 2}, {9, 1, 2, 1}}));
  EXPECT_EQ(CaptureOutput([&] { list.Display(); }),
            "Point modifiers:\n Type: FORT  Points: -3  Use Max: 2\n Type: UNDEF  Points: 2  Use Max: 1\n");
  EXPECT_EQ(CaptureOutput([&] { list.Dump(); }),
            "0: MT: FORT  GR: 7  PTS: -3  UM: 2\n1: MT: UNDEF  GR: 1  PTS: 2  UM: 1\n");
}

TEST(PointCounterList, CreatedInItsSlotOnFirstUse) {
  CPointCounterModList* list = nullptr;
  EXPECT_EQ(CheckCreatePointCMList(&list), 1);
  ASSERT_NE(list, nullptr);
  CPointCounterModList* first = list;
  EXPECT_EQ(CheckCreatePointCMList(&list), 1);
  EXPECT_EQ(list, first);
  CPointCounterMod* head = list->AddAfter(nullptr);
  list->AddAfter(head);
  // Null stands for the place before the head, so this removes the first node and the second moves
  // up.
  list->RemoveAfter(nullptr);
  EXPECT_EQ(list->GetHead()->next, nullptr);
  delete list;
  EXPECT_EQ(CaptureOutput([] { EXPECT_EQ(CheckCreatePointCMList(nullptr), 0); }),
            "ERROR (CheckCreatePointCMList): Missing param(s)\n");
}

}  // namespace
