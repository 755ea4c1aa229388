// CMVDisplay: configuration, the area, the sets, the map and the viewer, the
// animation counter, the overlay map and the accessors.
#include <new>

#include "display/first_person/first_person_display.h"
#include "display/overhead/overlay_map.h"
#include "display/maps/map.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/facing.h"

// Holds the display's settings and its place on the map, and builds from them the grids and image
// a view is drawn into. The size, row and placement setters only store numbers; SetArea then
// allocates for them, so a later change of size or rows has no effect on the grids or image until
// SetArea runs again. SetMap binds a map and sets the viewer through SetPos, whose position and
// facing CreateSTMap reads to fill the grids.
CMVDisplay::CMVDisplay() = default;
CMVDisplay::~CMVDisplay() = default;

int CMVDisplay::SetImageSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return 0;
  imageWidth_ = width;
  imageHeight_ = height;
  return 1;
}

int CMVDisplay::SetRows(int rows) {
  if (rows <= 0 || rows > kMaxDimension) return 0;
  rows_ = rows;
  return 1;
}

int CMVDisplay::SetROffset(int x, int y) {
  // Only negatives are refused here; the VConfig.dat reader caps large values before calling.
  if (x < 0 || y < 0) return 0;
  rOffsetX_ = x;
  rOffsetY_ = y;
  return 1;
}

int CMVDisplay::SetSide(int x, int y) {
  if (x < 0 || y < 0) return 0;
  sideX_ = x;
  sideY_ = y;
  return 1;
}

void CMVDisplay::SetBorder(uint8_t mode, uint16_t id) {
  borderMode_ = mode;
  borderId_ = id;
}

int CMVDisplay::SetArea(int windowX, int windowY, int scale) {
  windowX_ = windowX;
  windowY_ = windowY;
  scale_ = scale;
  centreColumn_ = columns_ / 2;
  // Zero rows makes CreateSTMap and GetViewTiles treat the grids as absent if an allocation below
  // fails.
  gridRows_ = 0;
  mapGrid_.clear();
  overlayGrid_.clear();
  image_.reset();
  renderer_.SetTarget(nullptr);
  try {
    size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    mapGrid_.assign(cells, 0);
    overlayGrid_.assign(cells, 0);
  } catch (const std::bad_alloc&) {
    // The overlay grid may be what failed, with the map grid already filled, so that one is
    // emptied too.
    mapGrid_.clear();
    return 0;
  }
  // Set only once both grids exist, since GridIndex lookups are bounded by it.
  gridRows_ = rows_;
  std::unique_ptr<CBArray> image(new (std::nothrow) CBArray);
  if (!image || !image->Create(imageWidth_, imageHeight_, 4)) return 0;
  image->Fill(0);
  image_ = std::move(image);
  return renderer_.SetTarget(image_.get());
}

int CMVDisplay::SetTileSet(CVPIList* vtiles, CVPIList* vframes) {
  vtiles_ = vtiles;
  vframes_ = vframes;
  renderer_.SetFrameSet(vframes);
  return 1;
}

int CMVDisplay::SetMap(CGMap* map) {
  if (!BindMap(map)) return 0;
  return SetPos(map->startX, map->startY, map->startFacing);
}

int CMVDisplay::SetPos(int x, int y, int facing) {
  if (!InMap(x, y)) return 0;
  // kFacingNone moves the viewer and keeps the old facing. Both checks precede the stores, so a
  // refused call changes nothing.
  if (facing != kFacingNone && !IsCompassFacing(facing)) return 0;
  viewX_ = x;
  viewY_ = y;
  if (facing != kFacingNone) facing_ = FitCode<uint8_t>(facing);
  return 1;
}

void CMVDisplay::GetPos(int* x, int* y, int* facing) const {
  if (x) *x = viewX_;
  if (y) *y = viewY_;
  if (facing) *facing = facing_;
}

CBArray* CMVDisplay::CreateOverlayMap() { return NewOverlay(); }

void CMVDisplay::GetScreenPos(int* x, int* y) const {
  if (x) *x = windowX_;
  if (y) *y = windowY_;
}

void CMVDisplay::GetSize(int* width, int* height) const {
  if (width) *width = imageWidth_;
  if (height) *height = imageHeight_;
}
