// CGMap: one scenario map in memory (a cell array of 16-bit tile IDs with its
// start, edge borders and up/down borders), CGBorder and CGUDBorder, and the
// loading and saving of maps.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/files/image_array.h"
#include "gamedata/rules/facing.h"

// Border slots and the regions beyond a map's edges, always in this order.
enum BorderSlot { kBorderN, kBorderNE, kBorderE, kBorderSE, kBorderS, kBorderSW, kBorderW, kBorderNW };
inline constexpr int kBorderSlotCount = 8;
// The border slot of a position beyond the edges of a width x height map;
// -1 inside it.
int BorderSlotAt(int x, int y, int width, int height);
// A coordinate brought into 0 to size - 1 as a wrapping border shows it (size > 0).
int WrapCoordinate(int value, int size);

// What the displays show beyond an edge.
inline constexpr uint8_t kLookNone = 0, kLookFill = 1, kLookWrap = 2, kLookEcho = 3;
// What crossing an edge does.
inline constexpr uint8_t kCrossBlocked = 0, kCrossWrap = 1, kCrossExit = 2, kCrossLink = 3, kCrossLinkWrap = 4;
// Border flags.
inline constexpr uint8_t kBorderDoTriggers = 1, kBorderCrFirstTurn = 2;
// Map flags (DR sets both).
inline constexpr uint8_t kMapLockView = 1, kMapGroupRetreat = 2;
// What shows the map (the game's and a map's displayType): none yet, the
// overhead view or the first-person view.
inline constexpr uint8_t kDisplayNone = 0, kDisplayOverhead = 1, kDisplayFirstPerson = 2;

class CGBorder {
 public:
  CGBorder() = default;
  ~CGBorder();
  CGBorder(const CGBorder&) = delete;
  CGBorder& operator=(const CGBorder&) = delete;

  uint8_t lookBeyond = kLookNone;
  uint16_t fillTile = 0;
  uint8_t action = kCrossBlocked;
  char* message = nullptr;  // heap string, owned
  uint16_t targetMap = 0;
  int16_t x = 0;  // LINK: target x; EXIT and LINKWRAP: step
  int16_t y = 0;
  uint8_t facing = kFacingNone;  // none keeps the party's
  uint8_t shift = 0;
  int16_t startX = 0, startY = 0;
  uint8_t flags = 0;
};

class CGUDBorder {
 public:
  uint16_t targetMap = 0;
  uint8_t exit = 0;
  uint8_t buffering = 0;
  int16_t startX = -1, startY = -1;
};

class CGMap {
 public:
  CGMap();
  ~CGMap();
  CGMap(const CGMap&) = delete;
  CGMap& operator=(const CGMap&) = delete;

  // The empty cell array, made once; null when one exists or it cannot be made.
  CBArray* CreateArray();
  CBArray* GetArray() const { return cells.get(); }
  int GetWidth() const;
  int GetHeight() const;

  // One record (or none) in all eight slots; the map owns it. The records
  // held before are freed.
  void SetAllBorders(CGBorder* border);
  // Each distinct record once; every slot emptied.
  void FreeBorders();
  void FreeUDBorders();

  std::unique_ptr<CBArray> cells;
  uint16_t id = 0;
  uint8_t displayType = kDisplayNone;  // kDisplayFirstPerson, anything else overhead
  int16_t startX = -1, startY = -1;
  uint8_t startFacing = kFacingNone;
  int16_t altStartX = -1, altStartY = -1;
  uint8_t altStartFacing = kFacingNone;
  uint8_t allBorderShift = 0;
  CGBorder* borders[kBorderSlotCount] = {};  // owned, a record may fill several slots
  CGUDBorder* upBorder = nullptr;             // owned, may be the down record too
  CGUDBorder* downBorder = nullptr;
  char* gameDataName = nullptr;  // heap string, owned
  uint8_t flags = 0;
};

// MAPSET.dat first, then DATA<n>\<id>.map. The caller owns the map. 1 / 0.
int LoadMap(CGMap** out, int dataSet, uint16_t mapId);
// savedRefused, when given, is 1 when the load failed on the map's saved
// cells (there, but damaged), for which LoadMap takes no other source.
int LoadCreateMapMS(CGMap** out, int dataSet, uint16_t mapId, int* savedRefused = nullptr);
int LoadCreateMapPlain(CGMap** out, int dataSet, uint16_t mapId);

// The cells to save\Default<n>\<id>.map (FormatSaveCellsPath). 1 / 0 (with a message).
int SaveMap(const CGMap* map, int dataSet);

// Loads a cell file into the array; a file whose cells are not 2 bytes is
// refused with a message. 1 / 0.
int LoadMapCells(CBArray* cells, const char* path);
// The map's saved cells (save\Default<n>\<id>.map) into the array: loaded,
// absent (the data set's stand), or there but damaged, refused naming the
// file (no other source stands in for them). With ownCells, the data set's
// cells of the map: saved cells of another size are refused too, since
// every object of the map stands on the map's own cells.
enum class [[nodiscard]] SavedCells { kLoaded, kAbsent, kRefused };
SavedCells LoadSavedMapCells(CBArray* cells, int dataSet, uint16_t mapId, const char* ownCells = nullptr);
