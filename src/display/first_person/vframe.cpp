// Vector-frame records, their copies and frees by entity type, and the
// operations on frames and frame sets that the scripts use.
#include "display/first_person/vframe.h"

#include <cstring>
#include <iterator>
#include <new>

#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"

namespace {

// Copies and frees entity records through a table indexed by entity type, and builds the frame and
// set operations on top of it. CopyVFRecord and FreeVFRecord look up the type's pair of functions;
// InitByCopyVFrame and FreeVFrame apply them slot by slot, and the set functions work on whole
// frames. A slot's type must therefore match the record it points to, or the wrong destructor
// runs. The address of this byte marks entities without a record and is never deleted.
char g_markerByte;

// The cast back to the real type is needed: deleting through void* would not run the record's
// destructor.
template <typename T>
void DeletePlain(void* record) {
  delete static_cast<T*>(record);
}

template <typename T>
void* CopyPlain(const void* record) {
  return new (std::nothrow) T(*static_cast<const T*>(record));
}

// Allocation and copying can fail separately; a half-made image is deleted, so the caller sees
// either a full copy or null.
void* CopyImage(const void* record) {
  auto* image = new (std::nothrow) CBArray;
  if (image && !image->CopyFrom(*static_cast<const CBArray*>(record))) {
    delete image;
    return nullptr;
  }
  return image;
}

// CVFPoints has its copy constructor deleted, so CopyPlain could not be used for it.
void* CopyPoints(const void* record) {
  auto* points = new (std::nothrow) CVFPoints;
  if (points && !points->Copy(*static_cast<const CVFPoints*>(record))) {
    delete points;
    return nullptr;
  }
  return points;
}

// How each entity type's record is freed and copied; a type without a
// record has neither and holds the marker.
struct RecordKind {
  void (*free)(void*);
  void* (*copy)(const void*);
};

constexpr RecordKind kNoRecord = {nullptr, nullptr};

// The record kind of a record type: plain records are copied member by
// member, images and point lists by their own copies.
struct NoRecord;
template <typename T>
constexpr RecordKind KindOf() {
  return {DeletePlain<T>, CopyPlain<T>};
}
template <>
constexpr RecordKind KindOf<CBArray>() {
  return {DeletePlain<CBArray>, CopyImage};
}
template <>
constexpr RecordKind KindOf<CVFPoints>() {
  return {DeletePlain<CVFPoints>, CopyPoints};
}
// NoRecord is declared but never defined, so this specialisation must keep the general template
// from building a copy and a delete for it.
template <>
constexpr RecordKind KindOf<NoRecord>() {
  return kNoRecord;
}

// Indexed by entity type, from the list; 0 is no type.
constexpr RecordKind kRecordKinds[] = {
    kNoRecord,
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) KindOf<record>(),
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
};
// The extra one is slot 0, which lets a type code index the table directly.
static_assert(std::size(kRecordKinds) == std::size(kVFEntityTypes) + 1, "one record kind per entity type");
constexpr uint16_t kTypeCount = sizeof kRecordKinds / sizeof kRecordKinds[0];

// Guards the table lookups: 0 and codes past the last row are refused.
bool IsKnownType(uint16_t type) { return type >= 1 && type < kTypeCount; }

}  // namespace

void* VFMarker() { return &g_markerByte; }

void CVFBox::Set(int ax1, int ay1, int ax2, int ay2) {
  x1 = FitCode<int16_t>(ax1);
  y1 = FitCode<int16_t>(ay1);
  x2 = FitCode<int16_t>(ax2);
  y2 = FitCode<int16_t>(ay2);
}

void CVFHLine::Set(int ax, int ay1, int ay2, int amode) {
  x = FitCode<int16_t>(ax);
  y1 = FitCode<int16_t>(ay1);
  y2 = FitCode<int16_t>(ay2);
  mode = FitCode<uint8_t>(amode);
}

void CVFColor::Set(int r, int g, int b) {
  red = FitCode<uint8_t>(r);
  green = FitCode<uint8_t>(g);
  blue = FitCode<uint8_t>(b);
}

// The old values are dropped before n is checked, so a refused call leaves the record empty. The
// largest n is 2 * 32767 = 65534; 0 succeeds with no array.
int CVFPoints::Init(int n) {
  values_.reset();
  count_ = 0;
  if (n < 0 || n > 2 * kVFMaxPoints) return 0;
  if (n > 0) {
    values_.reset(new (std::nothrow) int16_t[n]());
    if (!values_) return 0;
  }
  count_ = n;
  return 1;
}

int CVFPoints::Copy(const CVFPoints& other) {
  // Refuses a record that already holds values, and copying onto itself, where Init would wipe the
  // source.
  if (values_ || count_ || &other == this) return 0;
  if (!Init(other.count_)) return 0;
  // An empty source has no array, so there is nothing to pass to memcpy.
  if (count_) std::memcpy(values_.get(), other.values_.get(), sizeof(int16_t) * count_);
  return 1;
}

