// CMVDisplay: rendering the view grids into the image, and putting the image
// into the window.
#include "display/first_person/first_person_display.h"

#include <climits>

#include "display/maps/screen_image.h"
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
  image_->Fill(0);
  switch (borderMode_) {
    case kVBorderNone:
      return 1;
    case kVBorderFrame:
      return renderer_.DrawVFrameByID(borderId_, 0, 0, 1.0f, 1.0f);
    case kVBorderTile: {
      const CVTile* tile = FindVTile(borderId_);
      uint16_t frameId = SlotFrame(tile, 0, 0);
      return frameId == 0 || renderer_.DrawVFrameByID(frameId, 0, 0, 1.0f, 1.0f);
    }
    default:
      break;
  }
  int width, height;
  image_->GetSize(&width, &height, nullptr);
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
