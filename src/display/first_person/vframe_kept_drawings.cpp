// CVFRenderer: the image calls a frame made, kept for each placement it was
// drawn at, and made again while the frame holds the same entities.
#include "display/first_person/vframe_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "display/first_person/vframe.h"
#include "framework/files/image_array.h"

namespace {

// The bytes of each entity type's record that its drawing depends on; -1
// for records that are not plain bytes (an image, a point list), whose
// frames are drawn anew each time.
struct NoRecord;
template <typename T>
constexpr int RecordBytes() {
  return sizeof(T);
}
template <>
constexpr int RecordBytes<NoRecord>() {
  return 0;
}
template <>
constexpr int RecordBytes<CBArray>() {
  return -1;
}
template <>
constexpr int RecordBytes<CVFPoints>() {
  return -1;
}
constexpr int kRecordBytes[] = {
    0,
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) RecordBytes<record>(),
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
};
constexpr uint16_t kRecordTypes = sizeof kRecordBytes / sizeof kRecordBytes[0];

// Hands each entity's type, whether its slot holds a record, and the
// record's bytes, part by part, to part(bytes, size), which may end the
// walk with false; false too for a record that is not plain bytes.
template <typename Part>
bool WalkEntities(const VFrame& frame, Part part) {
  for (int position = 1; position <= frame.GetSize(); ++position) {
    const uint16_t type = frame.GetTypeAt(position);
    const void* record = frame.GetAt(position);
    // Types past the list draw nothing: their records do not matter.
    const int bytes = type < kRecordTypes ? kRecordBytes[type] : 0;
    if (bytes < 0) return false;
    const bool present = record != nullptr;
    unsigned char head[sizeof type + sizeof present];
    std::memcpy(head, &type, sizeof type);
    std::memcpy(head + sizeof type, &present, sizeof present);
    if (!part(head, sizeof head)) return false;
    if (record && bytes > 0 && !part(record, static_cast<size_t>(bytes))) return false;
  }
  return true;
}

// The frame's entities written down, into *out.
bool DescribeEntities(const VFrame& frame, std::vector<unsigned char>* out) {
  out->clear();
  return WalkEntities(frame, [out](const void* bytes, size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    out->insert(out->end(), at, at + size);
    return true;
  });
}

// Whether the frame holds the entities written down.
bool HoldsEntities(const VFrame& frame, const std::vector<unsigned char>& written) {
  size_t at = 0;
  return WalkEntities(frame,
                      [&](const void* bytes, size_t size) {
                        if (written.size() - at < size || std::memcmp(written.data() + at, bytes, size) != 0)
                          return false;
                        at += size;
                        return true;
                      }) &&
         at == written.size();
}

}  // namespace

// One call into the image; a run of columns starts at columns + x1.
int CVFRenderer::RunCall(CBArray& target, const Call& call, const CCellColumn* columns) {
  switch (call.kind) {
    case Call::kColumns:
      target.FillColumns(call.colour, columns + call.x1, call.x2);
      return 1;
    case Call::kRows:
      return 0;  // made by Replay alone
    case Call::kLine:
      return target.DrawLineOffset(call.colour, call.x1, call.y1, call.x2, call.y2, call.truncate, call.factor);
    case Call::kBox:
      return target.FillRect(call.colour, call.x1, call.y1, call.x2, call.y2);
    case Call::kVFill:
      return target.LineFillVertical(call.colour, call.colour, call.x1, call.y1, call.x2, call.y2, call.mode,
                                     call.truncate);
    case Call::kHFill:
      return target.LineFillHorizontal(call.colour, call.colour, call.x1, call.y1, call.x2, call.y2, call.mode,
                                       call.truncate);
    case Call::kFillUntil:
      return target.FillColumnUntil(call.colour, call.colour, call.x1, call.y1, call.y2, call.mode);
  }
  return 0;
}

int CVFRenderer::Make(const Call& call, const CCellColumn* columns) {
  const int made = RunCall(*target_, call, columns);
  if (keeping_) {
    Call kept = call;
    if (call.kind == Call::kColumns) {
      // Written down each column, a wall's cells are a row apart in memory;
      // drawn again, they are written along the rows.
      const size_t first = keeping_->rows.size();
      AppendRowRuns(columns, call.x2, &keeping_->rows);
      kept.kind = Call::kRows;
      kept.x1 = static_cast<int>(first);
      kept.x2 = static_cast<int>(keeping_->rows.size() - first);
    }
    keeping_->calls.push_back(kept);
  }
  return made;
}

const CVFRenderer::Drawing* CVFRenderer::FindDrawing(VFrame* frame, int x, int y, float scaleX, float scaleY) {
  // Kept runs are written straight into the image: only into one of the size they were made for.
  int width = 0, height = 0;
  target_->GetSize(&width, &height, nullptr);
  if (width != width_ || height != height_ || !target_->GetBuffer()) return nullptr;
  auto found = kept_.find(frame);
  if (found == kept_.end()) return nullptr;
  KeptFrame& kept = found->second;
  // Scripts change frames between pictures, never during one.
  if (!inPicture_ || kept.checkedInPicture != picture_) {
    if (!HoldsEntities(*frame, kept.entities)) {
      ForgetDrawings(kept);
      keptEntityBytes_ -= kept.entities.size();
      kept_.erase(found);
      return nullptr;
    }
    if (inPicture_) kept.checkedInPicture = picture_;
  }
  for (const Drawing& drawing : kept.drawings)
    if (drawing.x == x && drawing.y == y && drawing.scaleX == scaleX && drawing.scaleY == scaleY) return &drawing;
  return nullptr;
}

