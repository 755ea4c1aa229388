// EditFrame on frames of the demo's overhead frame set (32 x 32): pixels,
// colours, copies and the seven mirrors, checked cell by cell in script
// coordinates (rows from the top), and the edits it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/files/image_array.h"
#include "framework/utilities/colour_ops.h"
#include "script/commands/demo_script_fixture.h"

namespace {

struct Pixel {
  int x, y;
  int r, g, b;
};

struct EditCase {
  const char* edit;             // EditFrame 900's options
  std::vector<Pixel> coloured;  // every other cell stays black
};

class EditFrameTest : public DemoScriptTest {
 protected:
  // The script cell (x, y) of a frame: row y counts from the top.
  Pixel Cell(uint16_t id, int x, int y) {
    int width = 0, height = 0, bytes = 0;
    frames->GetSize(&width, &height, &bytes);
    const auto* cells = static_cast<const unsigned char*>(frames->Get(static_cast<int16_t>(id)));
    Pixel pixel{x, y, -1, -1, -1};
    if (cells) SplitRGBCell(cells + bytes * (x + (height - 1 - y) * width), &pixel.r, &pixel.g, &pixel.b);
    return pixel;
  }
  void ExpectFrame(uint16_t id, const std::vector<Pixel>& coloured) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        Pixel want{x, y, 0, 0, 0};
        for (const Pixel& p : coloured)
          if (p.x == x && p.y == y) want = p;
        const Pixel got = Cell(id, x, y);
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
            << "cell " << x << " " << y << ": " << got.r << " " << got.g << " " << got.b << ", want " << want.r
            << " " << want.g << " " << want.b;
      }
  }
};

// Frame 900 starts black; frame 901 holds one blue cell at (6, 6).
constexpr const char* kSetUp =
    "10 CreateFrame 900\n"
    "11 CreateFrame 901\n"
    "12 EditFrame 901 -COLOR 0 0 255 -PIXELS 6 6\n";

