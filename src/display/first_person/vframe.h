// Vector frames: small drawing programs for the first-person view. A VFrame
// is a CVPTList whose 1-based slots hold the entities in drawing order, each
// an entity type and a pointer to its record; a VFrame set is a CVPIList of
// VFrames under 16-bit frame IDs.
//
// Records are single objects made with new (FreeVFrame deletes them by
// type); the record of each type is named by its row of
// vframe_entity_list.h. A type without a record (CEND, CELSE, DBGON, DBG,
// TEST) holds VFMarker() instead, so that the slot never counts as empty.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/containers/vpt_list.h"

class CBArray;
class CVPIList;

using VFrame = CVPTList;

// One type per row of vframe_entity_list.h.
enum VFEntityType : uint16_t {
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) kVF##constant = code,
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
};

// The types in their list's order; the tables built from it are indexed by
// type, so each row sits at its code.
inline constexpr uint16_t kVFEntityTypes[] = {
#define TQ_VF_ENTITY(constant, code, word, record, read, draw) code,
#include "display/first_person/vframe_entity_list.h"
#undef TQ_VF_ENTITY
};
constexpr bool VFTypesArePositions() {
  for (uint16_t i = 0; i < sizeof kVFEntityTypes / sizeof kVFEntityTypes[0]; ++i)
    if (kVFEntityTypes[i] != i + 1) return false;
  return true;
}
static_assert(VFTypesArePositions(), "vframe_entity_list.h: the rows must be in the order of their codes, from 1");

// REV flag bits.
inline constexpr uint8_t kVFRevX1 = 1, kVFRevY1 = 2, kVFRevX2 = 4, kVFRevY2 = 8;
// Nested FRAME entities reach depths 0 to kVFMaxDepth - 1.
inline constexpr int kVFMaxDepth = 32;
// PIXELS holds at most this many points (two 16-bit values each).
inline constexpr int kVFMaxPoints = 32767;

// The stand-in pointer of entities without a record.
void* VFMarker();

struct CVFBox {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  void Set(int ax1, int ay1, int ax2, int ay2);
};

struct CVFImageRef {
  uint16_t frameId = 0;   // 0 = the frame that holds the reference
  uint16_t position = 0;  // 1-based entity position
};

struct CVFHLine {
  int16_t x = 0, y1 = 0, y2 = 0;
  uint8_t mode = 0;
  void Set(int ax, int ay1, int ay2, int amode);
};

struct CVFColor {
  uint8_t red = 0, green = 0, blue = 0;
  void Set(int r, int g, int b);
  bool operator==(const CVFColor&) const = default;
};

struct CVFScale {
  float x = 1.0f, y = 1.0f;
};

struct CVFOffset {
  int16_t x = 0, y = 0;
};

// count 16-bit values, x, y pairs.
class CVFPoints {
 public:
  CVFPoints() = default;
  CVFPoints(const CVFPoints&) = delete;
  CVFPoints& operator=(const CVFPoints&) = delete;

  // n zeroed values; 0 for n outside 0 to 2 * kVFMaxPoints or no memory.
  int Init(int n);
  // Into an empty record. 1 / 0.
  int Copy(const CVFPoints& other);
  int GetCount() const { return count_; }
  int16_t* GetValues() const { return values_.get(); }

 private:
  std::unique_ptr<int16_t[]> values_;
  int count_ = 0;
};

struct CVFCLine {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t truncate = 0;  // -RT
  float factor = 0.0f;   // -RAM
};

struct CVFPatBox {
  uint8_t flags = 0;  // kVFPatFast
  uint16_t width = 0, height = 0;
  uint8_t stepX = 0, stepY = 0;
  uint8_t skipX = 0, skipY = 0;
};
inline constexpr uint8_t kVFPatFast = 1;

// ---- Frames and sets ----
// Counts read from the vector set files (set, frame and condition sizes)
// stay within 16 bits.
inline constexpr int kVMaxCount = 65535;
// An empty set of capacity slots (the tile sets as well), or null for a
// capacity outside 0 to kVMaxCount or no memory.
CVPIList* NewVSet(int capacity);
// Frees each entity's record by its type, then the frame.
void FreeVFrame(VFrame* frame);
// The frame under the ID; null for no set, ID 0 or an ID the set lacks.
VFrame* FindVFrame(CVPIList* set, uint16_t id);
// Every frame of the set, then the set.
void FreeVFrameSet(CVPIList* set);
// 0 for no set, ID 0, an ID the set lacks or an empty slot; else the frame
// is taken out and freed.
int DeleteVFrame(CVPIList* set, uint16_t id);
// Deep copy of every entity of source into an empty target. 1 / 0 (with a message).
int InitByCopyVFrame(const VFrame* source, VFrame* target);
// Every COLOR entity equal to from becomes to. 1 / 0 (with a message).
int ReplaceVFColor(VFrame* frame, const CVFColor* from, const CVFColor* to);
// The image of the n-th IMAGE entity (n below 1 counts as 1), or null.
CBArray* GetVFImage(const VFrame* frame, int n);
// A deep copy of one entity's record (the marker for record-less types);
// null for an unknown type or no memory.
void* CopyVFRecord(uint16_t type, const void* record);
// Frees one record by its type (markers and unknown types are left).
void FreeVFRecord(uint16_t type, void* record);

// ---- VFSET.dat ----
// Reads "<directory>\<fileName>". With a set and a frame given, entity lines
// before any FS: or F: line go into the frame's empty slots and F: frames into
// the set; an FS: line starts a new set. Gives the set at the end (null when
// the file cannot be opened, silently). On a failure "ERROR
// (LoadCreateVFrameSet): Failed" is printed, what the reader made is freed,
// and the given set and frame are left as they were; null is returned.
CVPIList* LoadCreateVFrameSet(const char* directory, const char* fileName, CVPIList* set = nullptr,
                              VFrame* frame = nullptr);
