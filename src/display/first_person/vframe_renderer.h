// CVFRenderer: runs a VFrame's entities into a 32-bit image at a base
// position and scale. Coordinates are worked in single precision and
// truncated towards zero; every frame starts from the reset state, so state
// entities act only inside the frame that holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "display/first_person/vframe.h"
#include "framework/files/image_array.h"

class CVPIList;

class CVFRenderer {
 public:
  CVFRenderer();

  // Keeps the image and its size; 1 when it has pixels of 4 bytes (anything
  // else leaves no target).
  int SetTarget(CBArray* image);
  // Resolves FRAME and IMAGEREF (not owned); the file it was read from
  // names it when a picture's work runs out.
  void SetFrameSet(CVPIList* set, const char* fileName = "VFSET.dat");
  CVPIList* GetFrameSet() const { return frameSet_; }

  // A picture of many frames shares one budget of entity steps: FRAME
  // references can ask for more work than their depth suggests (a chain of
  // frames naming the next twice doubles it at every level). Between
  // BeginPicture and EndPicture the budget runs over every frame drawn;
  // outside them each frame drawn at depth 0 has a budget of its own. When
  // it is spent, the frame being drawn fails, and what follows is not
  // drawn; the message naming the file is printed once for the set.
  static constexpr long kPictureWorkBudget = 200000;
  void BeginPicture();
  void EndPicture();
  int WorkSpent() const { return workLeft_ < 0; }

  void Reset();
  void ResetPlacement();  // base (0, 0), scale (1, 1)
  void ResetState();      // everything else

  // 0 for no frame, depth kVFMaxDepth or more, or at the first entity that
  // cannot be drawn (what was drawn before stays).
  int DrawVFrame(VFrame* frame, int x, int y, float scaleX, float scaleY, int depth);
  // The frame with the ID from the frame set, at depth 0; 0 when it lacks it.
  int DrawVFrameByID(uint16_t id, int x, int y, float scaleX, float scaleY);
  // The PIXELS entity: a block per point; what falls outside is not drawn.
  int DrawPixels(const CVFPoints& points);

  // The four coordinates of a point entity as drawn.
  void ProjectLine(const CVFBox& box, int* x1, int* y1, int* x2, int* y2) const;
  // Where IMAGE, IMAGEREF and PPATBOX place their top-left corner.
  void GetOrigin(int* x, int* y) const;

 private:
  friend struct CVFEntityOps;

  int DrawEntities(VFrame* frame, int depth);
  // The sums and scales of ProjectLine, worked out again whenever the
  // placement or a state entity changes them instead of for every point.
  void UpdateProjection();
  // Upright lines met one after another share the colour and are drawn
  // together, a band of rows at a time, before the next other entity.
  int QueueColumn(int x, int y1, int y2);
  void FlushColumns();

  CBArray* target_ = nullptr;
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
  unsigned char colour_[4] = {};  // blue, green, red, spare
  unsigned char colourKey_[4] = {};
  int baseX_ = 0, baseY_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  int offsetX_ = 0, offsetY_ = 0;
  float entityScaleX_ = 1.0f, entityScaleY_ = 1.0f;
  uint8_t reverseX1_ = 0, reverseX2_ = 0, reverseY1_ = 0, reverseY2_ = 0;
  float raX1_ = 0.0f, raY1_ = 0.0f, raX2_ = 0.0f, raY2_ = 0.0f;
  uint8_t type_ = 0;
  uint8_t debug_ = 0;
  struct Projection {
    float sumX1, sumY1, sumX2, sumY2;  // base + OFFSET + RA of each coordinate
    float scaleX, scaleY;              // the frame's scale times SCALE
  } projection_ = {};
  CVPIList* frameSet_ = nullptr;
  const char* frameSetFile_ = "VFSET.dat";
  bool inPicture_ = false;
  bool toldWorkSpent_ = false;
  long workLeft_ = kPictureWorkBudget;
  std::vector<CCellColumn> columns_;  // the upright lines waiting to be drawn
};
