/*
 * Checks how keys become map steps, first by compass, then relative to a facing, and then through
 * the prompt that reads a key itself. The result of a key is gathered in one Step, so offsets, the
 * nothing flag and the printed word are compared together. The last test covers the name and code
 * lookups of the same rules.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/text_test_fixture.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"

namespace {

// The y offset grows to the south, so NORTH is -1. The nothing flag tells an unknown key from
// HERE, since both have offsets of 0.
struct Step {
  int dx, dy, nothing;
  std::string printed;
  bool operator==(const Step&) const = default;
};

// Google Test uses this to show a Step in a failure message.
std::ostream& operator<<(std::ostream& out, const Step& s) {
  return out << "(" << s.dx << "," << s.dy << " nothing " << s.nothing << " \"" << s.printed << "\")";
}

// The outputs start at 9, a value no key gives, so one the call leaves unwritten shows up in the
// comparison.
Step Relative(int key, int facing) {
  Step s{9, 9, 9, ""};
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetRelativeDirKey(&s.dx, &s.dy, &s.nothing, key, facing), 1);
  s.printed = testing::internal::GetCapturedStdout();
  return s;
}

TEST(CompassDirKey, ArrowKeysGiveCompassSteps) {
  struct Case {
    int key;
    Step step;
  } cases[] = {
      {VK_LEFT, {-1, 0, 0, "WEST"}}, {VK_UP, {0, -1, 0, "NORTH"}},   {VK_RIGHT, {1, 0, 0, "EAST"}},
      {VK_DOWN, {0, 1, 0, "SOUTH"}}, {VK_SPACE, {0, 0, 0, "HERE"}}, {'A', {0, 0, 1, "NOTHING!\n"}},
  };
  for (const Case& c : cases) {
    Step s{9, 9, 9, ""};
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetCompassDirKey(&s.dx, &s.dy, &s.nothing, c.key), 1);
    s.printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s, c.step) << "key " << c.key;
  }
}

// Right is the step ahead of the next facing clockwise: facing east (1), Up gives (1,0) and Right
// gives (0,1), south. Facing west (3) wraps round, so Right is north. Space and unknown keys
// ignore the facing.
TEST(RelativeDirKey, EachKeyRelativeToEachFacing) {
  // By facing (north, east, south, west): the step of Up, Right, Down, Left.
  struct Case {
    int facing;
    Step up, right, down, left;
  } cases[] = {
      {0, {0, -1, 0, "AHEAD"}, {1, 0, 0, "RIGHT"}, {0, 1, 0, "BEHIND"}, {-1, 0, 0, "LEFT"}},
      {1, {1, 0, 0, "AHEAD"}, {0, 1, 0, "RIGHT"}, {-1, 0, 0, "BEHIND"}, {0, -1, 0, "LEFT"}},
      {2, {0, 1, 0, "AHEAD"}, {-1, 0, 0, "RIGHT"}, {0, -1, 0, "BEHIND"}, {1, 0, 0, "LEFT"}},
      {3, {-1, 0, 0, "AHEAD"}, {0, -1, 0, "RIGHT"}, {1, 0, 0, "BEHIND"}, {0, 1, 0, "LEFT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing);
    EXPECT_EQ(Relative(VK_UP, c.facing), c.up);
    EXPECT_EQ(Relative(VK_RIGHT, c.facing), c.right);
    EXPECT_EQ(Relative(VK_DOWN, c.facing), c.down);
    EXPECT_EQ(Relative(VK_LEFT, c.facing), c.left);
    EXPECT_EQ(Relative(VK_SPACE, c.facing), (Step{0, 0, 0, "HERE"}));
    EXPECT_EQ(Relative(VK_RETURN, c.facing), (Step{0, 0, 1, "NOTHING!\n"}));
  }
}

// Each call takes the next key of the script, so the order of calls matters. A refused HERE counts
// as nothing and still resets the offsets from 5 to 0. HERE has no line feed, so WEST follows it
// on the same line.
TEST(GetDirection, SpaceOnlyWhenHereIsAllowed) {
  RunText("key SPACE\nkey SPACE\nkey LEFT\n", [](CTextDisplay& display, CTextInput&) {
    int dx = 5, dy = 5, nothing = 0;
    EXPECT_EQ(GetDirection(&dx, &dy, &nothing, 0), 1);
    EXPECT_EQ(RingLine(display, 0), "NOT HERE!");
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(nothing, 1);
    EXPECT_EQ(GetDirection(&dx, &dy, &nothing, 1), 1);
    EXPECT_EQ(RingLine(display, 1), "HERE");
    EXPECT_EQ(nothing, 0);
    EXPECT_EQ(GetDirection(&dx, &dy, &nothing, 0), 1);
    EXPECT_EQ(RingLine(display, 1), "HEREWEST");
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, 0);
  });
}

// Unknown codes get a fallback name, not null. Sound names must match in case, and a number as
// text is no name.
TEST(RuleNames, DirectionsBlockStatesSoundEventsAndMessages) {
  const char* dirs[] = {"NORTH", "EAST", "SOUTH", "WEST", "NONE", "NONE"};
  int dirCodes[] = {0, 1, 2, 3, 4, -1};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(GetDirName(dirCodes[i]), dirs[i]);
  EXPECT_STREQ(GetBlockStateName(1), "UNBLOCKED");
  EXPECT_STREQ(GetBlockStateName(2), "BLOCKED");
  EXPECT_STREQ(GetBlockStateName(3), "NONE");
  struct Event {
    const char* name;
    int code;
  } events[] = {{"INVALID", 1}, {"STEP", 2}, {"PCMISS", 4}, {"PCHIT", 5}, {"NPCMISS", 6}, {"NPCHIT", 7},
                {"BLIP", 8},    {"step", 0}, {"3", 0},      {"", 0},      {nullptr, 0}};
  for (const Event& e : events) EXPECT_EQ(GetSoundEventType(e.name), e.code) << (e.name ? e.name : "null");
  EXPECT_STREQ(GetSHMsgText(1), "No effect");
  // The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
  EXPECT_STREQ(GetSHMsgText(-2147483647 - 1), "[Invalid SHMSG -2147483648]");
}

}  // namespace
