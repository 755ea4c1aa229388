/*
 * Runs the display's benchmark menu from scripted keys in a text session and checks the transcript
 * it leaves. The display lives only inside the session, so its result and modes are copied out and
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/overhead/map_display.h"
#include "display/display_test_support.h"
#include "framework/text_test_fixture.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  // Moves on by one character, so overlapping matches count too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(MapDisplayBenchmark, RunsTheChosenPassesUntilAnEmptyChoice) {
  std::string transcript = ::testing::TempDir() + "display_benchmark_transcript.txt";
  TextRunOptions options{60, 40, 200, transcript.c_str()};
  int result = 0;
  // -1 is neither expected value, so a session that never ran cannot pass.
  int fsbModeAfter = -1, animateAfter = -1;
  // Entries go in pairs, a choice and a second number: 4 and 3, 5 and 2, 1 and 2. That makes three
  // timed passes, and the empty entry ends the fourth menu.
  RunText(
      "text 4\nkey RETURN\ntext 3\nkey RETURN\ntext 5\nkey RETURN\ntext 2\nkey RETURN\ntext 1\nkey RETURN\n"
      "text 2\nkey RETURN\nkey RETURN\n",
      [&](CTextDisplay&, CTextInput&) {
        auto frames = display_test::MakeFrames(4, 4, {{1, 50, 60, 70}});
        auto tiles = display_test::MakeTiles({{1, {1}}});
        auto map = display_test::MakeMap(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1);
        CMDisplay display;
        display.SetArea(0, 400, 3, 3, 1);
        display.SetTileSet(tiles.get(), frames.get());
        display.SetMap(map.get());
        result = display.UIBenchmark();
        fsbModeAfter = display.GetFSBMode();
        animateAfter = display.GetAnimate();
      },
      options);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(fsbModeAfter, 0);
  EXPECT_EQ(animateAfter, 1);
  std::string text = ReadBytes(transcript);
  EXPECT_EQ(Count(text, "*** CMDisplay Benchmarks ***\n1) CreateSTMap\n2) CreateSFMap\n3) Display\n4) FS buffer\n"
                        "5) FSB display test\n"),
            4);
  EXPECT_EQ(Count(text, "Start time: H:"), 3);
  EXPECT_EQ(Count(text, "End time: H:"), 3);
  EXPECT_EQ(Count(text, "ERROR"), 0);
}

}  // namespace
