/*
 * Checks how a TILESET.dat text becomes a frame set and a tile set, and what is printed on the
 * way. A test writes the .til frame files it needs, then hands the text to LoadBoth, which writes
 * it under DATA1, runs the loader with its output captured and keeps both sets and the output in
 * the fixture for the checks. The T: line rules are a table run through one parameterized test;
 * ranges, capacity, refusals and debug output have tests of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/maps/tile.h"
#include "display/display_test_support.h"
#include "framework/containers/array_set.h"
#include "framework/utilities/utilities.h"

using display_test::OutputCapture;
using display_test::ScopedWorkDir;
using display_test::WriteCells;
using display_test::WriteFile;

namespace {

// GetFrame takes an animation counter that wraps at the frame count, so counters 0 to count - 1
// give each stored frame once, in order.
std::vector<uint16_t> Frames(const CTile& tile) {
  std::vector<uint16_t> frames;
  for (int i = 0; i < tile.GetFrameCount(); ++i) {
    uint16_t frame = 0;
    tile.GetFrame(i, &frame);
    frames.push_back(frame);
  }
  return frames;
}

class TileSetFileTest : public ::testing::Test {
 protected:
  // Frames <prefix><id>.til of 2 x 2 x 4 for the given IDs.
  void WriteFrames(const std::string& prefix, std::initializer_list<int> ids) {
    // The size matches the "2 2 4" of the FS: lines; a frame of another size would fail the load.
    for (int id : ids) WriteCells("DATA1/" + prefix + std::to_string(id) + ".til", 2, 2, 4);
  }
  // The prefix goes into the file name and to the loader alike. A second call replaces the sets of
  // the first, and a failed load leaves whatever the loader put in the pointers, so tests can
  // check for null.
  int LoadBoth(const std::string& text, const char* prefix = nullptr) {
    WriteFile(std::string("DATA1/") + (prefix ? prefix : "") + "TILESET.dat", text);
    CTileSet* tiles = nullptr;
    CBArraySet* frames = nullptr;
    OutputCapture capture;
    int ok = LoadScenarioFSTS(&tiles, &frames, 1, prefix);
    output_ = capture.Take();
    tiles_.reset(tiles);
    frames_.reset(frames);
    return ok;
  }
  // Declared first and so destroyed last: the sets are released before the directory goes.
  ScopedWorkDir dir_;
  std::unique_ptr<CTileSet> tiles_;
  std::unique_ptr<CBArraySet> frames_;
  std::string output_;
};

// One T: line and the tile it must give. The ID is repeated in id because the test looks the tile
// up by it.
struct TileLineCase {
  const char* name;
  const char* line;
  uint16_t id;
  std::vector<uint16_t> frames;
  uint8_t blockState;
  uint16_t terrain;
  uint16_t value;
  const char* tileName;  // null = none
};

// A tile without frame numbers shows the frame of its own ID. A 0 counts only as the first frame:
// "41 0 7 0 8" gives 0, 7, 8. A line with a semicolon but no quoted text has an empty name, one
// without a semicolon has none, and a missing block word leaves state 1.
const TileLineCase kTileLines[] = {
    {"IdAlone", "T: 40", 40, {40}, 1, 0, 0, nullptr},
    {"LaterZerosDropped", "T: 41 0 7 0 8; BLOCKED WATER 5 \"Deep water\"", 41, {0, 7, 8}, 2, 6, 5, "Deep water"},
    {"BlockWordOnly", "T: 42 3 ; CLEAR", 42, {3}, 3, 0, 0, ""},
    {"NumbersForWords", "T: 43 1 2; 2 1 9 \"Wall", 43, {1, 2}, 2, 1, 9, "Wall"},
    {"NameEndsAtSemicolon", "T: 44 4; UNBLOCKED LAND 0 \"Grass;more\"", 44, {4}, 1, 5, 0, "Grass"},
    {"EmptyName", "T: 45 5; BLOCKED ALL 2 \"\"", 45, {5}, 2, 3, 2, ""},
    {"NoFrameWordsBeforeSemicolon", "T: 46; UNBLOCKED", 46, {46}, 1, 0, 0, ""},
    // Each frame held to 16 bits, where 65537 once was frame 1; below 0 is a dropped 0.
    {"FramesHeldTo16Bits", "T: 47 65537 65535 -1 -4294967295", 47, {65535, 65535}, 1, 0, 0, nullptr},
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const TileLineCase& c, std::ostream* os) { *os << c.name; }

class TileLineTest : public TileSetFileTest, public ::testing::WithParamInterface<TileLineCase> {};

TEST_P(TileLineTest, GivesTheTile) {
  const TileLineCase& c = GetParam();
  // There are no F: lines, so no .til files are needed: tiles may name frames the set does not
  // hold. Tile 99 follows to show where reading of the tested line stops, which matters most for
  // the name with no closing quote.
  ASSERT_EQ(LoadBoth(std::string("FS: 0 2 2 4 1\nTS: 0 10 0\n") + c.line + "\nT: 99\n"), 1);
  CTile* tile = tiles_->Find(c.id);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(Frames(*tile), c.frames);
  EXPECT_EQ(tile->blockState, c.blockState);
  EXPECT_EQ(tile->terrain, c.terrain);
  EXPECT_EQ(tile->value, c.value);
  if (c.tileName)
    EXPECT_STREQ(tile->GetName(), c.tileName);
  else
    EXPECT_EQ(tile->GetName(), nullptr);
  EXPECT_NE(tiles_->Find(99), nullptr);  // the next line is untouched
}

// GoogleTest needs these names unique and made of letters and digits only, which binds the name
// field of each case.
INSTANTIATE_TEST_SUITE_P(Lines, TileLineTest, ::testing::ValuesIn(kTileLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileSetFileTest, FrameRunsAndTheEndLine) {
  // Frame 30 is on disk too, so its absence below comes from the END line and not from a missing
  // file.
  WriteFrames("", {10, 11, 12, 20, 30});
  // The last number of TS: is the default tile, 20. "F: 12 10" is a range written backwards over
  // frames already loaded; it must neither fail the load nor print a message.
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 8\nTS: 0 8 20\nF: 10 12\nF: 12 10\nF: 20\nEND\nF: 30\nT: 20\nT: 5 12\n"), 1);
  int width, height, bytes;
  frames_->GetSize(&width, &height, &bytes);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(frames_->GetCapacity(), 8);
  for (int16_t id : {10, 11, 12, 20}) EXPECT_NE(frames_->Get(id), nullptr) << id;
  EXPECT_EQ(frames_->Get(30), nullptr);  // after END
  // T: lines after END are read; the default tile answers unknown IDs.
  ASSERT_NE(tiles_->Find(5), nullptr);
  EXPECT_EQ(Frames(*tiles_->Find(5)), std::vector<uint16_t>{12});
  EXPECT_EQ(tiles_->Find(1234), tiles_->Find(20));
  EXPECT_EQ(output_, "");
}

TEST_F(TileSetFileTest, PrefixedSets) {
  // Only the prefixed frame file exists, so finding frame 1 shows that the prefix was applied to
  // frames as well as to TILESET.dat.
  WriteFrames("VM", {1});
  WriteFrames("VMA", {2});
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 2 0\nF: 1\nT: 7 1\n", "VM"), 1);
  EXPECT_NE(frames_->Get(1), nullptr);
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 2 0\nF: 2\nT: 8 2\n", "VMA"), 1);
  EXPECT_NE(frames_->Get(2), nullptr);
  EXPECT_NE(tiles_->Find(8), nullptr);
}

TEST_F(TileSetFileTest, TilesBeyondCapacityAreDropped) {
  // Two tiles fill the set, so the third and the lines after it are passed over silently and the
  // load still succeeds. The default ID 0 has no tile, so looking up 3 gives null.
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 2 0\nT: 1\nT: 2\nT: 3\nT: 0 5\nT:\n"), 1);
  EXPECT_NE(tiles_->Find(2), nullptr);
  EXPECT_EQ(tiles_->Find(3), nullptr);
  EXPECT_EQ(output_, "");
}

TEST_F(TileSetFileTest, FrameOfAnotherSizeIsRefused) {
  // 4 wide against the 2 of the FS: line; height and depth agree.
  WriteCells("DATA1/3.til", 4, 2, 4);
  EXPECT_EQ(LoadBoth("FS: 0 2 2 4 4\nTS: 0 2 0\nF: 3\n"), 0);
  EXPECT_FALSE(tiles_);
  EXPECT_FALSE(frames_);
  EXPECT_EQ(output_, "ERROR (LoadFrameByID): Frame DATA1\\3.til is 4 x 2 x 4, the frame set's frames 2 x 2 x 4\n");
}

// The displays blit 32-bit pixels; frames of another depth would be
// over-read at the first redraw, so the set refuses them while loading.
TEST_F(TileSetFileTest, FramesOfAnotherDepthAreRefused) {
  // File and header agree on the depth each time, so the refusal comes from the depth itself and
  // not from a mismatch.
  for (int bytes : {1, 2, 3, 8}) {
    WriteCells("DATA1/1.til", 16, 16, bytes);
    std::string text = "FS: 0 16 16 " + std::to_string(bytes) + " 4\nTS: 0 2 0\nF: 1\nT: 1\n";
    EXPECT_EQ(LoadBoth(text), 0) << bytes;
    EXPECT_FALSE(frames_) << bytes;
    EXPECT_EQ(output_, "ERROR (ReadFrameSetFile): Frames must have 4 bytes per pixel, not " + std::to_string(bytes) +
                           "\n");
  }
}

TEST_F(TileSetFileTest, MissingFrameFailsTheFrameSet) {
  WriteFrames("", {1});
  // "1 2" is a range, and only frame 1 was written.
  EXPECT_EQ(LoadBoth("FS: 0 2 2 4 4\nTS: 0 2 0\nF: 1 2\n"), 0);
  EXPECT_EQ(output_, "ERROR (LoadFrameByID): Could not load DATA1\\2.til\n");
}

TEST_F(TileSetFileTest, FullFrameSetFails) {
  WriteFrames("", {1, 2});
  // Unlike surplus tiles, a frame beyond the capacity fails the whole load.
  EXPECT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 2 0\nF: 1 2\n"), 0);
}

// A frame set read before a failed tile set is not handed out (and not leaked).
TEST_F(TileSetFileTest, BothHalvesOrNothing) {
  // In turn: no TS: line, no FS: line, and a tile set of no slots.
  EXPECT_EQ(LoadBoth("FS: 0 2 2 4 1\nT: 1\n"), 0);
  EXPECT_FALSE(frames_);
  EXPECT_EQ(LoadBoth("TS: 0 2 0\nT: 1\n"), 0);
  EXPECT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 0 0\n"), 0);
}

TEST_F(TileSetFileTest, HalvesLoadAlone) {
  WriteFrames("", {4});
  // Both loaders read this one file, each taking its own lines.
  WriteFile("DATA1/TILESET.dat", "FS: 0 2 2 4 1\nTS: 0 3 0\nF: 4\nT: 9 4\n");
  CBArraySet* frames = nullptr;
  ASSERT_EQ(LoadScenarioFS(&frames, 1, nullptr), 1);
  std::unique_ptr<CBArraySet> ownedFrames(frames);
  EXPECT_NE(frames->Get(4), nullptr);
  CTileSet* tiles = nullptr;
  ASSERT_EQ(LoadScenarioTS(&tiles, 1, ""), 1);
  std::unique_ptr<CTileSet> ownedTiles(tiles);
  EXPECT_NE(tiles->Find(9), nullptr);
  // Files exist under DATA1 only, so 2 fails. ownedTiles already holds the first set, whatever
  // this call does to tiles.
  EXPECT_EQ(LoadScenarioTS(&tiles, 2, ""), 0);
}

TEST_F(TileSetFileTest, DebugLinesOnlyWithDebugOutput) {
  WriteFrames("", {1});
  // The switch outlives the test, so it is flipped back before any check; an ASSERT in between
  // could leave it on for later tests.
  ToggleDebug();
  LoadBoth("FS: 0 2 2 4 1\nTS: 0 2 0\nF: 1\nT: 5\n");
  ToggleDebug();
  EXPECT_EQ(output_,
            "DBG: Loading TileSet: DATA1\\TILESET.dat\nDBG: Creating frames: 1\nDBG: Creating tiles: 5\n");
  EXPECT_EQ(LoadScenarioFSTS(nullptr, nullptr, 7, nullptr), 0);
}

TEST_F(TileSetFileTest, OverlongWordsAreCut) {
  // Used as a frame number and as both words after the semicolon. Tile 4 on the next line shows
  // that the rest of the cut line is not read as a new one.
  std::string word(3000, '7');
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 1\nTS: 0 4 0\nT: 3 " + word + " 2; " + word + " " + word + " 1 \"" +
                     std::string(500, 'n') + "\"\nT: 4\n"),
            1);
  ASSERT_NE(tiles_->Find(3), nullptr);
  // The long number names no frame: it is dropped with its message.
  EXPECT_EQ(tiles_->Find(3)->GetFrameCount(), 1);
  EXPECT_NE(output_.find("ERROR (ReadTileSetFile): Invalid frame ID 777"), std::string::npos);
  // 500 letters go in and 255 are kept.
  EXPECT_EQ(std::string(tiles_->Find(3)->GetName()), std::string(255, 'n'));
  EXPECT_NE(tiles_->Find(4), nullptr);
}

// A tile or frame ID past 16 bits names nothing: 65537 is no tile 1 and
// no frame 1, and a range ending past every ID loads nothing.
TEST_F(TileSetFileTest, IdsPastTheirFieldNameNothing) {
  // Both files exist so that a wrapped ID would be noticed: 65537 - 65536 is 1 and 65538 - 65536
  // is 2. Frame 2 stays out as well, since its range is refused whole.
  WriteFrames("", {1, 2});
  ASSERT_EQ(LoadBoth("FS: 0 2 2 4 4\nTS: 0 4 0\nF: 65537\nF: 2 65537\nT: 65537 2\nT: 3 65538 2\n"), 1);
  EXPECT_EQ(frames_->Get(1), nullptr);
  EXPECT_EQ(frames_->Get(2), nullptr);
  EXPECT_EQ(tiles_->Find(1), tiles_->Find(0));  // the default answers: no tile 1 was made
  ASSERT_NE(tiles_->Find(3), nullptr);
  EXPECT_EQ(Frames(*tiles_->Find(3)), std::vector<uint16_t>{2});
  EXPECT_EQ(output_,
            "ERROR (ReadFrameSetFile): Invalid frame ID 65537\nERROR (ReadFrameSetFile): Invalid frame ID 65537\n"
            "ERROR (ReadTileSetFile): Invalid tile ID 65537\nERROR (ReadTileSetFile): Invalid frame ID 65538\n");
}

}  // namespace
