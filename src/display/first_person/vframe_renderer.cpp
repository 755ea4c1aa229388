// CVFRenderer: the entity table and the projection of coordinates.
#include "display/first_person/vframe_renderer.h"

#include <cstring>
#include <utility>

#include "display/first_person/vframe.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"

namespace {

// How many entities ahead of the one drawn the records are fetched.
constexpr int kPrefetchAhead = 8;

// Far outside any image, yet safe to add a position to.
constexpr int kFarAway = 1000000000;

// Truncation towards zero; values beyond the int range (and NaN) end up far
// outside the image instead of overflowing.
int Trunc(float value) {
  // The test is negated so that NaN, for which any comparison is false, is caught here; converting
  // it to int would be undefined.
  if (!(value > -1e9f)) return -kFarAway;
  if (value > 1e9f) return kFarAway;
  return static_cast<int>(value);
}

// Brings a sum of two ints, made in long long, back into the range Trunc keeps to: a base of
// 2000000000 plus 1000000000 does not fit an int and becomes 1000000000.
int Clamp(long long value) {
  if (value < -kFarAway) return -kFarAway;
  if (value > kFarAway) return kFarAway;
  return static_cast<int>(value);
}

// What a handler is told about the entity it draws. DrawEntities has already turned away a null
// record, so handlers cast it unchecked to the type of their row. Position counts from 1, depth
// lets FRAME go one level deeper, and frame is where an IMAGEREF with frame id 0 looks.
struct Step {
  const void* record;
  int position;
  int depth;
  VFrame* frame;
};


}  // namespace

// Inline in this file, the only one that projects: a wall is hundreds of lines.
inline void CVFRenderer::ProjectLine(const CVFBox& box, int* x1, int* y1, int* x2, int* y2) const {
  // Truncates first and mirrors afterwards. With sum 10, scale 0.5 and value 7 the product sum is
  // 13.5, so the cell is 13; reversed in an image 320 wide it is 320 - 1 - 13 = 306. Trunc's bound
  // leaves room for the subtraction within an int.
  auto project = [](float sum, float scale, int value, int reverse, int size) {
    int at = Trunc(sum + scale * static_cast<float>(value));
    return reverse ? size - 1 - at : at;
  };
  // These scales and sums are only as fresh as the last UpdateProjection, while the reverse flags
  // are read directly from the renderer.
  const Projection& p = projection_;
  *x1 = project(p.sumX1, p.scaleX, box.x1, reverseX1_, width_);
  *y1 = project(p.sumY1, p.scaleY, box.y1, reverseY1_, height_);
  *x2 = project(p.sumX2, p.scaleX, box.x2, reverseX2_, width_);
  *y2 = project(p.sumY2, p.scaleY, box.y2, reverseY2_, height_);
}

// Returns 1 when the column is taken into the queue and 0 when the caller must draw the line
// itself. The queue holds no colour: FlushColumns fills it all in the colour current at that
// moment, so it has to be flushed before the colour changes.
inline int CVFRenderer::QueueColumn(int x, int y1, int y2) {
  // What DrawLine fills as one run (both ends inside); anything else it
  // draws, or refuses, itself.
  if (x < 0 || x >= width_ || y1 < 0 || y1 >= height_ || y2 < 0 || y2 >= height_) return 0;
  if (width_ >= (1 << 23) || height_ >= (1 << 23)) return 0;
  const int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  // Drawn smaller, neighbouring lines fall on one column: one run of the
  // same cells covers both when they meet.
  if (!columns_.empty()) {
    CCellColumn& last = columns_.back();
    // Runs that overlap or touch are joined: 10..20 and 21..30 become 10..30, while 22..30 stays
    // apart because row 21 is not lit. Only the last queued run is looked at, so lines that meet
    // but are not neighbours in the frame stay separate. The additions cannot overflow, since both
    // runs lie inside the image.
    if (last.x == x && top <= last.bottom + 1 && bottom + 1 >= last.top) {
      if (top < last.top) last.top = top;
      if (bottom > last.bottom) last.bottom = bottom;
      return 1;
    }
  }
  columns_.push_back({x, top, bottom});
  return 1;
}

// The drawing and state changes of each entity type.
struct CVFEntityOps {
  using Handler = int (*)(CVFRenderer&, const Step&);

