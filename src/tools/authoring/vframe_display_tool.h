// The vector frame display: a test picture of a first-person corridor made
// from the data set's vector frames (VFSET.dat), as VFDisplay.cfg sets it.
#pragma once

#include <memory>

#include "display/first_person/vframe.h"
#include "tools/authoring/vframe_display_config.h"

class CBArray;
class CVFRenderer;

class CVFDisplayTest {
 public:
  CVFDisplayTest();
  ~CVFDisplayTest();
  CVFDisplayTest(const CVFDisplayTest&) = delete;
  CVFDisplayTest& operator=(const CVFDisplayTest&) = delete;

  // Reads DATA<dataSet>\VFDisplay.cfg when it exists, draws the picture (or
  // each animation picture in turn) and shows it. depthShift moves every
  // depth, never below 0. 1 / 0.
  int Run(int dataSet, int depthShift);
  // The frame at a depth: each depth halves the scale and steps in by a
  // step that halves too. 1 / 0.
  int DrawAtDistance(VFrame* frame, int depth);
  // Paints the picture's window area black.
  void Clear();

  const CVFDisplayConfig& Config() const { return config_; }
  int Scale() const { return scale_; }

 private:
  int DrawByID(uint16_t id, int depth);
  int DrawPicture(CBArray* image, int picture);

  CVFDisplayConfig config_;
  int scale_ = 3;
  int stepX_ = 64, stepY_ = 32;
  CVFRenderer* renderer_ = nullptr;  // while a picture is made
};
