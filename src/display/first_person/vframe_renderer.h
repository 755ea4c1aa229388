// CVFRenderer: runs a VFrame's entities into a 32-bit image at a base
// position and scale. Coordinates are worked in single precision and
// truncated towards zero; every frame starts from the reset state, so state
// entities act only inside the frame that holds them.
//
// A frame of lines, boxes, fills and state entities alone draws the same
// calls into the image each time it is drawn at one placement: those calls
// are kept, with a copy of the frame's entities, and made again while the
// frame still holds the same entities (checked once a picture).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "display/first_person/vframe.h"
#include "framework/files/image_array.h"

class CVPIList;

class CVFRenderer {
 public:
  CVFRenderer();

  // Keeps the image and its size; 1 when it has pixels of 4 bytes (anything
  // else leaves no target). The kept drawings are dropped.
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

  // One call into the target image, as an entity made it.
  struct Call {
    // kRows: a kColumns call as it is kept, the same cells a row at a time.
    enum Kind : uint8_t { kColumns, kRows, kLine, kBox, kVFill, kHFill, kFillUntil } kind;
    unsigned char colour[4];
    int x1, y1, x2, y2;  // kColumns, kRows: the first column or run and their count
    int mode, truncate;  // a fill's direction or side, and truncation
    float factor;
  };
  // What the entities leave set when the frame ends.
  struct EntityState {
    unsigned char colour[4], colourKey[4];
    int offsetX, offsetY;
    float entityScaleX, entityScaleY;
    uint8_t reverseX1, reverseX2, reverseY1, reverseY2;
    float raX1, raY1, raX2, raY2;
    uint8_t type, debug;
  };
  // The cells from left to right of row y.
  struct RowRun {
    int y, left, right;
  };
  // The calls of one frame drawn at one placement.
  struct Drawing {
    int x, y;
    float scaleX, scaleY;
    long work;  // the entity steps it took
    std::vector<Call> calls;
    std::vector<RowRun> rows;
    EntityState end;
  };
  struct KeptFrame {
    std::vector<unsigned char> entities;  // each entity's type and record, as drawn
    unsigned long checkedInPicture = 0;
    std::vector<Drawing> drawings;
  };
  // How much is kept at most, over all frames: calls, row runs, frames and
  // the bytes of their entities; and placements of one frame.
  static constexpr size_t kMaxKeptCalls = 1 << 15, kMaxKeptRows = 1 << 16;
  static constexpr size_t kMaxKeptFrames = 1024, kMaxKeptEntityBytes = 1 << 22;
  static constexpr size_t kMaxKeptDrawingsAFrame = 64;

  int DrawEntities(VFrame* frame, int depth);
  // Makes the call, and keeps it when a frame's drawing is being kept.
  int Make(const Call& call, const CCellColumn* columns = nullptr);
  // One call into the image; a run of columns starts at columns + x1.
  static int RunCall(CBArray& target, const Call& call, const CCellColumn* columns);
  // The cells of the columns, which lie inside the image, as runs along its rows.
  static void AppendRowRuns(const CCellColumn* columns, int count, std::vector<RowRun>* runs);
  void FillRowRuns(const unsigned char* colour, const RowRun* runs, int count);
  // The frame's entities can draw something not kept (an image, a nested frame, a trace).
  void NotKept() { keeping_ = nullptr; }
  const Drawing* FindDrawing(VFrame* frame, int x, int y, float scaleX, float scaleY);
  void KeepDrawing(VFrame* frame, Drawing&& drawing);
  void ForgetDrawings(KeptFrame& kept);
  void ForgetAll();
  int Replay(const Drawing& drawing);
  EntityState SaveState() const;
  void RestoreState(const EntityState& state);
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
  unsigned long picture_ = 0;          // counts the pictures begun
  Drawing* keeping_ = nullptr;         // the drawing being kept, if any
  Drawing scratch_;
  std::vector<unsigned char> entitiesNow_;  // a frame's entities written down as it is kept
  std::unordered_map<const VFrame*, KeptFrame> kept_;
  size_t keptCalls_ = 0, keptRows_ = 0, keptEntityBytes_ = 0;
};