  static float TotalScaleX(const CVFRenderer& r) { return r.scaleX_ * r.entityScaleX_; }
  static float TotalScaleY(const CVFRenderer& r) { return r.scaleY_ * r.entityScaleY_; }
  // Base plus OFFSET plus an RA value: the sum a coordinate's product is added to.
  static float OffsetSum(int base, int offset, float ra) {
    // Base and offset are added in long long because their sum may exceed an int; the conversion
    // to float comes after.
    return static_cast<float>(static_cast<long long>(base) + offset) + ra;
  }

  // Repeats the arithmetic of ProjectLine in parts: value 7 at scale 0.5 shows the product 3.5
  // beside the sum it is added to, then the base, offset and RA value that make up that sum.
  static void PrintCoordinate(const char* name, int value, float scale, float sum, int base, int offset,
                              float ra, int reverse) {
    TDPrint("%s: %d * %g (%g) + %g  ", name, value, scale, scale * static_cast<float>(value), sum);
    TDPrintLine("OS: %d + %d + %g  R: %d", base, offset, ra, reverse);
  }

  // Projects the box the same way Line does just afterwards, so the TP figures are the end points
  // that get drawn, mirroring included.
  static void PrintLineTrace(const CVFRenderer& r, const CVFBox& box, int position) {
    int x1, y1, x2, y2;
    r.ProjectLine(box, &x1, &y1, &x2, &y2);
    float sx = TotalScaleX(r), sy = TotalScaleY(r);
    TDPrintLine("*** LINE:  E#%d  TP: %d %d %d %d", position, x1, y1, x2, y2);
    PrintCoordinate("x1", box.x1, sx, OffsetSum(r.baseX_, r.offsetX_, r.raX1_), r.baseX_, r.offsetX_, r.raX1_,
                    r.reverseX1_);
    PrintCoordinate("y1", box.y1, sy, OffsetSum(r.baseY_, r.offsetY_, r.raY1_), r.baseY_, r.offsetY_, r.raY1_,
                    r.reverseY1_);
    PrintCoordinate("x2", box.x2, sx, OffsetSum(r.baseX_, r.offsetX_, r.raX2_), r.baseX_, r.offsetX_, r.raX2_,
                    r.reverseX2_);
    PrintCoordinate("y2", box.y2, sy, OffsetSum(r.baseY_, r.offsetY_, r.raY2_), r.baseY_, r.offsetY_, r.raY2_,
                    r.reverseY2_);
  }

  // The two lines for the ends share the total scale; their TOS figures differ only by the RA
  // value of that end.
  static void PrintAxis(const char* axis, int base, float scale, float entityScale, int offset, float ra1,
                        int reverse1, float ra2, int reverse2) {
    TDPrintLine("%s: ST %d  SC %g  ESC %g  OS %d  EOS %d", axis, base, scale, entityScale, base, offset);
    TDPrintLine("%s1: TSC %g  TOS %g  RA %g  RV %d", axis, scale * entityScale, OffsetSum(base, offset, ra1), ra1,
                reverse1);
    TDPrintLine("%s2: TSC %g  TOS %g  RA %g  RV %d", axis, scale * entityScale, OffsetSum(base, offset, ra2), ra2,
                reverse2);
  }

  // The one handler DrawEntities calls without flushing first, so that successive vertical lines
  // can gather in the queue. It must therefore flush by itself before a line that cannot be
  // queued, or the earlier columns would be painted over it.
  static int Line(CVFRenderer& r, const Step& step) {
    const auto& box = *static_cast<const CVFBox*>(step.record);
    // DBGON traces one line only: the flag is cleared by the first LINE drawn after it.
    if (r.debug_) {
      PrintLineTrace(r, box, step.position);
      r.debug_ = 0;
    }
    int x1, y1, x2, y2;
    r.ProjectLine(box, &x1, &y1, &x2, &y2);
    // The test is on projected coordinates, so a slanted line can qualify too: x 10 and 11 at
    // scale 0.5 and sum 0 both land on column 5.
    if (x1 == x2 && r.QueueColumn(x1, y1, y2)) return 1;
    r.FlushColumns();
    return r.Make(MakeCall(r, CVFRenderer::Call::kLine, x1, y1, x2, y2, 0, r.type_ == 1 ? 1 : 0));
  }

