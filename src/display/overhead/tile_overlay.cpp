/*
 * Marks map cells with boxes, crosses, dashes or a second frame by painting on copies of the
 * tiles' frames, leaving the display's own frame set unchanged. Init must come first, then
 * DrawCell marks one cell and DrawAll the whole grid. Both build a new frame set and hand it to
 * the display through Bind, which lays it over the cells before the picture is shown. The display
 * keeps plain pointers to these frames and to the tile list, so both live in members here until
 * the display has let them go.
 */
#include "display/overhead/tile_overlay.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

#include "display/overhead/map_display.h"
#include "display/maps/pixel_ops.h"
#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"

namespace {

struct MarkColour {
  int type;
  int red, green, blue;
};
// Plus signs in fixed colours; a type is its colour's code.
constexpr MarkColour kPlusColours[] = {{4, 255, 0, 0},     {5, 0, 255, 0},     {6, 0, 0, 255},
                                       {8, 127, 127, 127}, {9, 191, 191, 191}, {10, 63, 63, 63},
                                       {11, 127, 0, 255},  {12, 255, 255, 0},  {13, 127, 63, 0},
                                       {14, 255, 127, 0},  {15, 1, 1, 1}};

// Three pixels through the middle: on a 32 x 32 frame, x runs from 15 to 17 at y = 16. Together
// with VerticalBar it makes the plus sign, sharing the centre pixel.
void HorizontalBar(CBArray* work, const unsigned char* colour) {
  int width, height;
  work->GetSize(&width, &height, nullptr);
  for (int x = width / 2 - 1; x <= width / 2 + 1; ++x) PutPixel(work, x, height / 2, colour);
}

void VerticalBar(CBArray* work, const unsigned char* colour) {
  int width, height;
  work->GetSize(&width, &height, nullptr);
  for (int y = height / 2 - 1; y <= height / 2 + 1; ++y) PutPixel(work, width / 2, y, colour);
}

void Box(CBArray* work, const unsigned char* colour) {
  int width, height;
  work->GetSize(&width, &height, nullptr);
  for (int x = 0; x < width; ++x) {
    PutPixel(work, x, 0, colour);
    PutPixel(work, x, height - 1, colour);
  }
  for (int y = 0; y < height; ++y) {
    PutPixel(work, 0, y, colour);
    PutPixel(work, width - 1, y, colour);
  }
}

void Diagonals(CBArray* work, const unsigned char* colour) {
  int width, height;
  work->GetSize(&width, &height, nullptr);
  work->DrawLine(colour, 0, 0, width - 1, height - 1);
  work->DrawLine(colour, width - 1, 0, 0, height - 1);
}

// Whether the box would vanish on this frame: the frame is already the
// colour just inside two opposite corners.
int BoxWouldVanish(const CBArray& work, const unsigned char* colour, int bytes) {
  int width, height;
  work.GetSize(&width, &height, nullptr);
  // These points lie one pixel inside the box line, at (1, 30) and (30, 1) on a 32 x 32 frame. If
  // either pixel is not there, the box counts as visible.
  const unsigned char* a = PixelAt(work, 1, height - 2);
  const unsigned char* b = PixelAt(work, width - 2, 1);
  return a && b && SameColour(a, colour, bytes) && SameColour(b, colour, bytes);
}

// Puts the marked cells on screen. In full-screen-buffer mode the buffer
// still holds the last picture, so it is rendered from the cells first.
int ShowMarks(CMDisplay* display) { return display->RenderFSBuffer() && display->Display(); }

}  // namespace

CTileOL::~CTileOL() {
  // A display still showing these frames must not keep pointers into them.
  if (display_ && frames_ && display_->GetTileOLFrameSet() == frames_.get()) {
    // Dropping the rectangle stops later use, but the cells still point at its frames until
    // CreateSFMap sets them back to the display's own set. Both calls are needed before the frames
    // go.
    display_->SetTileOL(nullptr, 0, 0, 0, 0, nullptr);
    display_->CreateSFMap();
  }
}

// Can be called again: an existing default tile is kept. After Remove it must be called again,
// because the drawing methods refuse to work without that tile.
int CTileOL::Init(CMDisplay* display) {
  if (!display) return 0;
  display_ = display;
  if (!defaultTile_) {
    std::unique_ptr<CTile> tile(new (std::nothrow) CTile);
    if (!tile || !tile->InitFrames(1)) return 0;
    tile->SetFrame(0, 0);
    // The default tile stands in for cells without a tile. This state makes ApplyTileOL store null
    // as the cell's object, so GetCellTile goes on reporting the cell as empty.
    tile->blockState = kBlockOverlayDefault;
    defaultTile_ = std::move(tile);
  }
  return 1;
}

