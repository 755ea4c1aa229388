// What lies beyond a map's edges: the rule itself on a few cells, and both
// map displays showing the same thing around a map for every look-beyond.
#include "display/maps/border_edge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/display_test_support.h"
#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/overhead/overlay_map.h"

namespace {

using display_test::MakeMap;
using display_test::NewBorder;

// A 3 x 3 map of tiles 1..9 with overlay tile 40 on its cell (2, 0).
struct EdgeMap {
  // Cells are listed row by row, so (2, 0) holds tile 3 and lies under overlay tile 40. A case
  // that lands there can tell whether the overlay was carried along.
  EdgeMap() : map(MakeMap(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9})), overlay(NewOverlayMap(3, 3)) {
    SetOverlayCell(overlay.get(), 2, 0, 40);
  }
  std::unique_ptr<CGMap> map;
  std::unique_ptr<CBArray> overlay;
};

struct EdgeCase {
  const char* name;
  uint8_t look;
  int x, y;
  uint16_t tile, overlayTile;
};
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class LookBeyondTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LookBeyondTest, ShowsWhatTheRecordLooksOnto) {
  const EdgeCase& c = GetParam();
  EdgeMap edge;
  // The record carries fill tile 77 whatever its look, so a wrap, echo or none case that used the
  // fill by mistake would show 77.
  std::unique_ptr<CGBorder> border(NewBorder(c.look, 77));
  EdgeTiles shown = LookBeyondEdge(border.get(), BorderSlotAt(c.x, c.y, 3, 3), edge.map->GetArray(),
                                   edge.overlay.get(), c.x, c.y);
  EXPECT_EQ(shown.tile, c.tile);
  EXPECT_EQ(shown.overlayTile, c.overlayTile);
}

// Wrap takes the remainder on both axes: on a side of 3, -4 becomes 2 and 7 becomes 1. Echo
// repeats the nearest edge cell, so (5, 1) shows tile 6 from (2, 1), but it leaves the overlay out
// and shows nothing past a corner.
const EdgeCase kEdgeCases[] = {
    {"FillAnywhere", kLookFill, -5, 9, 77, 0},
    {"WrapFarLeftAndAbove", kLookWrap, -4, -3, 3, 40},  // wraps to (2, 0)
    {"WrapBelow", kLookWrap, 1, 7, 5, 0},               // wraps to (1, 1)
    {"EchoAboveTakesNoOverlay", kLookEcho, 2, -2, 3, 0},
    {"EchoRight", kLookEcho, 5, 1, 6, 0},
    {"EchoLeft", kLookEcho, -1, 2, 7, 0},
    {"EchoBelow", kLookEcho, 0, 3, 7, 0},
    {"EchoCornerShowsNothing", kLookEcho, 3, 3, 0, 0},
    {"NoneShowsNothing", kLookNone, 3, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Looks, LookBeyondTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BorderEdgeTest, NoRecordOrNoMapShowsNothing) {
  EdgeMap edge;
  std::unique_ptr<CGBorder> wrap(NewBorder(kLookWrap));
  EdgeTiles none = LookBeyondEdge(nullptr, kBorderN, edge.map->GetArray(), edge.overlay.get(), 0, -1);
  EXPECT_EQ(none.tile, 0);
  EdgeTiles empty = LookBeyondEdge(wrap.get(), kBorderN, nullptr, edge.overlay.get(), 0, -1);
  EXPECT_EQ(empty.tile, 0);
  EXPECT_EQ(empty.overlayTile, 0);
}

// The overhead display shows an overlay tile in place of the map's; the
// first-person display keeps both. Around the map they must agree.
TEST(BorderEdgeTest, BothDisplaysShowTheSameBeyondTheEdges) {
  for (uint8_t look : {kLookNone, kLookFill, kLookWrap, kLookEcho}) {
    EdgeMap edge;
    // The map takes over the one record for its slots and frees it. Because edge is declared
    // before the displays, the map outlives them.
    edge.map->SetAllBorders(NewBorder(look, 77));
    CMDisplay overhead;
    CMVDisplay firstPerson;
    ASSERT_EQ(overhead.SetMap(edge.map.get()), 1);
    ASSERT_EQ(firstPerson.SetMap(edge.map.get()), 1);
    ASSERT_EQ(overhead.CreateOverlayMap() != nullptr, true);
    ASSERT_EQ(firstPerson.CreateOverlayMap() != nullptr, true);
    ASSERT_EQ(overhead.SetOverlayTile(2, 0, 40), 1);
    ASSERT_EQ(firstPerson.SetOverlayTile(2, 0, 40), 1);
    // The walk goes four cells past each side, more than the map's own three, so a wrap has to go
    // round more than once.
    for (int y = -4; y <= 6; ++y)
      for (int x = -4; x <= 6; ++x) {
        int slot = BorderSlotAt(x, y, 3, 3);
        // A negative slot cannot index borders below.
        if (slot < 0) continue;
        uint16_t tile = 0, overlayTile = 0;
        firstPerson.GetEdgeTile(x, y, &tile, &overlayTile);
        // GetEdgeTile counts slots from 1, hence slot + 1. With the wrap look at (-1, 0), the
        // first-person display gives tile 3 and overlay 40, and the overhead display gives 40
        // alone.
        EXPECT_EQ(overhead.GetEdgeTile(x, y, edge.map->borders[slot], slot + 1), overlayTile ? overlayTile : tile)
            << "look " << int(look) << " at " << x << ", " << y;
      }
  }
}

}  // namespace