void* CopyVFRecord(uint16_t type, const void* record) {
  if (!IsKnownType(type)) return nullptr;
  const RecordKind& kind = kRecordKinds[type];
  // Record-less types give the marker even for a null record; for the others null means failure or
  // nothing to copy.
  if (!kind.copy) return VFMarker();
  return record ? kind.copy(record) : nullptr;
}

void FreeVFRecord(uint16_t type, void* record) {
  // The marker is checked whatever the type says, since it is the address of a static byte and
  // must not reach delete.
  if (!record || record == VFMarker() || !IsKnownType(type)) return;
  if (kRecordKinds[type].free) kRecordKinds[type].free(record);
}

void FreeVFrame(VFrame* frame) {
  if (!frame) return;
  // Frame slots count from 1, while the set slots in FreeVFrameSet count from 0. Empty slots are
  // passed over by FreeVFRecord.
  for (int position = 1; position <= frame->GetSize(); ++position)
    FreeVFRecord(frame->GetTypeAt(position), frame->GetAt(position));
  delete frame;
}

CVPIList* NewVSet(int capacity) {
  if (capacity < 0 || capacity > kVMaxCount) return nullptr;
  auto* made = new (std::nothrow) CVPIList;
  if (!made || !made->Init(capacity, 0)) {
    delete made;
    return nullptr;
  }
  return made;
}

VFrame* FindVFrame(CVPIList* set, uint16_t id) {
  return set ? static_cast<VFrame*>(set->GetByID(FitCode<int16_t>(id))) : nullptr;
}

void FreeVFrameSet(CVPIList* set) {
  if (!set) return;
  for (int slot = 0; slot < set->GetSize(); ++slot) FreeVFrame(static_cast<VFrame*>(set->GetAt(slot)));
  delete set;
}

int DeleteVFrame(CVPIList* set, uint16_t id) {
  int slot = 0;
  if (!set || id == 0 || !set->FindPos(FitCode<int16_t>(id), &slot)) return 0;
  auto* frame = static_cast<VFrame*>(set->GetAt(slot));
  // The frame leaves the set before it is freed, so the set does not keep a pointer to freed
  // memory. If the removal fails, the frame is left alone.
  if (!frame || !set->RemoveAt(slot)) return 0;
  FreeVFrame(frame);
  return 1;
}

int InitByCopyVFrame(const VFrame* source, VFrame* target) {
  if (!source || !target) return 0;
  // An empty source succeeds at once, without looking at the target or changing it.
  if (source->GetSize() == 0) return 1;
  // The target may already have slots as long as all are empty; Init below sizes it to the source.
  for (int position = 1; position <= target->GetSize(); ++position) {
    if (target->GetAt(position)) {
      TDPrintLine("ERROR (InitByCopyVFrame): Frame already initialized");
      return 0;
    }
  }
  if (!target->Init(source->GetSize())) {
    TDPrintLine("ERROR (InitByCopyVFrame): Base initialize for frame failed");
    return 0;
  }
  for (int position = 1; position <= source->GetSize(); ++position) {
    void* record = source->GetAt(position);
    // An empty source slot stays empty in the target, so positions still match and references by
    // position hold.
    if (!record) continue;
    uint16_t type = source->GetTypeAt(position);
    void* copy = CopyVFRecord(type, record);
    if (!copy) {
      TDPrintLine("ERROR (InitByCopyVFrame): Copy failed for entity %d", position);
      // The target goes back to empty slots.
      for (int done = 1; done < position; ++done) {
        FreeVFRecord(target->GetTypeAt(done), target->GetAt(done));
        target->SetAt(done, nullptr, 0);
      }
      return 0;
    }
    target->SetAt(position, copy, type);
  }
  return 1;
}

int ReplaceVFColor(VFrame* frame, const CVFColor* from, const CVFColor* to) {
  if (!frame || !from || !to) {
    TDPrintLine("ERROR (ReplaceVFColor): Missing param(s)");
    return 0;
  }
  // Checked first, so that a failure changes nothing.
  for (int position = 1; position <= frame->GetSize(); ++position) {
    if (frame->GetTypeAt(position) == kVFColor && !frame->GetAt(position)) {
      TDPrintLine("ERROR (ReplaceVFColor): Missing frame %d", position);
      return 0;
    }
  }
  for (int position = 1; position <= frame->GetSize(); ++position) {
    if (frame->GetTypeAt(position) != kVFColor) continue;
    auto* colour = static_cast<CVFColor*>(frame->GetAt(position));
    // The dereference relies on the first pass having found no COLOR slot empty.
    if (*colour == *from) *colour = *to;
  }
  return 1;
}

CBArray* GetVFImage(const VFrame* frame, int n) {
  if (!frame) return nullptr;
  if (n < 1) n = 1;
  for (int position = 1; position <= frame->GetSize(); ++position) {
    if (frame->GetTypeAt(position) != kVFImage || !frame->GetAt(position)) continue;
    // Counts n down over filled IMAGE slots only: with images at positions 2 and 7 and an empty
    // IMAGE slot at 5, n = 2 gives position 7. The frame still owns the image, and FreeVFrame
    // deletes it.
    if (--n == 0) return static_cast<CBArray*>(frame->GetAt(position));
  }
  return nullptr;
}