void CVFRenderer::KeepDrawing(VFrame* frame, Drawing&& drawing) {
  const size_t calls = drawing.calls.size(), rows = drawing.rows.size();
  if (calls > kMaxKeptCalls || rows > kMaxKeptRows) return;
  if (keptCalls_ + calls > kMaxKeptCalls || keptRows_ + rows > kMaxKeptRows) ForgetAll();
  auto at = kept_.find(frame);
  // A frame already kept was found unchanged before it was drawn.
  if (at == kept_.end()) {
    if (!DescribeEntities(*frame, &entitiesNow_) || entitiesNow_.size() > kMaxKeptEntityBytes) return;
    if (kept_.size() >= kMaxKeptFrames || keptEntityBytes_ + entitiesNow_.size() > kMaxKeptEntityBytes) ForgetAll();
    at = kept_.try_emplace(frame).first;
    at->second.entities = entitiesNow_;
    at->second.checkedInPicture = inPicture_ ? picture_ : 0;
    keptEntityBytes_ += entitiesNow_.size();
  }
  KeptFrame& kept = at->second;
  if (kept.drawings.size() >= kMaxKeptDrawingsAFrame) ForgetDrawings(kept);
  keptCalls_ += calls;
  keptRows_ += rows;
  kept.drawings.push_back(std::move(drawing));
}

void CVFRenderer::ForgetDrawings(KeptFrame& kept) {
  for (const Drawing& drawing : kept.drawings) {
    keptCalls_ -= drawing.calls.size();
    keptRows_ -= drawing.rows.size();
  }
  kept.drawings.clear();
}

void CVFRenderer::ForgetAll() {
  kept_.clear();
  keptCalls_ = keptRows_ = keptEntityBytes_ = 0;
}

int CVFRenderer::Replay(const Drawing& drawing) {
  for (const Call& call : drawing.calls) {
    if (call.kind == Call::kRows)
      FillRowRuns(call.colour, drawing.rows.data() + call.x1, call.x2);
    else if (!RunCall(*target_, call, nullptr))
      return 0;
  }
  RestoreState(drawing.end);
  return 1;
}

void CVFRenderer::AppendRowRuns(const CCellColumn* columns, int count, std::vector<RowRun>* runs) {
  if (count <= 0) return;
  int left = columns[0].x, right = columns[0].x, top = columns[0].top, bottom = columns[0].bottom;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, columns[i].x), right = std::max(right, columns[i].x);
    top = std::min(top, columns[i].top), bottom = std::max(bottom, columns[i].bottom);
  }
  const size_t width = static_cast<size_t>(right - left + 1);
  std::vector<unsigned char> lit(width * static_cast<size_t>(bottom - top + 1));
  for (int i = 0; i < count; ++i)
    for (int y = columns[i].top; y <= columns[i].bottom; ++y)
      lit[static_cast<size_t>(y - top) * width + static_cast<size_t>(columns[i].x - left)] = 1;
  for (int y = top; y <= bottom; ++y) {
    const unsigned char* row = lit.data() + static_cast<size_t>(y - top) * width;
    for (size_t x = 0; x < width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const size_t from = x;
      while (x < width && row[x]) ++x;
      runs->push_back({y, left + static_cast<int>(from), left + static_cast<int>(x) - 1});
    }
  }
}

void CVFRenderer::FillRowRuns(const unsigned char* colour, const RowRun* runs, int count) {
  uint32_t value;
  std::memcpy(&value, colour, sizeof value);
  auto* pixels = reinterpret_cast<uint32_t*>(target_->GetBuffer());
  const size_t stride = static_cast<size_t>(width_);
  for (const RowRun* run = runs; run != runs + count; ++run) {
    uint32_t* row = pixels + static_cast<size_t>(run->y) * stride;
    std::fill(row + run->left, row + run->right + 1, value);
  }
}

CVFRenderer::EntityState CVFRenderer::SaveState() const {
  EntityState state;
  std::memcpy(state.colour, colour_, sizeof colour_);
  std::memcpy(state.colourKey, colourKey_, sizeof colourKey_);
  state.offsetX = offsetX_, state.offsetY = offsetY_;
  state.entityScaleX = entityScaleX_, state.entityScaleY = entityScaleY_;
  state.reverseX1 = reverseX1_, state.reverseX2 = reverseX2_, state.reverseY1 = reverseY1_, state.reverseY2 = reverseY2_;
  state.raX1 = raX1_, state.raY1 = raY1_, state.raX2 = raX2_, state.raY2 = raY2_;
  state.type = type_, state.debug = debug_;
  return state;
}

void CVFRenderer::RestoreState(const EntityState& state) {
  std::memcpy(colour_, state.colour, sizeof colour_);
  std::memcpy(colourKey_, state.colourKey, sizeof colourKey_);
  offsetX_ = state.offsetX, offsetY_ = state.offsetY;
  entityScaleX_ = state.entityScaleX, entityScaleY_ = state.entityScaleY;
  reverseX1_ = state.reverseX1, reverseX2_ = state.reverseX2, reverseY1_ = state.reverseY1, reverseY2_ = state.reverseY2;
  raX1_ = state.raX1, raY1_ = state.raY1, raX2_ = state.raX2, raY2_ = state.raY2;
  type_ = state.type, debug_ = state.debug;
  UpdateProjection();
}
