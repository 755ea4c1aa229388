// CMVDisplay: the first-person map display. From the viewer's position and
// facing it takes three columns (left, centre, right) by a number of depths
// out of the map and draws each cell's vector tile into a 32-bit image: the
// sides from the far limit towards the viewer, then the centre column, each
// depth smaller and further in. It offers the operations of the overhead
// display, so the game can drive either.
//
// View slots that vector tiles name: 0 a centre cell (map tile, then overlay
// tile); 1 / 2 the side face of a left / right cell; 3 / 4 the front face of
// a left / right cell seen past the open cell in front of it; 5 / 6 drawn
// after a side face when the cell beyond it does not block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/first_person/vframe_renderer.h"
#include "display/maps/animation_clock.h"
#include "display/overhead/overlay_map.h"
#include "framework/files/image_array.h"

class CGMap;
class CVPIList;
class CVTile;

// The animation counter runs through 0 to kViewAnimationSteps - 1, as the
// overhead display's does.
inline constexpr int kViewAnimationSteps = kAnimationSteps;

// VConfig.dat's ROFFSET: and SIDE: values are lowered to this.
inline constexpr int kMaxViewPlacement = 65535;

// Background of the view (VConfig.dat BORDER:); any other mode draws the edge lines.
inline constexpr uint8_t kVBorderNone = 1, kVBorderFrame = 2, kVBorderTile = 3;

class CMVDisplay : public CDisplayedMap {
 public:
  CMVDisplay();
  ~CMVDisplay();
  CMVDisplay(const CMVDisplay&) = delete;
  CMVDisplay& operator=(const CMVDisplay&) = delete;

  // ---- Configuration (before SetArea, which applies it); 0 when refused ----
  int SetImageSize(int width, int height);  // both 1 to kMaxDimension
  int SetRows(int rows);                    // 1 to kMaxDimension
  int SetROffset(int x, int y);             // both >= 0
  int SetSide(int x, int y);                // both >= 0
  void SetBorder(uint8_t mode, uint16_t id);

  // ---- Set-up ----
  // Makes the view grids, the image and the renderer bound to it.
  int SetArea(int windowX, int windowY, int scale);
  // Not owned; the renderer resolves frames in the VFrame set.
  int SetTileSet(CVPIList* vtiles, CVPIList* vframes);
  CVPIList* GetVTileSet() const { return vtiles_; }
  CVPIList* GetVFrameSet() const { return vframes_; }
  // Binds the map, places the viewer at its start, frees the overlay map and
  // clears dark.
  int SetMap(CGMap* map);
  // Inside the map; facing 0-3 or 255 to keep the current one.
  int SetPos(int x, int y, int facing);
  void GetPos(int* x, int* y, int* facing) const;

  // ---- The view ----
  int CreateSTMap();
  // What a cell beyond the map's edges shows, by the border of its region.
  void GetEdgeTile(int x, int y, uint16_t* tile, uint16_t* overlayTile) const;
  // The tiles of view cell (column, depth); 0 outside the grid.
  void GetViewTiles(int column, int depth, uint16_t* tile, uint16_t* overlayTile) const;
  int Render();
  int DrawBackground();
  int DrawSide(int right);  // 0 the left side, 1 the right
  int DrawCentreTile(uint16_t tileId, int depth);
  int DrawAtDepth(uint16_t frameId, int depth);
  int Display();
  int Clear();
  int FullRedraw();

  // ---- Animation ----
  int Animate(int tick);
  void SetAnimate(int flag) { animation_.SetOn(flag); }
  int GetAnimate() const { return animation_.IsOn(); }
  int SetAnimRate(int ticks) { return animation_.SetRate(ticks); }  // 0 refused
  int GetAnimCounter() const { return animation_.GetCounter(); }
  void SetAnimCounter(int n) { animation_.SetCounter(n); }  // kept in 0-23
  void AddAnimCounter(int n) { animation_.AddToCounter(n); }

  // ---- Overlay map (map-sized tile IDs drawn over the centre column) ----
  // A new zeroed array each call, in place of the one held.
  CBArray* CreateOverlayMap();

  // ---- Accessors ----
  void GetScreenPos(int* x, int* y) const;
  CBArray* GetImage() { return image_.get(); }
  void GetSize(int* width, int* height) const;  // of the image

  int Benchmark();

 private:
  int RenderPicture();  // Render inside one picture's work budget
  CVTile* FindVTile(uint16_t tileId) const;
  int BlocksView(uint16_t tileId) const;
  // The tile's frame for a slot at a distance; 0 for none.
  uint16_t SlotFrame(const CVTile* tile, int slot, int distance) const;
  int DrawSlot(const CVTile* tile, int slot, int depth);
  int GridIndex(int column, int depth) const { return column * gridRows_ + depth; }

  int windowX_ = 0, windowY_ = 0, scale_ = 0;
  std::unique_ptr<CBArray> image_;
  int imageWidth_ = 256, imageHeight_ = 128;
  CVFRenderer renderer_;
  int rOffsetX_ = 0, rOffsetY_ = 0;
  int sideX_ = 64, sideY_ = 32;
  CVPIList* vframes_ = nullptr;
  CVPIList* vtiles_ = nullptr;
  CAnimationClock animation_;
  std::vector<uint16_t> mapGrid_, overlayGrid_;  // column * rows + depth
  int columns_ = 3;
  int rows_ = 12;      // as configured
  int gridRows_ = 0;   // of the grids made by SetArea
  int centreColumn_ = 1;
  int viewX_ = 0, viewY_ = 0;
  uint8_t facing_ = 0;
  uint8_t borderMode_ = 0;
  uint16_t borderId_ = 0;
  // Filled by Render for the side passes.
  int farLimit_ = 0;
  int farBlocked_ = 0;
  int ownCellBlocks_ = 0;
};

// DATA<n>\VConfig.dat into the display. 1 / 0 ("ERROR (LoadCVMDisplayConfig):
// Failed" for a bad line, silently for a missing file).
int LoadCVMDisplayConfig(CMVDisplay* display, int dataSet);
