// CMDisplay: construction, the grid, the tile and frame sets, the map and the
// view position.
#include <new>

#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "display/maps/tile.h"
#include "framework/containers/array_set.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"

const unsigned char* FindFrame(const CBArraySet* frames, uint16_t frameId) {
  if (!frames) return nullptr;
  auto id = FitCode<int16_t>(frameId);
  for (int slot = 0; slot < frames->GetCapacity(); ++slot)
    if (frames->GetIdAt(slot) == id)
      if (void* buffer = frames->GetAt(slot)) return static_cast<const unsigned char*>(buffer);
  return nullptr;
}

CMDisplay::CMDisplay() = default;
CMDisplay::~CMDisplay() = default;

void CMDisplay::GetFrameSize(int* width, int* height, int* bytesPerPixel) const {
  if (width) *width = frameWidth_;
  if (height) *height = frameHeight_;
  if (bytesPerPixel) *bytesPerPixel = bytesPerPixel_;
}

uint16_t* CMDisplay::ScreenTiles() const {
  return screenTiles_ ? reinterpret_cast<uint16_t*>(screenTiles_->GetBuffer()) : nullptr;
}

void CMDisplay::BlankCell(int index) {
  ScreenTiles()[index] = 0;
  screenTileObjects_[index] = nullptr;
  screenFrames_[index] = blank_.GetBuffer();
}

// Frames and tile objects of the cells point into the bound sets, so they are
// let go whenever a set changes.
void CMDisplay::BlankAllCells() {
  for (auto& frame : screenFrames_) frame = blank_.GetBuffer();
  for (auto& tile : screenTileObjects_) tile = nullptr;
}

int CMDisplay::CreateScreenMaps() {
  screenTiles_.reset();
  screenFrames_.clear();
  screenTileObjects_.clear();
  std::unique_ptr<CBArray> tiles(new (std::nothrow) CBArray);
  if (!tiles || !tiles->Create(columns_, rows_, 2)) return 0;
  tiles->Fill(0);
  size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  try {
    screenFrames_.assign(cells, blank_.GetBuffer());
    screenTileObjects_.assign(cells, nullptr);
  } catch (const std::bad_alloc&) {
    screenFrames_.clear();
    screenTileObjects_.clear();
    return 0;
  }
  screenTiles_ = std::move(tiles);
  return 1;
}

int CMDisplay::SetArea(int windowX, int windowY, int columns, int rows, int scale) {
  ForgetDrawn();
  if (windowX >= 0) windowX_ = windowX;
  if (windowY >= 0) windowY_ = windowY;
  if (scale > 0) scale_ = scale;
  int newColumns = columns > 0 ? columns : columns_;
  int newRows = rows > 0 ? rows : rows_;
  if (columns <= 0 && rows <= 0) return 1;
  if (newColumns == columns_ && newRows == rows_ && HasScreenMaps()) return 1;
  columns_ = newColumns;
  rows_ = newRows;
  centreCol_ = columns_ / 2;
  centreRow_ = rows_ / 2;
  // A rectangle laid over the old grid may not fit the new one.
  overlayTiles_ = nullptr;
  overlayFrames_ = nullptr;
  if (!CreateScreenMaps()) return 0;
  // The FS buffer always matches the grid.
  if (fsBuffer_ || fsbMode_) return RecreateFSBuffer();
  return 1;
}

int CMDisplay::SetTileSet(CTileSet* tiles, CBArraySet* frames) {
  ForgetDrawn();
  if (!tiles && !tiles_) return 0;
  if (frames && frames != frames_) {
    // Cells are blitted as 32-bit pixels; other frames would be over-read.
    int bytes = 0;
    frames->GetSize(nullptr, nullptr, &bytes);
    if (bytes != kPictureBytesPerPixel) {
      TDPrintLine("ERROR (CMDisplay::SetTileSet): Frames have %d bytes per pixel, not %d", bytes,
                  kPictureBytesPerPixel);
      return 0;
    }
    // The blank cell and the full-screen buffer are made from the frame
    // size: a set made elsewhere than the frame-set reader is held too.
    int width = 0, height = 0;
    frames->GetSize(&width, &height, nullptr);
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension) {
      TDPrintLine("ERROR (CMDisplay::SetTileSet): Frame size %d x %d outside 1-%d", width, height, kMaxDimension);
      return 0;
    }
  }
  int changed = 0;
  if (tiles && tiles != tiles_) {
    tiles_ = tiles;
    changed = 1;
  }
  if (frames && frames != frames_) {
    frames_ = frames;
    changed = 1;
    int width, height, bytes;
    frames->GetSize(&width, &height, &bytes);
    if (width != frameWidth_ || height != frameHeight_ || bytes != bytesPerPixel_) {
      frameWidth_ = width;
      frameHeight_ = height;
      bytesPerPixel_ = bytes;
      blank_.Free();
      if (!blank_.Create(width, height, bytes)) {
        BlankAllCells();
        return 0;
      }
      blank_.Fill(0);
      BlankAllCells();
      if (!RecreateFSBuffer()) return 0;
    }
  }
  if (changed) BlankAllCells();
  return frames_ ? 1 : 0;
}

int CMDisplay::SetMap(CGMap* map) {
  if (!BindMap(map)) return 0;
  return SetPos(map->startX, map->startY);
}

int CMDisplay::SetPos(int x, int y) {
  if (!InMap(x, y)) return 0;
  viewX_ = x;
  viewY_ = y;
  return 1;
}