  // A call in the current colour.
  static CVFRenderer::Call MakeCall(const CVFRenderer& r, CVFRenderer::Call::Kind kind, int x1, int y1, int x2,
                                    int y2, int mode = 0, int truncate = 0, float factor = 0.0f) {
    // The colour is copied into the call, so a call that is kept repeats in its own colour
    // whatever COLOR entities follow it.
    CVFRenderer::Call call{kind, {}, x1, y1, x2, y2, mode, truncate, factor};
    std::memcpy(call.colour, r.colour_, sizeof call.colour);
    return call;
  }

  // An image is placed by GetOrigin, not ProjectLine, so REV does not affect it; TYPE 1 is what
  // mirrors it. RunCall has no kind for a blit, so a frame with one cannot be replayed from its
  // calls.
  static int BlitImage(CVFRenderer& r, const CBArray& image) {
    r.NotKept();
    int x, y;
    r.GetOrigin(&x, &y);
    float fx = TotalScaleX(r), fy = TotalScaleY(r);
    if (r.type_ == 1) return r.target_->BlitScaledMirror(image, x, y, fx, fy, r.colourKey_, 1);
    return r.target_->BlitScaled(image, x, y, fx, fy, r.colourKey_);
  }

  static int Image(CVFRenderer& r, const Step& step) {
    return BlitImage(r, *static_cast<const CBArray*>(step.record));
  }

  static int ImageRef(CVFRenderer& r, const Step& step) {
    // The image may belong to another frame, and HoldsEntities compares only the records of the
    // frame being drawn, so a change to that image would go unnoticed in a kept drawing.
    r.NotKept();
    const auto& ref = *static_cast<const CVFImageRef*>(step.record);
    VFrame* frame = step.frame;
    if (ref.frameId != 0) frame = FindVFrame(r.frameSet_, ref.frameId);
    // The position comes from the record and may name any entity; only the type check makes the
    // cast to CBArray below valid.
    if (!frame || frame->GetTypeAt(ref.position) != kVFImage || !frame->GetAt(ref.position)) return 0;
    return BlitImage(r, *static_cast<const CBArray*>(frame->GetAt(ref.position)));
  }

  // TYPE carries two choices in one number: 1 fills towards the start, 2 truncates, 3 does both,
  // and other values do neither.
  static int Fill(CVFRenderer& r, const Step& step, bool vertical) {
    int x1, y1, x2, y2;
    r.ProjectLine(*static_cast<const CVFBox*>(step.record), &x1, &y1, &x2, &y2);
    int towardsStart = r.type_ == 1 || r.type_ == 3;
    int truncate = r.type_ == 2 || r.type_ == 3;
    return r.Make(MakeCall(r, vertical ? CVFRenderer::Call::kVFill : CVFRenderer::Call::kHFill, x1, y1, x2, y2,
                           towardsStart, truncate));
  }
  static int VFill(CVFRenderer& r, const Step& step) { return Fill(r, step, true); }
  static int HFill(CVFRenderer& r, const Step& step) { return Fill(r, step, false); }

  // The record has a single x, so it is given to both ends of the box and the second result is
  // dropped. The column thus follows the first end's RA value and reverse flag. Modes other than 1
  // and 2 count as 0.
  static int HFillFVL(CVFRenderer& r, const Step& step) {
    const auto& column = *static_cast<const CVFHLine*>(step.record);
    CVFBox box;
    box.Set(column.x, column.y1, column.x, column.y2);
    int x, y1, unused, y2;
    r.ProjectLine(box, &x, &y1, &unused, &y2);
    int side = column.mode == 1 ? 1 : column.mode == 2 ? 2 : 0;
    return r.Make(MakeCall(r, CVFRenderer::Call::kFillUntil, x, y1, x, y2, side));
  }

  static int Box(CVFRenderer& r, const Step& step) {
    int x1, y1, x2, y2;
    r.ProjectLine(*static_cast<const CVFBox*>(step.record), &x1, &y1, &x2, &y2);
    return r.Make(MakeCall(r, CVFRenderer::Call::kBox, x1, y1, x2, y2));
  }

