// The dynamic battle map: floor, corner walls, a centre feature and one
// strip per side, as the world tiles around the battle position say.
#include "world/zoom/dyn_map_builder.h"

#include <algorithm>
#include <new>

#include "display/maps/border_edge.h"
#include "framework/text/text_console.h"
#include "gamedata/rules/facing.h"
#include "world/zoom/dyn_map_defs.h"
#include "world/zoom/zoom_map_defs.h"

namespace {

// A rectangle with both corners included, and the cell that takes the feature.
struct CStrip {
  int x0, y0, x1, y1, midX, midY;
};

// The side strips leave out the map's corners, which Build makes wall. On a 7 x 5 map strip 0 is
// row 0, columns 1 to 5, with its middle at (3, 0), and strip 5 is column 3, rows 1 to 3.
CStrip StripOf(int strip, int w, int h) {
  switch (strip) {
    case 0: return {1, 0, w - 2, 0, w / 2, 0};
    case 1: return {w - 1, 1, w - 1, h - 2, w - 1, h / 2};
    case 2: return {1, h - 1, w - 2, h - 1, w / 2, h - 1};
    case 3: return {0, 1, 0, h - 2, 0, h / 2};
    case 4: return {1, h / 2, w - 2, h / 2, w / 2, h / 2};
    default: return {w / 2, 1, w / 2, h - 2, w / 2, h / 2};
  }
}

// Side tiles of any other kind, a corridor included, are built as walls.
bool IsOpenKind(uint8_t kind) { return kind == kDynCentreFeature || kind == kDynSquare || kind == kDynOpen; }

constexpr uint8_t kNoEntry = 0;

}  // namespace

int CDynMapBuilder::Init(const CDynMapDefs* defs, int dataSet, const CGMap* world) {
  // Below 3 cells a side strip would have nothing between the two corners.
  if (!defs || defs->width < 3 || defs->height < 3 || !world || !world->GetArray()) return 0;
  // The new map is held locally until every step has succeeded, so a failed Init leaves the
  // builder as it was.
  std::unique_ptr<CGMap> made(new (std::nothrow) CGMap);
  if (!made) return 0;
  CBArray* cells = made->CreateArray();
  // Two bytes for each cell, which GetTile and SetTile read and write as one uint16_t.
  if (!cells || !cells->Create(defs->width, defs->height, 2)) return 0;
  std::fill_n(cells->GetBuffer(), static_cast<size_t>(defs->width) * defs->height * 2, 0);
  made->displayType = world->displayType;
  defs_ = defs;
  world_ = world;
  dataSet_ = dataSet;
  width_ = defs->width;
  height_ = defs->height;
  // Build only adds bits, so this is the one place where the blocked sides are cleared.
  blocked_ = 0;
  map_ = std::move(made);
  return 1;
}

uint16_t CDynMapBuilder::GetWorldTile(int x, int y) const {
  if (!world_ || !world_->GetArray()) return 0;
  const int w = world_->GetWidth(), h = world_->GetHeight();
  // A negative slot means the cell lies inside the world. Beyond the edge the border supplies the
  // tile, so a battle on the outermost row still gets all four neighbours.
  const int slot = BorderSlotAt(x, y, w, h);
  if (slot < 0) return reinterpret_cast<const uint16_t*>(world_->GetArray()->GetBuffer())[y * w + x];
  return LookBeyondEdge(world_->borders[slot], slot, world_->GetArray(), nullptr, x, y).tile;
}

