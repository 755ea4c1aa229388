// The vector frame display: VFDisplay.cfg's keys, and where the picture
// puts walls, test frames and its outline, read back from the window.
#include "tools/authoring/vframe_display_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/records_support.h"
#include "platform/framebuffer.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(VFDisplayConfigTest, KeysAndTheirRefusals) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteBytes("a.cfg", "# test corridor\nDIST: 4\nLWALLID: 3 7\nRWALLID: 4\n"
                                              "AFRAMES: 2 11 12\nSIZE: 100 50\nPOS: 2 3\nUNKNOWN: 1\n"
                                              "SHOWCWALL: 0\nCWALLID: 9\n"));
  CVFDisplayConfig config;
  ASSERT_EQ(LoadVFDisplayConfig("a.cfg", &config), 1);
  EXPECT_EQ(config.depth, 4);
  EXPECT_EQ(config.testFirst, 3);
  EXPECT_EQ(config.testLast, 3);
  EXPECT_EQ(config.leftWall, 3);
  EXPECT_EQ(config.leftWallLast, 7);
  EXPECT_EQ(config.rightWall, 4);
  EXPECT_EQ(config.rightWallLast, 0);
  EXPECT_EQ(config.animationFrames, (std::vector<uint16_t>{11, 12}));
  EXPECT_EQ(config.width, 100);
  EXPECT_EQ(config.windowY, 3);
  EXPECT_EQ(config.showCentreWall, 0);
  EXPECT_EQ(config.centreWall, 9);

  // The last test depth is raised to the first; DIST after it resets both.
  ASSERT_NO_FATAL_FAILURE(WriteBytes("b.cfg", "TESTFRDIST: 3 1\n"));
  CVFDisplayConfig raised;
  ASSERT_EQ(LoadVFDisplayConfig("b.cfg", &raised), 1);
  EXPECT_EQ(raised.testFirst, 3);
  EXPECT_EQ(raised.testLast, 3);

  // Depths, sizes and positions are held within the dimension cap.
  struct Capped {
    const char* text;
    int depth, testFirst, testLast, width, height, windowX, originX;
  };
  const Capped capped[] = {
      {"TESTFRDIST: 5 2000000000\n", 4, 5, kMaxDimension, 258, 128, 10, 1},
      {"DIST: 2147483647\n", kMaxDimension, kMaxDimension - 1, kMaxDimension - 1, 258, 128, 10, 1},
      {"DIST: -2147483648\n", -kMaxDimension, -kMaxDimension - 1, -kMaxDimension - 1, 258, 128, 10, 1},
      {"SIZE: 65536 65536\n", 4, 3, 3, kMaxDimension, kMaxDimension, 10, 1},
      {"SIZE: 2147483647 1\n", 4, 3, 3, kMaxDimension, 1, 10, 1},
      {"SIZE: 4096 4096\nPOS: 2147483600 0\nROFFSET: -2147483648 0\n", 4, 3, 3, kMaxDimension, kMaxDimension,
       kMaxDimension, -kMaxDimension},
      // Past 32 bits a number is held, not wrapped into a small one.
      {"DIST: 4294967298\nSIZE: 4294967306 1\n", kMaxDimension, kMaxDimension - 1, kMaxDimension - 1, kMaxDimension,
       1, 10, 1},
  };
  for (const Capped& c : capped) {
    SCOPED_TRACE(c.text);
    ASSERT_NO_FATAL_FAILURE(WriteBytes("d.cfg", std::string("DIST: 4\n") + c.text));
    CVFDisplayConfig read;
    ASSERT_EQ(LoadVFDisplayConfig("d.cfg", &read), 1);
    EXPECT_EQ(read.depth, c.depth);
    EXPECT_EQ(read.testFirst, c.testFirst);
    EXPECT_EQ(read.testLast, c.testLast);
    EXPECT_EQ(read.width, c.width);
    EXPECT_EQ(read.height, c.height);
    EXPECT_EQ(read.windowX, c.windowX);
    EXPECT_EQ(read.originX, c.originX);
  }

  // A flag is on for any number but 0 (256 once read as off); IDs are held
  // to 16 bits; the byte count of AFRAMES is held at 255, not cut to 1.
  ASSERT_NO_FATAL_FAILURE(WriteBytes("e.cfg", "SHOWLWALLS: 256\nSHOWRWALLS: -1\nSHOWCWALL: 0\n"
                                              "LWALLID: 65537 -1\nAFRAMES: 257 1\n"));
  CVFDisplayConfig held;
  EXPECT_EQ(LoadVFDisplayConfig("e.cfg", &held), 0);  // 255 frames asked for, one given
  EXPECT_EQ(held.showLeftWalls, 255);
  EXPECT_EQ(held.showRightWalls, 1);
  EXPECT_EQ(held.showCentreWall, 0);
  EXPECT_EQ(held.leftWall, 65535);
  EXPECT_EQ(held.leftWallLast, 65535);  // -1 keeps its bits

  for (const char* bad : {"AFRAMES: 0\n", "AFRAMES: 3 1 2\n", "BORDER: wide\n", "AFRAMES: -1 1\n"}) {
    SCOPED_TRACE(bad);
    ASSERT_NO_FATAL_FAILURE(WriteBytes("c.cfg", bad));
    CVFDisplayConfig refused;
    EXPECT_EQ(LoadVFDisplayConfig("c.cfg", &refused), 0);
  }
}