// Frame i of the tile (the blank frame when the set lacks it) into a new work image.
int CTileOL::CopyTileFrame(const CTile& tile, int index, CBArray* work, uint16_t* frameId) const {
  int width, height, bytes;
  display_->GetFrameSize(&width, &height, &bytes);
  *frameId = 0;
  tile.GetFrame(index, frameId);
  // The ID is handed back even when the blank frame replaces a missing one, so the copy is filed
  // under the ID that ApplyTileOL will look for.
  const unsigned char* source = FindFrame(display_->GetFrameSet(), *frameId);
  if (!source) source = display_->GetBlankFrame();
  return source && work->SetSize(width, height, bytes) && work->CopyFromBytes(source);
}

// Paints one mark on a work image. Only kMarkTileFrame can fail; a type found neither in the
// switch nor among the plus colours leaves the image as it is and returns 1.
int CTileOL::PaintFrame(CBArray* work, int type, const CTileOLColour* spec, const unsigned char* colour) const {
  int bytes;
  work->GetSize(nullptr, nullptr, &bytes);
  switch (type) {
    case kMarkBox:
      Box(work, colour);
      return 1;
    case kMarkCrossedBox:
      Box(work, colour);
      Diagonals(work, colour);
      return 1;
    case kMarkCross:
      HorizontalBar(work, colour);
      VerticalBar(work, colour);
      return 1;
    case kMarkTileFrame: {
      if (!spec) return 0;
      const unsigned char* over = FindFrame(display_->GetFrameSet(), spec->frameId);
      if (!over) over = display_->GetBlankFrame();
      // For this type the spec's colour is the key for the copy, not a colour to paint with.
      std::vector<unsigned char> key = ColourCell(bytes, spec->red, spec->green, spec->blue);
      return over && work->CopyOpaque(over, key.data());
    }
    case kMarkDash:
      HorizontalBar(work, colour);
      return 1;
    case kMarkVerticalDash:
      VerticalBar(work, colour);
      return 1;
    default:
      for (const MarkColour& plus : kPlusColours)
        if (plus.type == type) {
          // A plus sign's type fixes its colour, so the colour passed in is not used.
          std::vector<unsigned char> cell = ColourCell(bytes, plus.red, plus.green, plus.blue);
          HorizontalBar(work, cell.data());
          VerticalBar(work, cell.data());
        }
      return 1;
  }
}

// Binds the new frames before the old ones are freed, so that the display
// never points into a freed set.
int CTileOL::Bind(CTile* const* tiles, int x1, int y1, int x2, int y2, std::unique_ptr<CBArraySet> frames) {
  // On failure the old set stays owned here. On success CreateSFMap first wipes the previous marks
  // from the cells, then ApplyTileOL lays on the new ones; the other way round the new marks would
  // be lost.
  if (!display_->SetTileOL(tiles, x1, y1, x2, y2, frames.get())) return 0;
  display_->CreateSFMap();
  display_->ApplyTileOL();
  frames_ = std::move(frames);
  return 1;
}

// Marks one cell in place of any earlier marks. All animation frames of its tile are painted, so
// the mark stays while the tile animates.
int CTileOL::DrawCell(int col, int row, int type, const CTileOLColour* spec) {
  if (!display_ || !defaultTile_ || !display_->GetFrameSet()) return 0;
  int columns, rows;
  display_->GetSize(&columns, &rows);
  if (col < 0 || row < 0 || col >= columns || row >= rows) return 0;
  CTile* shown = display_->GetCellTile(col, row);
  CTile* tile = shown ? shown : defaultTile_.get();

  // The same tile and type can reuse the painted frames, and only the rectangle moves. A spec
  // without keep forces a repaint, which a change of colour needs because colours are not compared
  // here.
  if (frames_ && tile == lastTile_ && type == lastType_ && (!spec || spec->keep)) {
    current_ = tile;
    display_->CreateSFMap();
    // The display stores this address, not the tile, so the list of one has to be a member and not
    // a local variable.
    if (!display_->SetTileOL(&current_, col, row, col, row, frames_.get())) return 0;
    display_->ApplyTileOL();
    return ShowMarks(display_);
  }

  int width, height, bytes;
  display_->GetFrameSize(&width, &height, &bytes);
  std::unique_ptr<CBArraySet> frames(new (std::nothrow) CBArraySet);
  if (!frames || !frames->Init(width, height, bytes, tile->GetFrameCount(), 0)) return 0;
  std::vector<unsigned char> colour = spec ? ColourCell(bytes, spec->red, spec->green, spec->blue)
                                           : ColourCell(bytes, 255, 255, 255);
  std::vector<unsigned char> autoColour = ColourCell(bytes, 255, 255, 255);
  // Automatic contrast applies to the two box types only and replaces the spec's colour.
  const int automatic = spec && spec->autoContrast && (type == kMarkBox || type == kMarkCrossedBox);
  for (int i = 0; i < tile->GetFrameCount(); ++i) {
    CBArray work;
    uint16_t frameId;
    if (!CopyTileFrame(*tile, i, &work, &frameId)) return 0;
    // Starts white and turns to mid grey at the first frame where a white box would vanish. It
    // stays grey for the frames after that one, while earlier frames keep their white box.
    if (automatic && BoxWouldVanish(work, autoColour.data(), bytes)) autoColour = ColourCell(bytes, 127, 127, 127);
    if (!PaintFrame(&work, type, spec, automatic ? autoColour.data() : colour.data())) return 0;
    // The painted copy keeps the original frame ID, so the unchanged tile object finds it in the
    // overlay set. FindFrame converts the ID the same way, so the two match.
    if (!frames->AddArray(FitCode<int16_t>(frameId), &work, 1)) return 0;
  }
  current_ = tile;
  if (!Bind(&current_, col, row, col, row, std::move(frames))) return 0;
  // Remembered only after the frames are bound, so a failed attempt is not taken for a reusable
  // set.
  lastTile_ = tile;
  lastType_ = type;
  return ShowMarks(display_);
}