  static int Frame(CVFRenderer& r, const Step& step) {
    r.NotKept();
    VFrame* frame = FindVFrame(r.frameSet_, *static_cast<const uint16_t*>(step.record));
    if (!frame) return 0;
    // The nested frame gets this frame's base and scale, but not its OFFSET or SCALE. They are
    // passed by value, which matters because DrawVFrame resets the members before setting them
    // again. A failure inside, such as reaching the depth limit, ends this frame as well.
    int result = r.DrawVFrame(frame, r.baseX_, r.baseY_, r.scaleX_, r.scaleY_, step.depth + 1);
    // The entity state from before FRAME is not brought back: what follows starts from the
    // defaults, so it needs its own COLOR, OFFSET and so on.
    r.ResetState();
    return result;
  }

  static int Color(CVFRenderer& r, const Step& step) {
    const auto& colour = *static_cast<const CVFColor*>(step.record);
    r.colour_[0] = colour.blue;
    r.colour_[1] = colour.green;
    r.colour_[2] = colour.red;
    r.colour_[3] = 0;
    return 1;
  }

  // Sets all four flags at once, so a REV without a flag clears that flag. No UpdateProjection is
  // needed, because the projection holds only scales and sums.
  static int Rev(CVFRenderer& r, const Step& step) {
    uint8_t flags = *static_cast<const uint8_t*>(step.record);
    r.reverseX1_ = (flags & kVFRevX1) ? 1 : 0;
    r.reverseY1_ = (flags & kVFRevY1) ? 1 : 0;
    r.reverseX2_ = (flags & kVFRevX2) ? 1 : 0;
    r.reverseY2_ = (flags & kVFRevY2) ? 1 : 0;
    return 1;
  }

  // Replaces the earlier SCALE instead of multiplying with it: two of 0.5 in a row still give 0.5,
  // which is then multiplied by the frame's scale.
  static int Scale(CVFRenderer& r, const Step& step) {
    const auto& scale = *static_cast<const CVFScale*>(step.record);
    r.entityScaleX_ = scale.x;
    r.entityScaleY_ = scale.y;
    r.UpdateProjection();
    return 1;
  }

  // Lines and boxes move by the offset as it stands, while GetOrigin and DrawPixels multiply it by
  // the frame's scale: at scale 0.5 an offset of 10 moves a line by 10 cells and an image by 5.
  static int Offset(CVFRenderer& r, const Step& step) {
    const auto& offset = *static_cast<const CVFOffset*>(step.record);
    r.offsetX_ = offset.x;
    r.offsetY_ = offset.y;
    r.UpdateProjection();
    return 1;
  }

  // RA moves the coordinates only when the frame is drawn at another scale.
  static int RA(CVFRenderer& r, const Step& step) {
    const auto& ra = *static_cast<const CVFScale*>(step.record);
    // Sets both ends, so an RA2 meant to give the second end a value of its own has to come after
    // RA. The axes are judged separately.
    if (r.scaleX_ != 1.0f) r.raX1_ = r.raX2_ = ra.x;
    if (r.scaleY_ != 1.0f) r.raY1_ = r.raY2_ = ra.y;
    r.UpdateProjection();
    return 1;
  }

  static int RA2(CVFRenderer& r, const Step& step) {
    const auto& ra = *static_cast<const CVFScale*>(step.record);
    if (r.scaleX_ != 1.0f) r.raX2_ = ra.x;
    if (r.scaleY_ != 1.0f) r.raY2_ = ra.y;
    r.UpdateProjection();
    return 1;
  }

  // The number is read differently by lines, images and fills, and holds until the next TYPE or a
  // state reset.
  static int Type(CVFRenderer& r, const Step& step) {
    r.type_ = *static_cast<const uint8_t*>(step.record);
    return 1;
  }

  static int Pixels(CVFRenderer& r, const Step& step) {
    r.NotKept();
    return r.DrawPixels(*static_cast<const CVFPoints*>(step.record));
  }

  // Takes truncation and factor from its own record, not from TYPE, and goes out as a line call
  // even when vertical.
  static int CLine(CVFRenderer& r, const Step& step) {
    const auto& line = *static_cast<const CVFCLine*>(step.record);
    CVFBox box;
    box.Set(line.x1, line.y1, line.x2, line.y2);
    int x1, y1, x2, y2;
    r.ProjectLine(box, &x1, &y1, &x2, &y2);
    return r.Make(MakeCall(r, CVFRenderer::Call::kLine, x1, y1, x2, y2, 0, line.truncate, line.factor));
  }

