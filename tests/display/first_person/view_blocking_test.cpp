/*
 * Lays out small grids of open and blocking tiles, hides the cells that the blockers cover, and
 * compares what is left as rows of text. Fill has to run first, since it binds the display, places
 * the tiles and builds the map; a blocking call then removes cells, and Shown reads the grid back.
 * Removed cells stay removed until the next Fill, so calls made without one add up. The table of
 * cases looks from the centre of the grid, while the later tests pick the viewer's cell, a single
 * sweep or a rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/overhead/map_display.h"
#include "display/display_fixture.h"

namespace {

// Tile 1 is open, tile 2 blocks sight.
class ViewBlockingTest : public DisplayTest {
 protected:
  // Every cell open except the blockers ('#' in the picture).
  void Fill(int columns, int rows, const std::vector<std::pair<int, int>>& blockers) {
    // A failed ASSERT only leaves Fill itself, which is why callers wrap Fill in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NO_FATAL_FAILURE(Bind(2, columns, rows, nullptr));
    tiles_->Find(2)->blockState = kBlockBlocked;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < columns; ++col) display_.SetScreenTile(col, row, 1);
    // Blockers overwrite open tiles, so they come second. Pairs are column, row, while pictures
    // are indexed by row first: {4, 2} is the fifth character of the third string.
    for (auto [col, row] : blockers) display_.SetScreenTile(col, row, 2);
    // Built only after the last tile is placed, so that it reflects the finished grid.
    ASSERT_EQ(display_.CreateSFMap(), 1);
  }
  // 'o' open, '#' blocking, '-' hidden (no tile, no tile object, blank frame).
  std::vector<std::string> Shown() const {
    int columns, rows;
    display_.GetSize(&columns, &rows);
    std::vector<std::string> picture;
    for (int row = 0; row < rows; ++row) {
      std::string line;
      for (int col = 0; col < columns; ++col) {
        const CTile* tile = display_.GetCellTile(col, row);
        // A hidden cell must have lost its tile number and frame too; checking that here covers
        // every picture compared.
        if (!tile) {
          EXPECT_EQ(display_.GetScreenTile(col, row), 0);
          EXPECT_EQ(display_.GetCellFrame(col, row), display_.GetBlankFrame());
        }
        // The null test comes first, so blockState is never read from a hidden cell.
        line += !tile ? '-' : tile->blockState == kBlockBlocked ? '#' : 'o';
      }
      picture.push_back(line);
    }
    return picture;
  }
};

using Picture = std::vector<std::string>;

struct BlockingCase {
  const char* name;
  int columns, rows;
  std::vector<std::pair<int, int>> blockers;
  Picture expected;
};

// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const BlockingCase& c, std::ostream* os) { *os << c.name; }

// In a 9 by 9 grid the viewer stands at 4, 4. A blocker straight ahead hides everything beyond it
// at full width: 4, 2 hides rows 0 and 1. A diagonal one hides only the corner beyond it: 5, 3
// hides columns 6 to 8 of rows 0 to 2. Even sizes round the centre up to size / 2, so the 2 by 2
// viewer is at 1, 1.
const BlockingCase kFromCentre[] = {
    {"TwoNorth",
     9,
     9,
     {{4, 2}},
     {"---------", "---------", "oooo#oooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo",
      "ooooooooo"}},
    {"OneNorthEast",
     9,
     9,
     {{5, 3}},
     {"oooooo---", "oooooo---", "oooooo---", "ooooo#ooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo",
      "ooooooooo"}},
    {"TwoInTheNorthEast",
     9,
     9,
     {{6, 2}, {5, 1}},
     {"oooooo---", "ooooo#o--", "oooooo#oo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo",
      "ooooooooo"}},
    {"WestAndSouth",
     9,
     9,
     {{2, 4}, {4, 6}},
     {"--ooooooo", "--ooooooo", "--ooooooo", "--ooooooo", "--#oooooo", "--ooooooo", "--oo#oooo", "---------",
      "---------"}},
    {"SouthWest",
     9,
     9,
     {{3, 5}},
     {"ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo", "ooo#ooooo", "---oooooo", "---oooooo",
      "---oooooo"}},
    {"OuterRingHidesNothing",
     9,
     9,
     {{4, 0}, {8, 4}, {0, 0}, {8, 8}, {0, 5}},
     {"#ooo#oooo", "ooooooooo", "ooooooooo", "ooooooooo", "oooooooo#", "#oooooooo", "ooooooooo", "ooooooooo",
      "oooooooo#"}},
    // Sweeps of a single cell still go outwards, never back over the viewer.
    {"FiveByFiveNextToTheViewer", 5, 5, {{2, 1}}, {"-----", "oo#oo", "ooooo", "ooooo", "ooooo"}},
    {"ThreeByThreeAllBlocked",
     3,
     3,
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
     {"###", "#o#", "###"}},
    {"OneColumn", 1, 5, {{0, 1}, {0, 3}}, {"-", "#", "o", "#", "-"}},
    {"OneRow", 5, 1, {{1, 0}, {3, 0}}, {"-#o#-"}},
    {"OneCell", 1, 1, {}, {"o"}},
    {"TwoByTwo", 2, 2, {{0, 0}, {1, 0}, {0, 1}}, {"##", "#o"}},
};

class FromCentreTest : public ViewBlockingTest, public ::testing::WithParamInterface<BlockingCase> {};

TEST_P(FromCentreTest, Hides) {
  const BlockingCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Fill(c.columns, c.rows, c.blockers));
  ASSERT_EQ(display_.ApplyViewBlocking(), 1);
  EXPECT_EQ(Shown(), c.expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FromCentreTest, ::testing::ValuesIn(kFromCentre),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewBlockingTest, FromAnotherCell) {
  // Seen from 2, 6, the blocker at 2, 4 is due north and hides rows 0 to 3. The one at 3, 7 is
  // diagonal and hides row 8 from column 4 on.
  ASSERT_NO_FATAL_FAILURE(Fill(9, 9, {{2, 4}, {3, 7}}));
  ASSERT_EQ(display_.ApplyViewBlockingAt(2, 6), 1);
  EXPECT_EQ(Shown(), (Picture{"---------", "---------", "---------", "---------", "oo#oooooo", "ooooooooo",
                                "ooooooooo", "ooo#ooooo", "oooo-----"}));
  // Column 9 is one past the last, and row -1 is before the first; a viewer outside the grid is
  // refused.
  EXPECT_EQ(display_.ApplyViewBlockingAt(9, 0), 0);
  EXPECT_EQ(display_.ApplyViewBlockingAt(0, -1), 0);
}

TEST_F(ViewBlockingTest, SmallGridsFromEveryCell) {
  // Every cell blocks, including the viewer's own, which must still never be hidden.
  for (auto [columns, rows] : std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {4, 1}, {2, 3}, {3, 2}}) {
    std::vector<std::pair<int, int>> all;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < columns; ++col) all.push_back({col, row});
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < columns; ++col) {
        // The previous pass removed cells, so each viewer position needs a new grid.
        ASSERT_NO_FATAL_FAILURE(Fill(columns, rows, all));
        EXPECT_EQ(display_.ApplyViewBlockingAt(col, row), 1);
        EXPECT_NE(display_.GetCellTile(col, row), nullptr) << columns << "x" << rows << " at " << col << "," << row;
      }
  }
}

TEST_F(ViewBlockingTest, ExplicitSweepAndRectangle) {
  ASSERT_NO_FATAL_FAILURE(Fill(5, 5, {{3, 1}}));
  // The blocker at 3, 1 lies on the diagonal from 2, 2 to 4, 0, so only the corner cell beyond it
  // disappears.
  display_.SweepViewBlocking(2, 2, 4, 0);
  EXPECT_EQ(Shown(), (Picture{"oooo-", "ooo#o", "ooooo", "ooooo", "ooooo"}));
  // Only columns 0 to 4 of rows 3 and 4 lie inside the grid. The corner hidden by the sweep stays
  // hidden.
  display_.ClearScreenRect(-3, 3, 9, 9);  // cut to the grid
  EXPECT_EQ(Shown(), (Picture{"oooo-", "ooo#o", "ooooo", "-----", "-----"}));
}

}  // namespace
