// CMVDisplay: rendering the view grids into the image, and putting the image
// into the window.
#include "display/first_person/first_person_display.h"

#include <algorithm>
#include <climits>

#include "display/maps/screen_image.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/colour_ops.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"

namespace {

// Slots of the left and the right side.
struct SideSlots {
  int column, face, front, beyond;
};
constexpr SideSlots kSides[2] = {{0, 1, 3, 5}, {2, 2, 4, 6}};

int ClampPosition(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Whether the frame, drawn at the image's own place and size, starts with
// boxes that paint every pixel of a width x height image before anything
// else is drawn (only COLOR may stand between them): then the clear before
// it is never seen. Boxes that span the whole width (or the whole height)
// are counted; any other frame is cleared first, as always.
bool OpensWithCoveringBoxes(const VFrame& frame, int width, int height) {
  constexpr int kLeadingEntities = 16;
  struct Span {
    int from, to;
  };
  Span rows[kLeadingEntities], columns[kLeadingEntities];
  int rowCount = 0, columnCount = 0;
  for (int position = 1; position <= frame.GetSize() && position <= kLeadingEntities; ++position) {
    const uint16_t type = frame.GetTypeAt(position);
    const void* record = frame.GetAt(position);
    if (!record) return false;
    if (type == kVFColor) continue;
    if (type != kVFBox) break;
    // At the reset state, placed at (0, 0) and scale 1, a box is drawn at
    // its own coordinates; one that leaves the image ends the frame.
    const auto& box = *static_cast<const CVFBox*>(record);
    const int left = std::min(box.x1, box.x2), right = std::max(box.x1, box.x2);
    const int bottom = std::min(box.y1, box.y2), top = std::max(box.y1, box.y2);
    if (left < 0 || right >= width || bottom < 0 || top >= height) return false;
    if (left == 0 && right == width - 1) rows[rowCount++] = {bottom, top};
    if (bottom == 0 && top == height - 1) columns[columnCount++] = {left, right};
  }
  // Whether the spans together reach from 0 to size - 1.
  auto covers = [](const Span* spans, int count, int size) {
    int next = 0;  // the first not yet covered
    for (bool grew = true; grew && next < size;) {
      grew = false;
      for (int i = 0; i < count; ++i)
        if (spans[i].from <= next && spans[i].to >= next) {
          next = spans[i].to + 1;
          grew = true;
        }
    }
    return next >= size;
  };
  return covers(rows, rowCount, height) || covers(columns, columnCount, width);
}

}  // namespace

CVTile* CMVDisplay::FindVTile(uint16_t tileId) const {
  if (tileId == 0 || !vtiles_) return nullptr;
  return static_cast<CVTile*>(vtiles_->GetByID(FitCode<int16_t>(tileId)));
}

int CMVDisplay::BlocksView(uint16_t tileId) const {
  const CVTile* tile = FindVTile(tileId);
  return tile && tile->blockState > 1;
}

uint16_t CMVDisplay::SlotFrame(const CVTile* tile, int slot, int distance) const {
  uint16_t frameId = 0;
  if (!tile || !tile->GetFrameForSlot(&frameId, animation_.GetCounter(), slot, distance, facing_)) return 0;
  return frameId;
}

int CMVDisplay::DrawSlot(const CVTile* tile, int slot, int depth) {
  uint16_t frameId = SlotFrame(tile, slot, depth);
  return frameId == 0 || DrawAtDepth(frameId, depth);
}

int CMVDisplay::DrawAtDepth(uint16_t frameId, int depth) {
  // Worked in 64 bits: the offset and twice the side step can pass the int
  // range, and a far position must stay far instead of wrapping round.
  long long x = rOffsetX_, y = rOffsetY_;
  long long stepX = sideX_, stepY = sideY_;
  float scale = 1.0f;
  for (int level = 0; level < depth; ++level) {
    scale *= 0.5f;
    x += stepX;
    y += stepY;
    stepX /= 2;
    stepY /= 2;
  }
  return renderer_.DrawVFrameByID(frameId, ClampPosition(x), ClampPosition(y), scale, scale);
}

int CMVDisplay::DrawCentreTile(uint16_t tileId, int depth) {
  const CVTile* tile = FindVTile(tileId);
  return !tile || DrawSlot(tile, 0, depth);
}

int CMVDisplay::DrawSide(int right) {
  const SideSlots& side = kSides[right ? 1 : 0];
  const CVTile* farther = nullptr;  // the cell one depth farther, visited before
  int fartherBlocks = 0;            // at the far limit there is none
  for (int depth = farLimit_; depth >= 0; --depth) {
    const CVTile* tile = FindVTile(mapGrid_[GridIndex(side.column, depth)]);
    int blocks = tile && tile->blockState > 1;
    uint16_t face = SlotFrame(tile, side.face, depth);
    if ((depth == farLimit_ && farBlocked_) || (depth == 0 && ownCellBlocks_)) face = 0;
    // The front of the farther cell, seen past this open one.
    if (!blocks && farther && !DrawSlot(farther, side.front, depth)) return 0;
    if (face) {
      if (!DrawAtDepth(face, depth)) return 0;
      if (!fartherBlocks && !DrawSlot(tile, side.beyond, depth)) return 0;
    }
    farther = tile;
    fartherBlocks = blocks;
  }
  return 1;
}

int CMVDisplay::DrawBackground() {
  if (!image_) return 0;
  int width, height;
  image_->GetSize(&width, &height, nullptr);
  // The frame a background mode draws, or none.
  uint16_t frameId = 0;
  if (borderMode_ == kVBorderFrame) frameId = borderId_;
  if (borderMode_ == kVBorderTile) frameId = SlotFrame(FindVTile(borderId_), 0, 0);
  const VFrame* frame = frameId ? FindVFrame(renderer_.GetFrameSet(), frameId) : nullptr;
  // Clearing the pixels the background then paints was a sixth of a picture's drawing.
  if (!frame || !OpensWithCoveringBoxes(*frame, width, height)) image_->Fill(0);
  switch (borderMode_) {
    case kVBorderNone:
      return 1;
    case kVBorderFrame:
      return renderer_.DrawVFrameByID(borderId_, 0, 0, 1.0f, 1.0f);
    case kVBorderTile:
      return frameId == 0 || renderer_.DrawVFrameByID(frameId, 0, 0, 1.0f, 1.0f);
    default:
      break;
  }
  unsigned char cell[4];
  MakeRGBCell(cell, 255, 255, 255);
  if (!image_->DrawHLine(cell, 0, width - 1, 0) || !image_->DrawHLine(cell, 0, width - 1, height - 1)) return 0;
  if (height < 3) return 1;
  MakeRGBCell(cell, 31, 191, 0);
  if (!image_->DrawVLine(cell, 0, 1, height - 2)) return 0;
  MakeRGBCell(cell, 159, 0, 255);
  return image_->DrawVLine(cell, width - 1, 1, height - 2);
}

int CMVDisplay::Render() {
  renderer_.BeginPicture();
  const int drawn = RenderPicture();
  renderer_.EndPicture();
  // A picture whose frames spent its work is shown as far as it was drawn;
  // the renderer has said so.
  return drawn || renderer_.WorkSpent();
}

int CMVDisplay::RenderPicture() {
  if (!DrawBackground()) return 0;
  if (dark_) return 1;
  if (gridRows_ == 0) return 0;
  farLimit_ = gridRows_ - 1;
  farBlocked_ = 0;
  for (int depth = 1; depth < gridRows_; ++depth) {
    if (BlocksView(mapGrid_[GridIndex(centreColumn_, depth)])) {
      farLimit_ = depth;
      farBlocked_ = 1;
      break;
    }
  }
  ownCellBlocks_ = BlocksView(mapGrid_[GridIndex(centreColumn_, 0)]);
  if (!DrawSide(0) || !DrawSide(1)) return 0;
  for (int depth = farLimit_; depth >= 0; --depth) {
    if (!DrawCentreTile(mapGrid_[GridIndex(centreColumn_, depth)], depth)) return 0;
    if (!DrawCentreTile(overlayGrid_[GridIndex(centreColumn_, depth)], depth)) return 0;
  }
  return 1;
}

int CMVDisplay::Display() { return DisplayBArray(image_.get(), windowX_, windowY_, scale_); }

int CMVDisplay::Clear() {
  if (!image_) return 0;
  image_->Fill(0);
  return Display();
}

int CMVDisplay::FullRedraw() {
  if (!CreateSTMap()) {
    TDPrintLine("ERROR (FullRedraw vector): Create screen tile map failed");
    return 0;
  }
  if (!Render()) {
    TDPrintLine("ERROR (FullRedraw vector): Render failed");
    return 0;
  }
  if (!Display()) {
    TDPrintLine("ERROR (FullRedraw vector): Display function failed");
    return 0;
  }
  return 1;
}

int CMVDisplay::Animate(int tick) {
  if (!animation_.Step(tick)) return 1;
  return Render() && Display();
}