  static int PatBox(CVFRenderer& r, const Step& step) {
    r.NotKept();
    const auto& box = *static_cast<const CVFPatBox*>(step.record);
    int x, y;
    r.GetOrigin(&x, &y);
    // The fast grid ignores the scales for its size and steps; its origin still depends on the
    // frame's scale through GetOrigin.
    if (box.flags & kVFPatFast)
      return r.target_->DotGrid(x, y, box.width, box.height, r.colour_, box.stepX, box.stepY, box.skipX,
                                box.skipY);
    return r.target_->DotGridScaled(x, y, box.width, box.height, r.colour_, box.stepX, box.stepY, box.skipX,
                                    box.skipY, TotalScaleX(r), TotalScaleY(r));
  }

  static int DbgOn(CVFRenderer& r, const Step&) {
    // Replay repeats image calls only, so a kept drawing would leave out the trace; the same holds
    // for DBG.
    r.NotKept();
    r.debug_ = 1;
    return 1;
  }

  static int Dbg(CVFRenderer& r, const Step& step) {
    r.NotKept();
    TDPrintLine("*** DBG: E#%d", step.position);
    PrintAxis("X", r.baseX_, r.scaleX_, r.entityScaleX_, r.offsetX_, r.raX1_, r.reverseX1_, r.raX2_, r.reverseX2_);
    PrintAxis("Y", r.baseY_, r.scaleY_, r.entityScaleY_, r.offsetY_, r.raY1_, r.reverseY1_, r.raY2_, r.reverseY2_);
    return 1;
  }

  // Unlike None, this still passes through the record check and the column flush in DrawEntities.
  static int Nothing(CVFRenderer&, const Step&) { return 1; }

  // Indexed by entity type, from the draw column of each row; code 0 is no
  // entity. The conditional entities (CSCALE, CELSE, CEND) are None: the
  // frame loop works them itself.
  static constexpr Handler None = nullptr;
  static constexpr Handler kHandlers[] = {
      None,
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) draw,
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
  };
  static constexpr uint16_t kHandlerCount = sizeof kHandlers / sizeof kHandlers[0];
};

CVFRenderer::CVFRenderer() {
  Reset();
  columns_.reserve(256);
}

// The old target is dropped before the checks, so a refused image leaves the renderer without one
// and DrawVFrame then returns 0. The pointer is stored as it is: the image must outlive its use
// here.
int CVFRenderer::SetTarget(CBArray* image) {
  // What was kept was drawn for the old target's size.
  ForgetAll();
  target_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = bytesPerPixel_ = 0;
  if (!image || !image->GetBuffer()) return 0;
  int width, height, bytesPerPixel;
  image->GetSize(&width, &height, &bytesPerPixel);
  // The colour cells handed to the image operations are 4 bytes.
  if (bytesPerPixel != 4) return 0;
  target_ = image;
  pixels_ = image->GetBuffer();
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytesPerPixel;
  return 1;
}

void CVFRenderer::Reset() {
  ResetPlacement();
  ResetState();
}

void CVFRenderer::ResetPlacement() {
  baseX_ = baseY_ = 0;
  scaleX_ = scaleY_ = 1.0f;
  UpdateProjection();
}

// Leaves the base and the frame's scale alone, which Frame relies on to go on at the same
// placement after a nested frame.
void CVFRenderer::ResetState() {
  colour_[0] = colour_[1] = colour_[2] = 255;
  colour_[3] = 0;
  colourKey_[0] = colourKey_[1] = colourKey_[2] = colourKey_[3] = 0;
  offsetX_ = offsetY_ = 0;
  entityScaleX_ = entityScaleY_ = 1.0f;
  reverseX1_ = reverseX2_ = reverseY1_ = reverseY2_ = 0;
  raX1_ = raY1_ = raX2_ = raY2_ = 0.0f;
  type_ = 0;
  debug_ = 0;
  UpdateProjection();
}

