#include "tools/authoring/vframe_display_config.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "tools/authoring/keyword_lines.h"

namespace {

// Each reader gets the rest of its key's line, so that a value left out
// never takes the next line's.
// Keys whose values cannot be read keep their values, except those marked.
int ReadInt(const char* text, int32_t* out) { return ScanFields(text, out) == 1; }
// Depths, sizes and positions are held within the one dimension cap, so that
// neither the loops over them nor their products with the scale run away.
int Dimension(int value) { return std::clamp(value, -kMaxDimension, kMaxDimension); }
int ReadID(const char* text, uint16_t* out) { return ScanNotingPast(text, AsCode(out)) == 1; }
// On for any number but 0, however large or negative.
int ReadFlag(const char* text, uint8_t* out) {
  int64_t value = 0;
  if (ScanFields(text, &value) == 1)
    *out = FitAmount<uint8_t>(value == 0 ? 0 : std::clamp<int64_t>(value, 1, UINT8_MAX));
  return 1;
}
int ReadPair(const char* text, int* a, int* b) {
  int32_t x = 0, y = 0;
  if (ScanFields(text, &x, &y) == 2) *a = Dimension(x), *b = Dimension(y);
  return 1;
}
// An ID and an optional second one.
int ReadWallIDs(const char* text, uint16_t* first, uint16_t* last) {
  ScanNotingPast(text, AsCode(first), AsCode(last));
  return 1;
}

int ReadDepth(const char* text, CVFDisplayConfig* c) {
  if (ReadInt(text, &c->depth)) {
    c->depth = Dimension(c->depth);
    c->testFirst = c->testLast = c->depth - 1;
  }
  return 1;
}
int ReadShowLeft(const char* text, CVFDisplayConfig* c) { return ReadFlag(text, &c->showLeftWalls); }
int ReadShowRight(const char* text, CVFDisplayConfig* c) { return ReadFlag(text, &c->showRightWalls); }
int ReadShowCentre(const char* text, CVFDisplayConfig* c) { return ReadFlag(text, &c->showCentreWall); }
int ReadTestFrame(const char* text, CVFDisplayConfig* c) { return ReadID(text, &c->testFrame), 1; }
int ReadTestDepths(const char* text, CVFDisplayConfig* c) {
  int32_t first = 0, last = 0;
  if (ScanFields(text, &first, &last) == 2) {
    c->testFirst = Dimension(first);
    c->testLast = Dimension(last < first ? first : last);
  }
  return 1;
}
int ReadCentreWall(const char* text, CVFDisplayConfig* c) { return ReadID(text, &c->centreWall), 1; }
int ReadLeftWall(const char* text, CVFDisplayConfig* c) { return ReadWallIDs(text, &c->leftWall, &c->leftWallLast); }
int ReadRightWall(const char* text, CVFDisplayConfig* c) {
  return ReadWallIDs(text, &c->rightWall, &c->rightWallLast);
}
// Refused: a count of 0 (or below) or a list shorter than its count. The
// count is a byte, held at 255: a count that selects is never cut to a
// smaller one.
int ReadAnimation(const char* text, CVFDisplayConfig* c) {
  int32_t written = 0;
  if (ScanFieldsFrom(&text, &written) != 1 || written < 1) return 0;
  const uint8_t count = ClampTo<uint8_t>(written);
  std::vector<uint16_t> frames(count);
  for (uint16_t& frame : frames)
    if (ScanNotingPastFrom(&text, AsCode(&frame)) != 1) return 0;
  c->animationFrames = std::move(frames);
  return 1;
}
int ReadDelay(const char* text, CVFDisplayConfig* c) { return ReadInt(text, &c->animationDelay), 1; }
int ReadOrigin(const char* text, CVFDisplayConfig* c) { return ReadPair(text, &c->originX, &c->originY); }
int ReadSize(const char* text, CVFDisplayConfig* c) { return ReadPair(text, &c->width, &c->height); }
int ReadPosition(const char* text, CVFDisplayConfig* c) { return ReadPair(text, &c->windowX, &c->windowY); }
int ReadBorder(const char* text, CVFDisplayConfig* c) { return ReadID(text, &c->border); }

constexpr KeywordLine<CVFDisplayConfig> kKeys[] = {
    {"DIST:", ReadDepth},          {"SHOWLWALLS:", ReadShowLeft}, {"SHOWRWALLS:", ReadShowRight},
    {"SHOWCWALL:", ReadShowCentre}, {"TESTFRID:", ReadTestFrame},  {"TESTFRDIST:", ReadTestDepths},
    {"CWALLID:", ReadCentreWall},   {"LWALLID:", ReadLeftWall},    {"RWALLID:", ReadRightWall},
    {"AFRAMES:", ReadAnimation},    {"ADELAY:", ReadDelay},        {"ROFFSET:", ReadOrigin},
    {"SIZE:", ReadSize},            {"POS:", ReadPosition},        {"BORDER:", ReadBorder},
};

}  // namespace

int LoadVFDisplayConfig(const char* path, CVFDisplayConfig* config) {
  return ReadKeywordLines<CVFDisplayConfig>(path, config, kKeys);
}
