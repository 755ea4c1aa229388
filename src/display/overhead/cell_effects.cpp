/*
 * Builds an altered copy of one map cell's frame in a work image and draws it over that cell. Init
 * must come first: it takes the frame size from the display, creates the work image and stops
 * animation until Restore. Apply fetches the cell's pixels, has Work fill the image by mode, lets
 * Finish repaint pixels according to the cell's own black and non-black ones, then hands the image
 * to the display. Black counts as transparent throughout.
 */
#include "display/overhead/cell_effects.h"

#include <cstring>
#include <vector>

#include "display/overhead/map_display.h"
#include "display/maps/pixel_ops.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/colour_ops.h"

namespace {

struct ModePass {
  int mode;
  int pass;  // the mode's own finishing pass
};
// Modes not listed here have no finishing pass of their own, so their work image is drawn as Work
// left it.
constexpr ModePass kOwnPasses[] = {{kCellFXModeSilhouette, kCellFXPassSilhouette},
                                   {kCellFXModeDisc, kCellFXPassBlackFigure},
                                   {kCellFXModeFill, kCellFXPassFigure}};

}  // namespace

int CCellFX::Init(CMDisplay* display) {
  if (!display || !display->GetFrameSet()) return 0;
  display_ = display;
  frames_ = display->GetFrameSet();
  display->GetFrameSize(&width_, &height_, &bytesPerPixel_);
  frameSize_ = width_ * height_ * bytesPerPixel_;
  work_.Free();
  if (!work_.Create(width_, height_, bytesPerPixel_)) return 0;
  work_.Fill(0);
  // Read before animation is switched off. A second Init without Restore in between would save the
  // switched-off state instead.
  savedAnimate_ = FitCode<uint8_t>(display->GetAnimate());
  display->SetAnimate(0);
  return 1;
}

void CCellFX::SetColour(int red, int green, int blue) {
  // Kept in blue, green, red order; Work passes the bytes to ColourCell in reverse, as red, green,
  // blue.
  colour_[0] = FitCode<unsigned char>(blue);
  colour_[1] = FitCode<unsigned char>(green);
  colour_[2] = FitCode<unsigned char>(red);
}

int CCellFX::Restore() {
  if (!display_) return 0;
  display_->SetAnimate(savedAnimate_);
  return 1;
}

// The mode's work on the work image; 0 when its frame is missing.
int CCellFX::Work(const unsigned char* cell) {
  unsigned char* work = work_.GetBuffer();
  const int bytes = bytesPerPixel_;
  std::vector<unsigned char> colour = ColourCell(bytes, colour_[2], colour_[1], colour_[0]);
  const unsigned char* frame = nullptr;
  // Modes 6 to 8 need a second frame. It is looked up before the work image is touched, and
  // without it Apply draws nothing.
  if (mode_ >= kCellFXModeFrameOver) {
    frame = FindFrame(frames_, frameId_);
    if (!frame) return 0;
  }
  auto pixel = [&](unsigned char* image, int x, int y) {
    // Rows follow each other without padding: at width 32 and 2 bytes per pixel, (3, 1) lies at
    // byte 2 * (3 + 32) = 70.
    return image + static_cast<size_t>(bytes) * (static_cast<size_t>(x) + static_cast<size_t>(y) * width_);
  };
  auto source = [&](const unsigned char* image, int x, int y) {
    return image + static_cast<size_t>(bytes) * (static_cast<size_t>(x) + static_cast<size_t>(y) * width_);
  };
  switch (mode_) {
    case kCellFXModeSilhouette:
      // Nothing to prepare, as the silhouette pass rewrites every pixel.
      return 1;
    case kCellFXModeDisc:
      return CBADrawCentredCircle(&work_);
    case kCellFXModeFill:
      return work_.FillPattern(colour.data(), bytes);
    case kCellFXModeDiagonals:
      std::memcpy(work, cell, frameSize_);
      work_.DrawLine(colour.data(), 0, 0, width_ - 1, height_ - 1);
      work_.DrawLine(colour.data(), width_ - 1, 0, 0, height_ - 1);
      return 1;
    case kCellFXModeDotGrid:
    case kCellFXModeFrameDots:
      std::memcpy(work, cell, frameSize_);
      // Starting at 1 in steps of 2 touches a quarter of an even-sized cell: 4 of the 16 pixels in
      // a 4 x 4 one.
      for (int y = 1; y < height_; y += 2)
        for (int x = 1; x < width_; x += 2) {
          if (mode_ == kCellFXModeDotGrid)
            std::memcpy(pixel(work, x, y), colour.data(), bytes);
          else if (!IsBlackPixel(source(frame, x, y), bytes))
            std::memcpy(pixel(work, x, y), source(frame, x, y), bytes);
        }
      return 1;
    case kCellFXModeFrameOver:
    case kCellFXModeCellOver: {
      // Both modes share one loop and differ only in which image lies on top; the lower one shows
      // through the upper one's black pixels.
      const unsigned char* under = mode_ == kCellFXModeFrameOver ? cell : frame;
      const unsigned char* over = mode_ == kCellFXModeFrameOver ? frame : cell;
      std::memcpy(work, under, frameSize_);
      for (int at = 0; at < frameSize_; at += bytes)
        if (!IsBlackPixel(over + at, bytes)) std::memcpy(work + at, over + at, bytes);
      return 1;
    }
    default:
      return 1;
  }
}

// Pixel by pixel, judged by the cell's own frame.
void CCellFX::Finish(int pass, const unsigned char* cell) {
  if (pass < kCellFXPassSilhouette || pass > kCellFXPassFigure) return;
  unsigned char* work = work_.GetBuffer();
  const int bytes = bytesPerPixel_;
  std::vector<unsigned char> black = ColourCell(bytes, 0, 0, 0), white = ColourCell(bytes, 255, 255, 255);
  for (int at = 0; at < frameSize_; at += bytes) {
    // Judged by the cell, not the work image, so the figure keeps its shape whatever Work painted.
    int drawn = !IsBlackPixel(cell + at, bytes);
    if (pass == kCellFXPassSilhouette)
      std::memcpy(work + at, drawn ? black.data() : white.data(), bytes);
    else if (pass == kCellFXPassBlackFigure && drawn)
      std::memcpy(work + at, black.data(), bytes);
    else if (pass == kCellFXPassFigure && drawn)
      std::memcpy(work + at, cell + at, bytes);
  }
}

int CCellFX::Apply(int col, int row) {
  if (!display_ || !work_.GetBuffer()) return 0;
  const unsigned char* cell = display_->GetCellFrame(col, row);
  if (!cell) return 0;
  // An unknown mode counts as success, though nothing is drawn.
  if (mode_ < kCellFXModeSilhouette || mode_ > kCellFXModeFrameDots) return 1;
  if (!Work(cell)) return 0;
  int pass = kCellFXPassOwn;
  for (const ModePass& own : kOwnPasses)
    if (own.mode == mode_) pass = own.pass;
  // A post mode replaces the mode's own pass instead of following it: a disc with pass 4 shows the
  // cell's own pixels over it, not a black figure.
  if (postMode_ != kCellFXPassOwn) pass = postMode_;
  Finish(pass, cell);
  return display_->DrawCellImage(work_.GetBuffer(), col, row);
}