// Has to run after any change to the base, the scales, the offset or the RA values; otherwise
// ProjectLine goes on using the old ones. Keeping the results spares working them out again for
// each line.
void CVFRenderer::UpdateProjection() {
  projection_.scaleX = CVFEntityOps::TotalScaleX(*this);
  projection_.scaleY = CVFEntityOps::TotalScaleY(*this);
  projection_.sumX1 = CVFEntityOps::OffsetSum(baseX_, offsetX_, raX1_);
  projection_.sumY1 = CVFEntityOps::OffsetSum(baseY_, offsetY_, raY1_);
  projection_.sumX2 = CVFEntityOps::OffsetSum(baseX_, offsetX_, raX2_);
  projection_.sumY2 = CVFEntityOps::OffsetSum(baseY_, offsetY_, raY2_);
}

void CVFRenderer::GetOrigin(int* x, int* y) const {
  *x = Clamp(static_cast<long long>(baseX_) + Trunc(scaleX_ * static_cast<float>(offsetX_) + raX1_));
  *y = Clamp(static_cast<long long>(baseY_) + Trunc(scaleY_ * static_cast<float>(offsetY_) + raY1_));
}

int CVFRenderer::DrawPixels(const CVFPoints& points) {
  if (!target_) return 0;
  // A point becomes a block that grows with the scale but never vanishes: 2.5 gives 2 cells and
  // 0.5 gives 1, with no RA value.
  int blockWidth = Trunc(scaleX_ * entityScaleX_ + raX1_);
  int blockHeight = Trunc(scaleY_ * entityScaleY_ + raY1_);
  if (blockWidth < 1) blockWidth = 1;
  if (blockHeight < 1) blockHeight = 1;
  long long originX = static_cast<long long>(baseX_) + Trunc(raX1_ + scaleX_ * static_cast<float>(offsetX_));
  long long originY = static_cast<long long>(baseY_) + Trunc(raY1_ + scaleY_ * static_cast<float>(offsetY_));
  const int16_t* values = points.GetValues();
  // Values come in x, y pairs; an odd one left at the end is ignored.
  for (int i = 0; i + 1 < points.GetCount(); i += 2) {
    long long left = originX + Trunc(static_cast<float>(values[i]) * scaleX_ * entityScaleX_ + raX1_);
    long long top = originY + Trunc(static_cast<float>(values[i + 1]) * scaleY_ * entityScaleY_ + raY1_);
    long long right = left + blockWidth, bottom = top + blockHeight;
    // Clipping before the loops keeps a huge or distant block from costing more than the image's
    // own cells. One wholly outside leaves an empty range: left 400 in a width of 320 has right
    // cut to 320.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > width_) right = width_;
    if (bottom > height_) bottom = height_;
    for (long long y = top; y < bottom; ++y)
      for (long long x = left; x < right; ++x) target_->SetCell(colour_, static_cast<int>(x), static_cast<int>(y));
  }
  return 1;
}

void CVFRenderer::SetFrameSet(CVPIList* set, const char* fileName) {
  frameSet_ = set;
  frameSetFile_ = fileName ? fileName : "";
  toldWorkSpent_ = false;
}

// Until EndPicture, the frames drawn share one work budget, and the new picture number makes
// FindDrawing compare a kept frame's entities once more, then trust that result. Frames must not
// be changed in between.
void CVFRenderer::BeginPicture() {
  inPicture_ = true;
  ++picture_;
  workLeft_ = kPictureWorkBudget;
}

void CVFRenderer::EndPicture() { inPicture_ = false; }

int CVFRenderer::DrawVFrame(VFrame* frame, int x, int y, float scaleX, float scaleY, int depth) {
  if (depth >= kVFMaxDepth || depth < 0 || !frame) return 0;
  // Outside a picture each outermost frame gets a full budget; nested ones draw on what is left of
  // it, so frames that include each other many times still come to an end.
  if (depth == 0 && !inPicture_) workLeft_ = kPictureWorkBudget;
  if (workLeft_ < 0) return 0;
  Reset();
  baseX_ = x;
  baseY_ = y;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  UpdateProjection();
  if (!target_) return 0;
  // Drawn before at this placement from the same entities: the same calls
  // again, when the picture's work left allows every step of them.
  if (const Drawing* drawn = FindDrawing(frame, x, y, scaleX, scaleY); drawn && drawn->work <= workLeft_) {
    // A replay is charged what the first drawing cost, so the budget runs out at the same point
    // whether or not drawings were kept.
    workLeft_ -= drawn->work;
    return Replay(*drawn);
  }
  // A nested frame is kept on its own; the frame around it is not.
  const bool keep = keeping_ == nullptr;
  if (keep) {
    scratch_.calls.clear();
    scratch_.rows.clear();
    keeping_ = &scratch_;
  }
  const long workBefore = workLeft_;
  int result = DrawEntities(frame, depth);
  // Must come before the state is saved and the drawing kept, or the last columns would be missing
  // from it. It also empties the queue when drawing failed, so nothing spills into the next frame.
  FlushColumns();
  if (keep) {
    // Drawings cut short are not kept, nor those during which keeping_ was turned away from
    // scratch_, as happens around a nested frame.
    if (result && keeping_ == &scratch_) {
      scratch_.x = x, scratch_.y = y, scratch_.scaleX = scaleX, scratch_.scaleY = scaleY;
      scratch_.work = workBefore - workLeft_;
      scratch_.end = SaveState();
      KeepDrawing(frame, std::move(scratch_));
    }
    keeping_ = nullptr;
  }
  return result;
}