uint16_t CDynMapBuilder::GetTile(int x, int y) const {
  if (!map_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return reinterpret_cast<const uint16_t*>(map_->GetArray()->GetBuffer())[y * width_ + x];
}

void CDynMapBuilder::SetTile(int x, int y, uint16_t tile) {
  if (!map_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  reinterpret_cast<uint16_t*>(map_->GetArray()->GetBuffer())[y * width_ + x] = tile;
}

void CDynMapBuilder::FillStrip(int strip, uint16_t tile) {
  const CStrip s = StripOf(strip, width_, height_);
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) SetTile(x, y, tile);
}

void CDynMapBuilder::BuildWall(int strip, uint16_t feature) {
  // The wall goes first, as it covers the middle cell too. A feature of 0 leaves the wall plain.
  FillStrip(strip, defs_->wall);
  const CStrip s = StripOf(strip, width_, height_);
  if (feature != 0) SetTile(s.midX, s.midY, feature);
}

// Draws in layers, each over the last: the centre's floor, the corners, the centre's feature or
// square, the four sides, then the corridor's walls. Changing the order changes which tile wins
// where they overlap.
int CDynMapBuilder::Build(int x, int y, int facing) {
  if (!map_ || !defs_) return 0;
  const int w = width_, h = height_;
  const CDynMapEntry* centre = FindDynMapEntry(defs_, GetWorldTile(x, y));
  const uint16_t centreFloor = centre && centre->floor ? centre->floor : defs_->floor;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) SetTile(column, row, centreFloor);
  SetTile(0, 0, defs_->wall);
  SetTile(w - 1, 0, defs_->wall);
  SetTile(0, h - 1, defs_->wall);
  SetTile(w - 1, h - 1, defs_->wall);
  if (centre && centre->kind == kDynCentreFeature) {
    SetTile(w / 2, h / 2, centre->featureTile);
  } else if (centre && centre->kind == kDynSquare) {
    // The size counts cells out from the middle: on a 9 x 9 map a size of 2 covers rows and
    // columns 2 to 6. The bounds are held to the map, so a large size fills it and no more.
    const int s = centre->size;
    for (int row = std::max(0, h / 2 - s); row <= std::min(h - 1, h / 2 + s); ++row)
      for (int column = std::max(0, w / 2 - s); column <= std::min(w - 1, w / 2 + s); ++column)
        SetTile(column, row, centre->featureTile);
  }
  static constexpr int kStepX[4] = {0, 1, 0, -1}, kStepY[4] = {-1, 0, 1, 0};
  uint8_t kinds[4] = {kNoEntry, kNoEntry, kNoEntry, kNoEntry};
  int wallSides = 0;
  for (int side = 0; side < 4; ++side) {
    // Sides count clockwise from the top, which is what lies ahead of the party. Facing east, side
    // 0 reads the world cell at x + 1.
    const int direction = TurnedFacing(side, facing);
    const CDynMapEntry* entry = FindDynMapEntry(defs_, GetWorldTile(x + kStepX[direction], y + kStepY[direction]));
    if (!entry) {
      // The centre's floor is already laid, so only a different floor needs filling.
      if (defs_->floor != centreFloor) FillStrip(side, defs_->floor);
      continue;
    }
    kinds[side] = entry->kind;
    if (IsOpenKind(entry->kind)) {
      const uint16_t floor = entry->floor ? entry->floor : defs_->floor;
      if (floor != centreFloor) FillStrip(side, floor);
    } else {
      ++wallSides;
      BuildWall(side, entry->featureTile);
    }
  }
  if (centre && centre->kind == kDynCorridor) {
    // Exactly two walled sides, opposite each other. Walls at right and left put a wall along the
    // middle row, walls at top and bottom one along the middle column, and the two walled sides
    // are marked as blocked for CheckBlocked.
    if (wallSides == 2 && kinds[1] == kDynWall && kinds[3] == kDynWall) {
      BuildWall(4, 0);
      blocked_ |= kSideRightBit | kSideLeftBit;
    } else if (wallSides == 2 && kinds[0] == kDynWall && kinds[2] == kDynWall) {
      BuildWall(5, 0);
      blocked_ |= kSideTopBit | kSideBottomBit;
    } else {
      // Any other corridor closes its sides with the centre's own feature in the wall, except
      // those that are already walls or of kind kDynOpen.
      for (int side = 0; side < 4; ++side)
        if (kinds[side] == kNoEntry || kinds[side] == kDynCentreFeature || kinds[side] == kDynSquare)
          BuildWall(side, centre->featureTile);
    }
  }
  return 1;
}

// Gives 0 once TakeMap has handed the map over, so it has to be called before that.
int CDynMapBuilder::FinishMap(int side) { return map_ ? SetZMStartAndExits(map_.get(), side, 1) : 0; }

int CDynMapBuilder::CheckBlocked(int side) const {
  if (side < 0 || side > 3) {
    TDPrintLine("ERROR (CheckBlocked): Invalid position %d", side);
    return 0;
  }
  // Bit n stands for side n: right and left blocked is 2 + 8 = 10, where 10 >> 1 is odd (blocked)
  // and 10 >> 2 is even (free).
  return (blocked_ >> side) & 1;
}

int DynamicZMAdjustPos(const CDynMapBuilder* builder, int* side, int other, int enemyExists) {
  if (!builder || !side) {
    TDPrintLine("ERROR (DynamicZMAdjustPos): Missing parameter(s)");
    return 0;
  }
  if (!builder->CheckBlocked(*side)) return 1;
  const int base = enemyExists ? other : *side;
  // With an enemy the side opposite it is tried first. Without one, and with sides 1 and 3
  // blocked, a start on side 1 tries 2, which is free, and moves there.
  const int offsets[3] = {enemyExists ? 2 : 1, enemyExists ? 1 : 3, enemyExists ? 3 : 2};
  for (int offset : offsets) {
    const int candidate = (base + offset) % 4;
    if (candidate == *side || builder->CheckBlocked(candidate)) continue;
    *side = candidate;
    return 1;
  }
  return 1;
}
