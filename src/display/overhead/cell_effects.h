// CCellFX: a worked copy of one cell's current frame drawn straight into the
// window (flashes, silhouettes, state displays). The display does not animate
// between Init and Restore, so that the timer does not paint over the effect.
#pragma once

#include <cstdint>

#include "framework/files/image_array.h"
#include "framework/utilities/checked_numbers.h"

class CBArraySet;
class CMDisplay;

// CCellFX modes; the effect definitions give them as these numbers.
inline constexpr int kCellFXModeSilhouette = 1;  // the work image as it is, then its pass
inline constexpr int kCellFXModeDisc = 2;        // a centred disc
inline constexpr int kCellFXModeFill = 3;        // the colour's fill pattern
inline constexpr int kCellFXModeDiagonals = 4;   // the cell crossed by its diagonals in the colour
inline constexpr int kCellFXModeDotGrid = 5;     // the colour on odd pixels of odd rows
inline constexpr int kCellFXModeFrameOver = 6;   // the frame over the cell, black transparent
inline constexpr int kCellFXModeCellOver = 7;    // the cell over the frame, black transparent
inline constexpr int kCellFXModeFrameDots = 8;   // the frame's pixels on odd pixels of odd rows
// Finishing passes, judged by the cell's own frame: the mode's own (0), or
// black where the cell is drawn on white, the drawn pixels black, or the
// drawn pixels as the cell has them.
inline constexpr int kCellFXPassOwn = 0;
inline constexpr int kCellFXPassSilhouette = 2;
inline constexpr int kCellFXPassBlackFigure = 3;
inline constexpr int kCellFXPassFigure = 4;

class CCellFX {
 public:
  CCellFX() = default;
  ~CCellFX() = default;
  CCellFX(const CCellFX&) = delete;
  CCellFX& operator=(const CCellFX&) = delete;

  // Binds the display and its frame set, makes the black work image and
  // switches the display's animation off. 1 / 0.
  int Init(CMDisplay* display);
  void SetMode(int mode) { mode_ = FitCode<uint8_t>(mode); }
  // kCellFXPassOwn, or one of the other passes.
  void SetPostMode(int pass) { postMode_ = FitCode<uint8_t>(pass); }
  void SetFrameID(uint16_t frameId) { frameId_ = frameId; }
  void SetColour(int red, int green, int blue);
  // Works the cell's frame by the mode and draws it over the cell. A mode
  // outside 1-8 draws nothing. 1 / 0.
  int Apply(int col, int row);
  // The display's animation switch as it was at Init.
  int Restore();
  const CBArray& GetWorkImage() const { return work_; }

 private:
  int Work(const unsigned char* cell);
  void Finish(int pass, const unsigned char* cell);

  CMDisplay* display_ = nullptr;
  CBArraySet* frames_ = nullptr;
  int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
  int frameSize_ = 0;
  CBArray work_;
  unsigned char colour_[4] = {255, 255, 255, 0};  // blue, green, red, spare
  uint8_t mode_ = 0;
  uint8_t postMode_ = 0;
  uint16_t frameId_ = 0;
  uint8_t savedAnimate_ = 1;
};