TEST_F(EditFrameTest, EditsAndMirrorsCellByCell) {
  const EditCase cases[] = {
      {"-COLOR 255 0 0 -PIXELS 0 0 1 1", {{0, 0, 255, 0, 0}, {1, 1, 255, 0, 0}}},
      // Painted at the top left, then mirrored top to bottom.
      {"-COLOR 255 0 0 -PIXELS 0 0 1 1 -MIRROR H", {{0, 31, 255, 0, 0}, {1, 30, 255, 0, 0}}},
      {"-COLOR 255 0 0 -PIXELS 0 0 1 1 -MIRROR HORIZONTAL", {{0, 31, 255, 0, 0}, {1, 30, 255, 0, 0}}},
      {"-COLOR 255 0 0 -PIXELS 0 0 1 1 -MIRROR 4", {{0, 31, 255, 0, 0}, {1, 30, 255, 0, 0}}},
      // One cell at (3, 1) through every mode.
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR 1", {{30, 28, 0, 255, 0}}},
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR V", {{28, 1, 0, 255, 0}}},
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR R", {{30, 3, 0, 255, 0}}},
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR L", {{1, 28, 0, 255, 0}}},
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR F", {{28, 30, 0, 255, 0}}},
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR 7", {{1, 3, 0, 255, 0}}},
      // Four quarter turns bring the frame back.
      {"-COLOR 0 255 0 -PIXELS 3 1 -MIRROR R -MIRROR R -MIRROR R -MIRROR R", {{3, 1, 0, 255, 0}}},
      // Colours are the low 8 bits of each number.
      {"-COLOR 257 258 259 -PIXELS 2 2", {{2, 2, 1, 2, 3}}},
      {"-COLOR 1 2 3 -PIXELS 5 5 9 9 -COLOR 7 8 9 -REPCOLOR 1 2 3", {{5, 5, 7, 8, 9}, {9, 9, 7, 8, 9}}},
      {"-COLOR 1 2 3 -PIXELS 5 5 -COPYCOLOR 900 5 5 -PIXELS 6 5", {{5, 5, 1, 2, 3}, {6, 5, 1, 2, 3}}},
      {"-COPYCOLOR 901 6 6 -PIXELS 0 31", {{0, 31, 0, 0, 255}}},
      {"-TCOPY 901", {{6, 6, 0, 0, 255}}},
      {"-COPY 901", {{6, 6, 0, 0, 255}}},
      // Black cells of the source are transparent until -TCOLOR says otherwise.
      {"-COLOR 9 9 9 -PIXELS 6 6 7 7 -TCOLOR 0 0 255 -TCOPY 901", {{6, 6, 9, 9, 9}}},
      // The top-left corner of the rectangle lands on (dx, dy); either corner may come first.
      {"-COLOR 255 0 0 -PIXELS 0 0 -COLOR 0 255 0 -PIXELS 1 0 -COPYSEC 900 4 2 0 0 1 0",
       {{0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {4, 2, 255, 0, 0}, {5, 2, 0, 255, 0}}},
      {"-COLOR 255 0 0 -PIXELS 0 0 -COLOR 0 255 0 -PIXELS 1 0 -COPYSEC 900 4 2 1 0 0 0",
       {{0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {4, 2, 255, 0, 0}, {5, 2, 0, 255, 0}}},
      {"-COPYSEC 901 0 0 0 0 31 31", {{6, 6, 0, 0, 255}}},
      {"-COPYSEC 901 0 0 31 31 0 0", {{6, 6, 0, 0, 255}}},
      // Cut on every side: a negative dx, source corners outside the frame,
      // rows past the bottom and columns past the right edge.
      {"-COLOR 255 0 0 -PIXELS 0 0 -COLOR 0 255 0 -PIXELS 1 0 -COPYSEC 900 -1 5 0 0 1 0",
       {{0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {0, 5, 0, 255, 0}}},
      {"-COLOR 0 0 255 -PIXELS 31 31 -COPYSEC 900 0 0 31 31 40 40", {{31, 31, 0, 0, 255}, {0, 0, 0, 0, 255}}},
      {"-COPYSEC 901 -10 -10 0 0 31 31 -COPYSEC 901 28 29 6 6 9 9", {{28, 29, 0, 0, 255}}},
      {"-COPYSEC 901 0 0 -5 -5 7 7", {{11, 11, 0, 0, 255}}},
      // Corners anywhere in 32 bits: the rectangle is clipped before the loop.
      {"-COPYSEC 901 0 0 0 0 2000000000 2000000000", {{6, 6, 0, 0, 255}}},
      {"-COPYSEC 901 0 0 -2147483648 -2147483648 2147483647 2147483647", {}},
      {"-COPYSEC 901 -2147483648 -2147483648 0 0 31 31", {}},
      {"-COPYSEC 901 2147483647 2147483647 0 0 31 31", {}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.edit);
    const std::vector<std::string> lines = RunFresh(std::string(kSetUp) + "20 EditFrame 900 " + c.edit + "\n");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(lines.empty()) << lines.front();
    ExpectFrame(900, c.coloured);
  }
}

TEST_F(EditFrameTest, RefusedEditsTakeTheErrorPath) {
  const ScriptRefusal cases[] = {
      {"10 EditFrame\n", "SCRIPT ERROR (EditFrame): Argument underrun"},
      {"10 EditFrame 999 -MIRROR V\n", "SCRIPT ERROR (EditFrame): Could not find frame 999"},
      {"10 EditFrame 1 -FOO\n", "SCRIPT ERROR (EditFrame): Invalid option: -FOO"},
      {"10 EditFrame 1 -MIRROR h\n", "SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame 1"},
      {"10 EditFrame 1 -MIRROR 8\n", "SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame 1"},
      {"10 EditFrame 1 -MIRROR\n", "SCRIPT ERROR (EditFrame -MIRROR): Argument underrun"},
      {"10 EditFrame 1 -COLOR 1 2\n", "SCRIPT ERROR (EditFrame -COLOR): Argument underrun"},
      {"10 EditFrame 1 -PIXELS 3\n", "SCRIPT ERROR (EditFrame -PIXELS): Argument underrun"},
      {"10 EditFrame 1 -PIXELS 3 4 5\n", "SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args"},
      {"10 EditFrame 1 -PIXELS 3 4 5 -MIRROR V\n", "SCRIPT ERROR (EditFrame -PIXELS): Uneven number of args"},
      {"10 EditFrame 1 -PIXELS 40 0\n", "SCRIPT ERROR (EditFrame -PIXELS): Could not set pixel for frame 1 at 40 31"},
      {"10 EditFrame 1 -COPYSEC 999 0 0 0 0 1 1\n", "SCRIPT ERROR (EditFrame -COPYSEC): Could not find frame 999"},
      {"10 EditFrame 1 -COPYSEC 2 0 0 0 0 1\n", "SCRIPT ERROR (EditFrame -COPYSEC): Argument underrun"},
      {"10 EditFrame 1 -COPYCOLOR 2 0 40\n", "SCRIPT ERROR (EditFrame -COPYCOLOR): Could not get pixel 0 -9 from frame 2"},
      {"10 EditFrame 1 -TCOPY 999\n", "SCRIPT ERROR (EditFrame -TCOPY): Could not find frame 999"},
      {"10 EditFrame 1 -COPY 999\n", "SCRIPT ERROR (EditFrame -COPY): Could not find frame 999"},
      {"10 EditFrame 1 -LOAD nothing.til\n", "SCRIPT ERROR (EditFrame -LOAD): Could not load nothing.til"},
      // A name that leaves the data set is never read.
      {"10 EditFrame 1 -LOAD ..\\DATA1\\1.til\n", "SCRIPT ERROR (EditFrame -LOAD): Could not load ..\\DATA1\\1.til"},
  };
  ExpectRefusals(cases);
}

TEST_F(EditFrameTest, AFailingOptionKeepsTheEditsBeforeIt) {
  RunFresh(std::string(kSetUp) + "20 EditFrame 900 -COLOR 255 0 0 -PIXELS 3 4 5\n");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(result, 0);
  ExpectFrame(900, {{3, 4, 255, 0, 0}});
}

TEST_F(EditFrameTest, LoadReadsAFrameOfTheDataSetAndRefusesAnotherSize) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  // VM1.til is a 6 x 6 picture of the view map's own set.
  Run("10 EditFrame 2 -LOAD 1.til\n20 EditFrame 3 -LOAD VM1.til\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (EditFrame -LOAD): Dims 6 6 4 do not match 32 32 4");
  EXPECT_EQ(0, memcmp(frames->Get(1), frames->Get(2), 32 * 32 * 4));
}

// The turns and the diagonal mirrors swap rows and columns: on a frame that
// is not square they are refused and the cells stay; the others work.
TEST_F(EditFrameTest, RowAndColumnSwapsAreRefusedOnFramesThatAreNotSquare) {
  ASSERT_NO_FATAL_FAILURE(Restart());
  CBArraySet wide;
  ASSERT_EQ(wide.Init(4, 2, 4, 4, 0), 1);
  CBArray frame;
  ASSERT_EQ(frame.Create(4, 2, 4), 1);
  frame.Fill(0);
  unsigned char red[4];
  MakeRGBCell(red, 255, 0, 0);
  frame.SetCell(red, 0, 1);  // script cell (0, 0)
  ASSERT_EQ(wide.AddArray(7, &frame, 0), 1);
  ASSERT_EQ(display.SetTileSet(tiles, &wide), 1);
  const std::vector<unsigned char> before(static_cast<const unsigned char*>(wide.Get(7)),
                                          static_cast<const unsigned char*>(wide.Get(7)) + 32);
  for (const char* mode : {"1", "R", "L", "7"}) {
    SCOPED_TRACE(mode);
    printed.clear();
    Run(std::string("10 EditFrame 7 -MIRROR ") + mode + "\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(script_test::Lines(printed)[0], "SCRIPT ERROR (EditFrame -MIRROR): Could not rescan for frame 7");
    EXPECT_EQ(0, memcmp(wide.Get(7), before.data(), before.size()));
  }
  printed.clear();
  Run("10 EditFrame 7 -MIRROR V -MIRROR H\n");
  EXPECT_EQ(result, 1);
  const auto* cells = static_cast<const unsigned char*>(wide.Get(7));
  EXPECT_EQ(0, memcmp(cells + 4 * 3, red, 4));  // script cell (3, 1): array (3, 0)
  ASSERT_EQ(display.SetTileSet(tiles, frames), 1);
}

}  // namespace
