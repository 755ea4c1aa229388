// The frame and tile sets are sized from their header lines; a size past the
// 16-bit IDs they are filed under is refused before anything is allocated.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/display_test_support.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"

using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteCells;
using display_test::WriteFile;

namespace {

TEST(SetCountLimits, FrameAndTileSetsOfMoreThanTheIdsAreRefused) {
  ScopedWorkDir dir;
  WriteCells("DATA1/1.til", 2, 2, 4);
  struct Case {
    const char* text;
    const char* output;
  } cases[] = {
      {"FS: 0 2 2 4 65536\nTS: 0 2 0\nF: 1\n",
       "ERROR (ReadFrameSetFile): FS: count 65536 is above the limit of 65535\n"},
      {"FS: 0 2 2 4 2\nTS: 0 200000000 0\nF: 1\nT: 1 1\n",
       "ERROR (ReadTileSetFile): TS: count 200000000 is above the limit of 65535\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile("DATA1/TILESET.dat", c.text);
    CTileSet* tiles = nullptr;
    CBArraySet* frames = nullptr;
    OutputCapture capture;
    EXPECT_EQ(LoadScenarioFSTS(&tiles, &frames, 1, nullptr), 0);
    std::string output = capture.Take();
    std::unique_ptr<CTileSet> ownTiles(tiles);
    std::unique_ptr<CBArraySet> ownFrames(frames);
    EXPECT_NE(output.find(c.output), std::string::npos) << output;
  }
}

// A frame's side is held to kMaxDimension before the set is made: one line
// of 30000 x 30000 frames would ask for gigabytes at game start.
TEST(SetCountLimits, FramesPastTheDimensionCapAreRefused) {
  ScopedWorkDir dir;
  WriteCells("DATA1/1.til", 2, 2, 4);
  struct Case {
    const char* text;
    const char* output;  // none: the set loads
  } cases[] = {
      {"FS: 1 30000 30000 4 64\nTS: 0 2 0\nF: 1\n", "ERROR (ReadFrameSetFile): Frame size 30000 x 30000 outside 1-4096\n"},
      {"FS: 1 4097 2 4 1\nTS: 0 2 0\nF: 1\n", "ERROR (ReadFrameSetFile): Frame size 4097 x 2 outside 1-4096\n"},
      {"FS: 1 2 4097 4 1\nTS: 0 2 0\nF: 1\n", "ERROR (ReadFrameSetFile): Frame size 2 x 4097 outside 1-4096\n"},
      {"FS: 1 -2147483648 2 4 1\nTS: 0 2 0\nF: 1\n",
       "ERROR (ReadFrameSetFile): Frame size -2147483648 x 2 outside 1-4096\n"},
      {"FS: 1 2 0 4 1\nTS: 0 2 0\nF: 1\n", "ERROR (ReadFrameSetFile): Frame size 2 x 0 outside 1-4096\n"},
      {"FS: 1 2 2 4 1\nTS: 0 2 0\nF: 1\nT: 1 1\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile("DATA1/TILESET.dat", c.text);
    CTileSet* tiles = nullptr;
    CBArraySet* frames = nullptr;
    OutputCapture capture;
    const int loaded = LoadScenarioFSTS(&tiles, &frames, 1, nullptr);
    std::string output = capture.Take();
    std::unique_ptr<CTileSet> ownTiles(tiles);
    std::unique_ptr<CBArraySet> ownFrames(frames);
    if (c.output) {
      EXPECT_EQ(loaded, 0);
      EXPECT_NE(output.find(c.output), std::string::npos) << output;
    } else {
      EXPECT_EQ(loaded, 1) << output;
    }
  }
}

}  // namespace