// A data set whose frame 5 is one red dot at its origin and frame 6 a blue one.
class VFDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::create_directory("DATA1");
    ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA1/VFSET.dat", "FS: 4\nF: 5 2\nCOLOR 255 0 0\nLINE 0 0 0 0\n"
                                                         "F: 6 2\nCOLOR 0 0 255\nLINE 0 0 0 0\n"));
  }
  void Config(const std::string& text) { ASSERT_NO_FATAL_FAILURE(WriteBytes("DATA1/VFDisplay.cfg", text)); }
  // The picture's pixel (x, y) as the window shows it: red, green, blue.
  uint32_t Shown(const CVFDisplayTest& test, int x, int y) {
    int width = 0, height = 0;
    const uint32_t* pixels = plat::Framebuffer(&width, &height);
    const CVFDisplayConfig& c = test.Config();
    const int screenX = test.Scale() * (c.windowX + x);
    const int screenY = test.Scale() * (c.windowY + c.height - 1 - y);  // the picture's first row is its bottom
    EXPECT_LT(screenX, width);
    EXPECT_LT(screenY, height);
    // Blue, green, red in memory: read as a little-endian number, 0xRRGGBB.
    return pixels[screenY * width + screenX] & 0xFFFFFFu;
  }

  TempDir dir;
};

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0;

struct DotCase {
  const char* config;
  int shift;
  std::vector<std::pair<int, int>> red, blue, black;
};

TEST_F(VFDisplayTest, FramesStandAtTheirDepths) {
  const DotCase cases[] = {
      // Walls at 0 and 1, the centre wall at 2; the origin then steps 64, 32.
      {"DIST: 2\nLWALLID: 5\nCWALLID: 6\n", 0, {{1, 1}, {65, 33}}, {{97, 49}}, {}},
      // Four shifts down leave depth 0 only, for walls and centre wall alike.
      {"DIST: 2\nLWALLID: 5\nCWALLID: 6\n", -4, {}, {{1, 1}}, {{65, 33}}},
      {"DIST: 1\nLWALLID: 5\nCWALLID: 6\n", 1, {{1, 1}, {65, 33}}, {{97, 49}}, {}},
      {"DIST: 2\nLWALLID: 5\nCWALLID: 6\nSHOWLWALLS: 0\n", 0, {}, {{97, 49}}, {{1, 1}, {65, 33}}},
      // The second left ID is drawn again at the last depth, over the first.
      {"DIST: 2\nLWALLID: 5 6\n", 0, {{1, 1}}, {{65, 33}}, {}},
      {"TESTFRID: 6\nTESTFRDIST: 0 1\n", 0, {}, {{1, 1}, {65, 33}}, {}},
      {"ROFFSET: 10 5\nDIST: 1\nRWALLID: 5\n", 0, {{10, 5}}, {}, {{1, 1}}},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(std::string(c.config) + "shift " + std::to_string(c.shift));
    ASSERT_NO_FATAL_FAILURE(Config(std::string("SIZE: 100 50\nPOS: 0 0\n") + c.config));
    CVFDisplayTest test;
    std::string printed;
    printed = CaptureOutput([&] { ASSERT_EQ(test.Run(1, c.shift), 1); });
    EXPECT_EQ(printed, "");
    for (auto [x, y] : c.red) EXPECT_EQ(Shown(test, x, y), kRed) << x << ", " << y;
    for (auto [x, y] : c.blue) EXPECT_EQ(Shown(test, x, y), kBlue) << x << ", " << y;
    for (auto [x, y] : c.black) EXPECT_EQ(Shown(test, x, y), kBlack) << x << ", " << y;
  }
}

TEST_F(VFDisplayTest, WithoutConfigTheOutlineShows) {
  CVFDisplayTest test;
  ASSERT_EQ(test.Run(1, 0), 1);
  EXPECT_EQ(test.Config().width, 258);
  EXPECT_EQ(test.Scale(), 3);
  // The window shows only the picture's upper-left part, from (30, 90).
  EXPECT_EQ(Shown(test, 0, 100), 0x1FBF00u);  // left edge: colour bytes 0, 191, 31
  EXPECT_EQ(Shown(test, 5, 127), 0xFFFFFFu);  // top edge
  EXPECT_EQ(Shown(test, 5, 120), kBlack);
}

TEST_F(VFDisplayTest, RefusalsAndResets) {
  ASSERT_NO_FATAL_FAILURE(Config("ROFFSET: 300 5\n"));
  CVFDisplayTest test;
  std::string printed = CaptureOutput([&] { EXPECT_EQ(test.Run(1, 0), 1); });
  EXPECT_EQ(printed, "ERROR: Invalid X offset of 300, resetting to 0\n");
  // A frame the set lacks, a bad AFRAMES line, a data set without frames.
  for (const char* config : {"DIST: 1\nLWALLID: 99\n", "AFRAMES: 0\n", "BORDER: 99\n"}) {
    SCOPED_TRACE(config);
    ASSERT_NO_FATAL_FAILURE(Config(config));
    CaptureOutput([&] { EXPECT_EQ(test.Run(1, 0), 0); });
  }
  CaptureOutput([&] { EXPECT_EQ(test.Run(2, 0), 0); });
}

}  // namespace
