// CMDisplay: the overhead map display. A grid of square cells around a view
// position of a map; three screen maps of the grid's size (the tile ID, the
// tile object and the frame each cell shows), the overlay map drawn in place
// of the map's tiles, view blocking, the full-screen buffer, the animation
// counter and the tile-overlay rectangle.
//
// A redraw runs CreateSTMap (tiles from the map), then the game writes its own
// tiles into cells, CreateSFMap (tile objects and frames for the animation
// step), optionally the view blocking, then Display.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/maps/animation_clock.h"
#include "display/overhead/overlay_map.h"
#include "framework/files/image_array.h"

class CBArraySet;
class CGBorder;
class CGMap;
class CTile;
class CTileSet;

class CMDisplay : public CDisplayedMap {
 public:
  CMDisplay();
  ~CMDisplay();
  CMDisplay(const CMDisplay&) = delete;
  CMDisplay& operator=(const CMDisplay&) = delete;

  // ---- Set-up ----
  // A negative x or y, a scale or size below 1 keeps the old value. A new
  // grid size makes the screen maps anew (zeroed) and the FS buffer with them.
  int SetArea(int windowX, int windowY, int columns, int rows, int scale);
  int SetTileSet(CTileSet* tiles, CBArraySet* frames);
  CTileSet* GetTileSet() const { return tiles_; }
  CBArraySet* GetFrameSet() const { return frames_; }
  void GetFrameSize(int* width, int* height, int* bytesPerPixel) const;
  // Binds the map and shows its start; drops the overlay map, clears dark.
  int SetMap(CGMap* map);
  int SetPos(int x, int y);
  void SetAnimate(int flag) { animation_.SetOn(flag); }
  int GetAnimate() const { return animation_.IsOn(); }
  int SetAnimRate(int ticks) { return animation_.SetRate(ticks); }

  // ---- Drawing passes ----
  int CreateSTMap();
  uint16_t GetEdgeTile(int x, int y, const CGBorder* border, int region) const;
  int CreateSFMap();
  int Clear();
  int Display();
  int DisplayFrames();
  int Animate(int tick);
  int FullRedraw();
  // The frames' pixels were changed in place (or may be): the next display
  // draws every cell instead of only those whose frame changed.
  void ForgetDrawn() { drawnKeep_ = 0; }
  int DisplayAll() {  // every cell drawn again (the drawing benchmark's pass)
    ForgetDrawn();
    return Display();
  }

  // ---- Overlay map (map-sized tile IDs drawn in place of the map's) ----
  // The one held, else a new zeroed one.
  CBArray* CreateOverlayMap();

  // ---- View blocking ----
  int ApplyViewBlocking();
  int ApplyViewBlockingAt(int col, int row);
  void SweepViewBlocking(int startCol, int startRow, int endCol, int endRow);
  void ClearScreenRect(int left, int top, int right, int bottom);

  // ---- Full-screen buffer ----
  int SetFSBMode(int flag);
  int GetFSBMode() const { return fsbMode_; }
  int CreateFSBuffer();
  int RecreateFSBuffer();
  int RenderFSBuffer();
  int DisplayFSBuffer();
  const CBArray* GetFSBuffer() const { return fsBuffer_.get(); }

  // ---- Positions and cells ----
  void GetScreenPos(int* x, int* y) const;
  int GetScale() const { return scale_; }
  void GetSize(int* columns, int* rows) const;
  void GetCentre(int* col, int* row) const;
  void GetPos(int* x, int* y) const;
  CBArray* GetScreenTileMap() const { return screenTiles_.get(); }
  const unsigned char* GetBlankFrame() const { return blank_.GetBuffer(); }
  int GetAnimCounter() const { return animation_.GetCounter(); }
  void SetAnimCounter(int n) { animation_.SetCounter(n); }
  void AddAnimCounter(int n) { animation_.AddToCounter(n); }
  // Each 0 for a cell outside the grid.
  int SetScreenTile(int col, int row, uint16_t tileId);
  int SetScreenTileRel(int dx, int dy, uint16_t tileId);
  int SetScreenTileAtMap(int x, int y, uint16_t tileId);
  uint16_t GetScreenTile(int col, int row) const;
  const unsigned char* GetCellFrame(int col, int row) const;
  CTile* GetCellTile(int col, int row) const;
  // The cell showing map (x, y), across an edge whose border wraps. 1 / 0.
  int MapToScreen(int* col, int* row, int x, int y) const;
  int ScreenToMap(int* x, int* y, int col, int row) const;
  int DrawCellImage(const void* pixels, int col, int row) const;
  void SetPosByFraction(double fx, double fy);
  void MovePos(int dx, int dy);

  // ---- Tile-overlay rectangle ----
  // tiles: (x2 - x1 + 1) x (y2 - y1 + 1) entries row by row; null unbinds.
  // A null frame set means the display's own.
  int SetTileOL(CTile* const* tiles, int x1, int y1, int x2, int y2, CBArraySet* frames);
  int ApplyTileOL();
  const CBArraySet* GetTileOLFrameSet() const { return overlayTiles_ ? overlayFrames_ : nullptr; }

  int UIBenchmark();

 private:
  int InGrid(int col, int row) const { return col >= 0 && row >= 0 && col < columns_ && row < rows_; }
  int HasScreenMaps() const { return screenTiles_ != nullptr; }
  int Cell(int col, int row) const { return col + row * columns_; }
  uint16_t* ScreenTiles() const;
  void BlankCell(int index);
  void BlankAllCells();
  int CreateScreenMaps();
  int BlocksSight(int col, int row) const;
  void Sweep(int startCol, int startRow, int endCol, int endRow, int colStep, int rowStep);
  int BorderWraps(int slot) const;

  CTileSet* tiles_ = nullptr;
  CBArraySet* frames_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0, bytesPerPixel_ = 0;
  CAnimationClock animation_;
  int windowX_ = 0, windowY_ = 0;
  int scale_ = 1;
  std::unique_ptr<CBArray> screenTiles_;       // 2-byte tile IDs
  std::vector<const unsigned char*> screenFrames_;  // pixels of each cell's frame
  std::vector<CTile*> screenTileObjects_;      // null for an empty cell
  // What the last display drew in each cell, true while the screen's keep on
  // the grid (drawnKeep_, plat::KeepArea) holds.
  std::vector<const unsigned char*> drawnFrames_;
  int drawnKeep_ = 0;
  int columns_ = 1, rows_ = 1;
  int centreCol_ = 0, centreRow_ = 0;
  int viewX_ = 0, viewY_ = 0;
  CBArray blank_;
  int fsbMode_ = 0;
  std::unique_ptr<CBArray> fsBuffer_;
  CTile* const* overlayTiles_ = nullptr;
  int overlayX1_ = 0, overlayY1_ = 0, overlayX2_ = 0, overlayY2_ = 0;
  CBArraySet* overlayFrames_ = nullptr;
};

// The buffer of the frame with the ID in the set, or null. Unlike a plain ID
// lookup it never answers ID 0 with an empty slot.
const unsigned char* FindFrame(const CBArraySet* frames, uint16_t frameId);