// For this kind of call x1 is the first index into the columns and x2 their number, not
// coordinates.
void CVFRenderer::FlushColumns() {
  if (columns_.empty()) return;
  Call call = CVFEntityOps::MakeCall(*this, Call::kColumns, 0, 0, static_cast<int>(columns_.size()), 0);
  Make(call, columns_.data());
  columns_.clear();
}


int CVFRenderer::DrawEntities(VFrame* frame, int depth) {
  const float scaleX = scaleX_, scaleY = scaleY_;
  // 0 draws; 1 passes over up to CELSE or CEND; 2 up to CEND.
  int skip = 0;
  for (int position = 1; position <= frame->GetSize(); ++position) {
    // Entities that are skipped cost a unit too, as the count comes before the skip test.
    if (--workLeft_ < 0) {
      if (!toldWorkSpent_)
        TDPrintLine("ERROR (DrawVFrame): The frames of %s ask for more than one picture's work; the rest is not drawn",
                    frameSetFile_);
      toldWorkSpent_ = true;
      return 0;
    }
    uint16_t type = frame->GetTypeAt(position);
    const void* record = frame->GetAt(position);
    // Each entity's record is a block of its own: the ones a few ahead are
    // fetched while this one is drawn, or a wall waits on memory line by line.
    if (const void* ahead = frame->GetAt(position + kPrefetchAhead)) __builtin_prefetch(ahead);
    // Conditions are not counted in levels: a CSCALE met while skipping is passed over like any
    // other entity, and the next CEND ends the skip.
    if (skip) {
      if (type == kVFCEnd)
        skip = 0;
      else if (type == kVFCElse && skip == 1)
        skip = 0;
      continue;
    }
    if (type == kVFCScale) {
      if (!record) return 0;
      const auto& least = *static_cast<const CVFScale*>(record);
      // Compares the frame's scale, not that of SCALE entities, and both axes must reach the
      // least. For 0.5 and 0.5, a frame at 0.75 by 0.75 draws up to CELSE; one at 0.75 by 0.25
      // draws from CELSE on.
      skip = scaleX >= least.x && scaleY >= least.y ? 0 : 1;
      continue;
    }
    if (type == kVFCElse) {
      // Reached only while drawing, which means the part before CELSE was drawn and the rest up to
      // CEND must not be.
      skip = 2;
      continue;
    }
    if (type == kVFLine) {
      // Most of a wall is lines: called straight, not through the table.
      if (!record || !CVFEntityOps::Line(*this, Step{record, position, depth, frame})) return 0;
      continue;
    }
    // Types without a handler, such as a CEND met while drawing or a code past the list, are
    // passed over without failing the frame.
    if (type >= CVFEntityOps::kHandlerCount || !CVFEntityOps::kHandlers[type]) continue;
    if (!record) return 0;
    // Queued columns go out before the handler runs: a COLOR would otherwise recolour them, and a
    // box would end up beneath lines that come before it.
    FlushColumns();
    if (!CVFEntityOps::kHandlers[type](*this, Step{record, position, depth, frame})) return 0;
  }
  return 1;
}

int CVFRenderer::DrawVFrameByID(uint16_t id, int x, int y, float scaleX, float scaleY) {
  VFrame* frame = FindVFrame(frameSet_, id);
  if (!frame) return 0;
  return DrawVFrame(frame, x, y, scaleX, scaleY, 0);
}