// Covers the whole grid with a single overlay set. A capacity of 0 means that the room needed is
// counted from the cells.
int CTileOL::DrawAll(int type, int capacity, const CTileOLColour* spec) {
  if (!display_ || !defaultTile_ || !display_->GetFrameSet()) return 0;
  if (type == kMarkTileFrame && !spec) return 0;
  if (capacity == 0) capacity = CountDisplayFrames(display_);
  int width, height, bytes, columns, rows;
  display_->GetFrameSize(&width, &height, &bytes);
  display_->GetSize(&columns, &rows);
  std::unique_ptr<CBArraySet> frames(new (std::nothrow) CBArraySet);
  if (!frames || !frames->Init(width, height, bytes, capacity, 0)) return 0;
  // Entries left null are passed over by ApplyTileOL, so with skipEmpty the cells without a tile
  // keep their normal frame.
  std::vector<CTile*> tiles(static_cast<size_t>(columns) * rows, nullptr);
  std::vector<unsigned char> white = ColourCell(bytes, 255, 255, 255);

  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      CTile* tile = display_->GetCellTile(col, row);
      if (!tile) {
        if (spec && spec->skipEmpty) continue;
        tile = defaultTile_.get();
      }
      for (int i = 0; i < tile->GetFrameCount(); ++i) {
        uint16_t frameId = 0;
        tile->GetFrame(i, &frameId);
        // Tiles may share frames and a tile may fill many cells, so each frame ID found in the new
        // set is not copied and painted again.
        if (FindFrame(frames.get(), frameId)) continue;
        CBArray work;
        if (!CopyTileFrame(*tile, i, &work, &frameId)) return 0;
        if (type == kMarkTileFrame && !PaintFrame(&work, kMarkTileFrame, spec, white.data())) return 0;
        if (type == kMarkCrossAll) PaintFrame(&work, kMarkCross, nullptr, white.data());
        if (!frames->AddArray(FitCode<int16_t>(frameId), &work, 1)) return 0;
      }
      // Row by row, in the order ApplyTileOL reads the list: column 3 of row 2 in a 10-column grid
      // is entry 23.
      tiles[static_cast<size_t>(col) + static_cast<size_t>(row) * columns] = tile;
    }

  // The display keeps a pointer into this list. The old list survives in the local vector until
  // Bind has succeeded, and swapping back on failure leaves its storage at the same address.
  tileArray_.swap(tiles);
  if (!Bind(tileArray_.data(), 0, 0, columns - 1, rows - 1, std::move(frames))) {
    tileArray_.swap(tiles);
    return 0;
  }
  return ShowMarks(display_);
}

// Restores the cells' own frames and shows them before anything is freed. The default tile goes
// too, so Init is needed before the next mark.
int CTileOL::Remove() {
  if (!display_) return 0;
  display_->CreateSFMap();
  display_->SetTileOL(nullptr, 0, 0, 0, 0, nullptr);
  int ok = ShowMarks(display_);
  current_ = nullptr;
  lastTile_ = nullptr;
  lastType_ = 0;
  frames_.reset();
  defaultTile_.reset();
  tileArray_.clear();
  return ok;
}

// Gives DrawAll the most frames it can need: each distinct tile counts once with all its frames,
// plus one for the default tile if some cell is empty. Tiles of 1 and 4 frames with an empty cell
// give 1 + 4 + 1 = 6, however many cells they fill.
int CountDisplayFrames(const CMDisplay* display) {
  if (!display || !display->GetFrameSet()) return 0;
  int columns, rows, total = 0, empty = 0;
  display->GetSize(&columns, &rows);
  std::unordered_set<const CTile*> seen;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      const CTile* tile = display->GetCellTile(col, row);
      if (!tile) {
        empty = 1;
      } else if (seen.insert(tile).second) {
        total += tile->GetFrameCount();
      }
    }
  return total + empty;
}
